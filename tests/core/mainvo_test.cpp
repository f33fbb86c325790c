// The video-option switches on a screen of check boxes and bitmap buttons:
// each atom shows its setting when built, a press stores it and ticks the
// twin, the effects' check boxes set the custom mark; and the language
// radio group, which reloads the texts and moves every open screen's hot
// keys to the new language.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/file.h"
#include "core/lang.h"
#include "core/main.h"
#include "core/mainoptions.h"
#include "core/mainvo.h"
#include "core/mem.h"
#include "fibwrite/fibwrite.h"
#include "ingame/mr.h"
#include "render/tr.h"
#include "../ui/fib_fixture.h"
#include "tests/support/temp_folder.h"
#include "ui/fe.h"
#include "ui/fefib.h"
#include "ui/fib.h"
#include "ui/op.h"
#include "ui/region.h"

namespace {

using fibwrite::Atom;
using fibwrite::Screen;

struct Switch {
    const char* name;
    const char* twin;
    int32_t* setting;
    bool mark;
};

// Every switch with a twin, as the effects screen pairs them.
const Switch switches[] = {
    {"VO_Filter", "VO_BitmapFilter", &texLinearFiltering, true},
    {"VO_BitmapFilter", "VO_Filter", &texLinearFiltering, false},
    {"VO_Background", "VO_BitmapBackground", &showBackgrounds, true},
    {"VO_BitmapBackground", "VO_Background", &showBackgrounds, false},
    {"VO_Smoothing", "VO_BitmapSmoothing", &enableSmoothing, true},
    {"VO_BitmapSmoothing", "VO_Smoothing", &enableSmoothing, false},
    {"VO_Stipple", "VO_BitmapStipple", &enableStipple, true},
    {"VO_BitmapStipple", "VO_Stipple", &enableStipple, false},
    {"VO_Trails", "VO_BitmapTrails", &enableTrails, true},
    {"VO_BitmapTrails", "VO_Trails", &enableTrails, false},
    {"VO_Hit", "VO_BitmapHitEffects", &etgHitEffectsEnabled, true},
    {"VO_BitmapHitEffects", "VO_Hit", &etgHitEffectsEnabled, false},
    {"VO_Damage", "VO_BitmapDamage", &etgDamageEffectsEnabled, true},
    {"VO_BitmapDamage", "VO_Damage", &etgDamageEffectsEnabled, false},
    {"VO_Muzzle", "VO_BitmapMuzzle", &etgFireEffectsEnabled, true},
    {"VO_BitmapMuzzle", "VO_Muzzle", &etgFireEffectsEnabled, false},
    {"VO_Bullet", "VO_BitmapBullet", &etgBulletEffectsEnabled, true},
    {"VO_BitmapBullet", "VO_Bullet", &etgBulletEffectsEnabled, false},
    {"VO_SensorsBlobs", "VO_BitmapSensorsBlobs", &fuzzyBlobs, true},
    {"VO_BitmapSensorsBlobs", "VO_SensorsBlobs", &fuzzyBlobs, false},
    {"VO_InstantTransition", "VO_BitmapInstantTransition", &InstantTransition, true},
    {"VO_BitmapInstantTransition", "VO_InstantTransition", &InstantTransition, false},
};

Atom atom(uint8_t type, const char* name, int16_t x, int16_t y, uint32_t flags = FAF_CALLBACK | FAF_CALL_ON_CREATE)
{
    Atom a;
    a.type = type;
    a.name = name;
    a.x = x;
    a.y = y;
    a.right = int16_t(x + 20);
    a.bottom = int16_t(y + 20);
    a.flags = flags;
    return a;
}

Atom frame()
{
    Atom a = atom(FA_FRAME_7, "", 0, 0, 0);
    a.right = 640;
    a.bottom = 480;
    return a;
}

// "Effects": the check boxes in the left column, the bitmap buttons in the
// right one; "Filters": the magnification switch alone.
std::vector<Screen> effectsScreens()
{
    Screen effects{"Effects"};
    effects.atoms.push_back(frame());
    int16_t y = 10;
    for (const Switch& s : switches) {
        const bool bitmap = std::string(s.name).rfind("VO_Bitmap", 0) == 0;
        effects.atoms.push_back(atom(bitmap ? FA_BITMAP_BUTTON : FA_CHECK_BOX, s.name, bitmap ? 300 : 100, y));
        if (bitmap) {
            y = int16_t(y + 40);
        }
    }
    Screen filters{"Filters"};
    filters.atoms.push_back(frame());
    filters.atoms.push_back(atom(FA_CHECK_BOX, "VO_MagFilter", 100, 100));
    return {effects, filters};
}

// The sample fonts, the front end and the screens given, with the switches registered.
class FrontEnd : public FeScreensFixture {
protected:
    void open(const std::vector<Screen>& screens)
    {
        openScreens(screens, "options.fib");
        mainVideoOptionsRegister();
    }
    static FibAtom* find(const char* name) { return feAtomFind(feScreenStack[feStackTop].screen, name); }
    static bool checked(const char* name) { return (find(name)->status & FAS_CHECKED) != 0; }
    // As the control does when pressed: its checked bit flips, then its callback runs.
    static void press(const char* name)
    {
        FibAtom* a = find(name);
        a->status ^= FAS_CHECKED;
        feCallbackRun(name, a, 0);
    }
};

class VideoOptions : public FrontEnd {
protected:
    void SetUp() override
    {
        saved_.clear();
        for (const Switch& s : switches) {
            saved_.push_back(*s.setting);
        }
        savedMag_ = mainMagFilter;
        open(effectsScreens());
    }
    void TearDown() override
    {
        for (size_t i = 0; i < saved_.size(); ++i) {
            *switches[i].setting = saved_[i];
        }
        mainMagFilter = savedMag_;
        trFilterSet(texLinearFiltering != 0);
        opEffectsCustomised = 0;
        FeScreensFixture::TearDown();
    }

private:
    std::vector<int32_t> saved_;
    int32_t savedMag_ = 0;
};

TEST_F(VideoOptions, BuiltAtomsShowTheirSettings)
{
    for (const Switch& s : switches) {
        *s.setting = 0;
    }
    enableTrails = 1;
    etgBulletEffectsEnabled = 1;
    feScreenOpen(mrGameRegion, "Effects");
    for (const Switch& s : switches) {
        EXPECT_EQ(*s.setting != 0, checked(s.name)) << s.name;
    }
}

// A press stores the atom's state, ticks or clears the twin to match and,
// on a check box of the effects, sets the custom mark; pressing again
// undoes it.
TEST_F(VideoOptions, APressStoresTheSettingAndMovesTheTwin)
{
    for (const Switch& s : switches) {
        *s.setting = 0;
    }
    feScreenOpen(mrGameRegion, "Effects");
    for (const Switch& s : switches) {
        opEffectsCustomised = 0;
        press(s.name);
        EXPECT_EQ(1, *s.setting) << s.name;
        EXPECT_TRUE(checked(s.twin)) << s.name;
        EXPECT_EQ(s.mark ? 1 : 0, opEffectsCustomised) << s.name;
        press(s.name);
        EXPECT_EQ(0, *s.setting) << s.name;
        EXPECT_FALSE(checked(s.twin)) << s.name;
        EXPECT_FALSE(checked(s.name)) << s.name;
    }
}

TEST_F(VideoOptions, FilterSwitchesRefilterTheTextures)
{
    texLinearFiltering = 1;
    trFilterSet(true);
    feScreenOpen(mrGameRegion, "Effects");
    press("VO_BitmapFilter");
    EXPECT_EQ(0, texLinearFiltering);
    EXPECT_FALSE(trBilinear);
    press("VO_Filter");
    EXPECT_TRUE(trBilinear);
}

// Building the effects screen marks it custom (its check boxes run after the
// filter's, which clears the mark first); the magnification switch alone
// only clears it, and applies the bilinear setting when pressed.
TEST_F(VideoOptions, TheCustomMarkAndTheMagnificationSwitch)
{
    opEffectsCustomised = 1;
    mainMagFilter = 1;
    texLinearFiltering = 0;
    trFilterSet(true);
    feScreenOpen(mrGameRegion, "Filters");
    EXPECT_EQ(0, opEffectsCustomised);
    EXPECT_TRUE(checked("VO_MagFilter"));
    press("VO_MagFilter");
    EXPECT_EQ(0, mainMagFilter);
    EXPECT_FALSE(trBilinear) << "filtering follows texLinearFiltering";
    EXPECT_EQ(0, opEffectsCustomised);
    feScreensDeleteAll();
    feScreenOpen(mrGameRegion, "Effects");
    EXPECT_EQ(1, opEffectsCustomised);
}

// Two screens, each with a button whose hot key differs by language; the
// top one holds the language radio group (English 0, French 1, value 9 out
// of range).
std::vector<Screen> languageScreens()
{
    Screen under{"Under"};
    under.atoms.push_back(frame());
    Atom quit = atom(FA_BUTTON, "Quit", 100, 100, FAF_CALLBACK);
    quit.hotKeys = {'Q', 'F', 'B', 'S', 'E'};
    under.atoms.push_back(quit);

    Screen top{"Language"};
    Atom popup = atom(FA_FRAME_7, "", 200, 200, FAF_POPUP);
    popup.right = 500;
    popup.bottom = 400;
    top.atoms.push_back(popup);
    Atom ok = atom(FA_BUTTON, "Ok", 210, 210, FAF_CALLBACK);
    ok.hotKeys = {'O', 'V', 'O', 'A', 'O'};
    top.atoms.push_back(ok);
    int16_t y = 250;
    for (int32_t value : {0, 1, 9}) {
        Atom radio = atom(FA_RADIO, "VO_Language", 210, y);
        radio.value = value;
        top.atoms.push_back(radio);
        y = int16_t(y + 40);
    }
    return {under, top};
}

class LanguageChoice : public FrontEnd {
protected:
    void SetUp() override
    {
        data.write("English.script", "strQuit Quit\n");
        data.write("French.script", "strQuit Quitter\n");
        // The fonts come from the sample data, in every language.
        std::filesystem::create_directory_symlink(OV_BINARY_DIR "/data/fonts", data.path() + "/fonts");
        ASSERT_TRUE(fileBasePathSet(data.path().c_str()));
        ASSERT_EQ(1, langStringsLoad(0));
        open(languageScreens());
        feScreenOpen(mrGameRegion, "Under");
        feScreenOpen(mrGameRegion, "Language");
    }
    void TearDown() override
    {
        FeScreensFixture::TearDown();
        langStringsFree();
        langLanguage = 0;
        fileBasePathSet("");
    }
    static FibAtom* member(int32_t value)
    {
        for (FibAtom* a = find("VO_Language"); a != nullptr;
             a = feAtomFindNext(feScreenStack[feStackTop].screen, a, "VO_Language")) {
            if (a->value == value) {
                return a;
            }
        }
        return nullptr;
    }
    static uint8_t hotKey(int stackIndex, const char* name)
    {
        const Region* r = feAtomFind(feScreenStack[stackIndex].screen, name)->region;
        return r->nKeys > 0 ? r->keys[r->nKeys - 1] : 0;
    }
    TempFolder data;
};

TEST_F(LanguageChoice, BuiltTheGroupChecksTheCurrentLanguage)
{
    EXPECT_NE(0u, member(0)->status & FAS_CHECKED);
    EXPECT_EQ(0u, member(1)->status & FAS_CHECKED);
}

TEST_F(LanguageChoice, ChoosingALanguageMovesEveryOpenScreenToIt)
{
    ASSERT_EQ('Q', hotKey(1, "Quit"));
    feCallbackRun("VO_Language", member(1), 0);
    EXPECT_EQ(1, langLanguage);
    EXPECT_STREQ("Quitter", langStrings[strQuit]);
    EXPECT_EQ('F', hotKey(1, "Quit")) << "the screen below";
    EXPECT_EQ('V', hotKey(2, "Ok")) << "the screen on top";
    EXPECT_NE(0u, regionRoot.status & RS_DIRTY);
}

TEST_F(LanguageChoice, AValueOutsideTheLanguagesChangesNothing)
{
    feCallbackRun("VO_Language", member(9), 0);
    EXPECT_EQ(0, langLanguage);
    EXPECT_STREQ("Quit", langStrings[strQuit]);
    EXPECT_EQ('Q', hotKey(1, "Quit"));
}

} // namespace
