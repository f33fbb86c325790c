// Cinematics scripts: times and their frame forms, the order of events, the
// value forms of fades, camera blends and speech, object references with
// swapped races, text card placement, the overlay blocks, and the lines
// refused (no object, unsafe paths, values that do not scan).
#include <gtest/gtest.h>

#include <string>

#include "core/lang.h"
#include "nis_fixture.h"
#include "render/fontreg.h"
#include "render/glfont.h"
#include "tests/support/sample_fonts.h"
#include "tests/support/test_universe.h"
#include "universe/univ.h"

namespace {

// Parses short cinematics scripts against a small scene built in a temporary folder, then checks
// the events, parser state and overlay records that come out. SetUp writes three objects and a
// camera, loads them without a script and clears the global parser, refusal count and playback
// state. A test then passes lines to read(), which fills the loaded header, and looks at the
// sorted events through event(). The header, nisParser and nisState are shared by these steps, so
// what one read() leaves behind can be seen by the next within a test.
class NisScript : public TestUniverseFixture {
protected:
    NisHeader* header = nullptr;
    std::unique_ptr<TempFolderScene> folder;

    void SetUp() override
    {
        TestUniverseFixture::SetUp();
        niswrite::Scene s;
        s.length = 20;
        // The first argument is the object's category, which scripts write as a race: R1 finds
        // category 0 and R2 category 1. The two carriers share a name and differ only in category,
        // so a reference that ignored the race would pick the wrong record.
        s.objects.push_back(nisObject(0, "Carrier(1)", {nisKey(0), nisKey(1)}));
        s.objects.push_back(nisObject(1, "Carrier(1)", {nisKey(0), nisKey(1)}));
        s.objects.push_back(nisObject(1, "Mothership", {nisKey(0), nisKey(1)}));
        s.cameras.push_back({nisKey(0), nisKey(20)});
        folder = std::make_unique<TempFolderScene>(niswrite::write(s));
        header = nisLoad(folder->name(), nullptr);
        // Cleared after the load, so a test starts from an empty parser and a refusal count of
        // zero whatever nisLoad left there.
        nisParser = {};
        nisParseRefused = 0;
        nisState = {};
    }
    void TearDown() override
    {
        nisDelete(header);
        folder.reset();
        nisParser = {};
        nisState = {};
        TestUniverseFixture::TearDown();
    }
    void read(const std::string& text) { nisScriptFromText(header, text); }
    // Does no range check, and events is null when a script made none, so tests assert eventCount
    // before they call this.
    const NisEvent& event(int i) const { return header->events[i]; }
};

TEST_F(NisScript, TimesOrderAndFrameForms)
{
    // Frames count 30 to the second, so FRAME 45 is 1.5 and falls together with the later "at
    // 1.5". The times are out of order on purpose: hide is written after haltAttack but must sort
    // ahead of it. The closing brace leaves the current time alone, so newNIS still works from
    // 1.5.
    read("with R1\\Carrier (1)\n"
         "invincible\n" // before any "at": never reached
         "at FRAME 45\n"
         "vincible\n"
         "fire\n"
         "at 2\n"
         "haltAttack\n"
         "at 1.5\n"
         "hide\n"
         "}\n"
         "newNIS next.nis next.script\n");
    ASSERT_EQ(6, header->eventCount);
    // The step is a sixteenth of a second: 1.5 - 0.0625 = 1.4375, which puts newNIS ahead of the
    // events at 1.5 although it is the last line.
    EXPECT_FLOAT_EQ(1.4375f, event(0).time) << "newNIS fires a step early";
    EXPECT_EQ(NIS_EV_NEW_NIS, event(0).code);
    // Events at one time keep their line order.
    EXPECT_EQ(NIS_EV_VINCIBLE, event(1).code);
    EXPECT_EQ(NIS_EV_FIRE, event(2).code);
    EXPECT_EQ(NIS_EV_HIDE, event(3).code);
    EXPECT_FLOAT_EQ(1.5f, event(3).time);
    // Equal times are settled by sequence, the order of reading. Without it the sort could put
    // hide before fire.
    EXPECT_LT(event(2).sequence, event(3).sequence);
    EXPECT_FLOAT_EQ(2.0f, event(4).time);
    // The invincible line had no time yet, so it gets one far beyond the scene's 20 seconds and
    // sorts last.
    EXPECT_EQ(1.0e21f, event(5).time);
    EXPECT_EQ(0, event(1).object);
    const auto* chain = static_cast<const NisChain*>(event(0).param[0].p);
    EXPECT_STREQ("nis\\next.nis", chain->nisPath);
    EXPECT_STREQ("nis\\next.script", chain->scriptPath);
}

TEST_F(NisScript, ValueForms)
{
    read("at 1\n"
         "fadeSet 50%\n"
         "fadeSet 0.5\n"
         "fadeTo 100%, 30 FRAME\n"
         "SFXVolume 0.25\n"
         "with R1\\Carrier (1)\n"
         "speechEvent 12, 3 ACTOR 2\n"
         "speechEvent 10*2+4\n"
         "fleetSpeechEvent 7, 4\n"
         "health 50%\n"
         "deathBeam\n");
    // Eleven lines give nine events, since "at" and "with" only set the time and object for the
    // lines after them.
    ASSERT_EQ(9, header->eventCount);
    EXPECT_FLOAT_EQ(0.5f, event(0).param[0].f);
    EXPECT_FLOAT_EQ(0.5f, event(1).param[0].f);
    EXPECT_FLOAT_EQ(1.0f, event(2).param[0].f);
    EXPECT_FLOAT_EQ(1.0f, event(2).param[1].f) << "30 frames";
    EXPECT_EQ(NIS_EV_SFX_VOLUME, event(3).code);
    EXPECT_EQ(12, event(4).param[0].i);
    // The actor goes in the top three bits and the other value below it: 3 with actor 2 gives
    // 0x40000003.
    EXPECT_EQ(3u | 2u << 29, uint32_t(event(4).param[1].i));
    EXPECT_EQ(24, event(5).param[0].i);
    // With no ACTOR given the top three bits are all set, which is 7, and the low part stays 0.
    EXPECT_EQ(0xE0000000u, uint32_t(event(5).param[1].i)) << "any actor";
    EXPECT_EQ(7, event(6).param[0].i);
    EXPECT_EQ(4, event(6).param[1].i);
    EXPECT_FLOAT_EQ(0.5f, event(7).param[0].f);
    EXPECT_EQ(NIS_EV_DEATH_BEAM, event(8).code);
    EXPECT_EQ(2, event(8).param[0].i);
}

TEST_F(NisScript, CameraBlendForms)
{
    const struct {
        const char* value;
        float blend, trigger;
    } cases[] = {{"2, 3", 2, 3}, {"60 FRAME 30 FRAME", 2, 1}, {"2", 2, -1}, {"2 90 frame", 2, 3}};
    for (const auto& c : cases) {
        read(std::string("cameraBlendIn ") + c.value + "\n");
        EXPECT_FLOAT_EQ(c.blend, nisState.blendTime) << c.value;
        EXPECT_FLOAT_EQ(c.trigger, nisState.triggerTime) << c.value;
    }
}

TEST_F(NisScript, ReferencesWithSwappedRaces)
{
    // Swapping exchanges categories 0 and 1 in the loaded records, so object 0 moves to 1 and
    // objects 1 and 2 move to 0. The player's race goes back to 0 before the checks, because a
    // failing ASSERT leaves the test at once.
    universe.curPlayer->race = 1;
    read("swapRaces\n"
         "with R2\\Carrier (1)\n"
         "centreShip\n"
         "midPointLookAt\n"
         "attack R2\\Mothership\n");
    universe.curPlayer->race = 0;
    EXPECT_NE(0u, header->flags & NIS_RACES_SWAPPED);
    // The mask is needed because the category field also carries marks such as NIS_CENTRE_MARK.
    EXPECT_EQ(1u, header->objects[0].category & NIS_CAT_MASK) << "category 0 became 1";
    EXPECT_EQ(0u, header->objects[2].category);
    // R2 under swapped races names category 0: the first carrier record.
    EXPECT_NE(0u, header->objects[1].category & NIS_CENTRE_MARK);
    EXPECT_EQ(1, header->focusObject);
    // Only attack makes an event; centreShip and midPointLookAt change the header directly.
    ASSERT_EQ(1, header->eventCount);
    EXPECT_EQ(2, event(0).param[0].i) << "R2 names category 0 now: the mothership";
}

TEST_F(NisScript, LinesThatCannotBeUsedMakeNoEvent)
{
    // The failed "with" also leaves no object selected, so the good sound line after it is refused
    // too. The brace drops the carrier, which is why the final fire counts as the thirteenth
    // refusal.
    read("at 1\n"
         "invincible\n"           // no object yet
         "with R1\\Nothing (1)\n" // not found
         "soundEvent 5\n"         // so no object
         "with R1\\Carrier (1)\n"
         "attack R2\\Nothing\n"       // target missing
         "soundEvent loud\n"          // does not scan
         "fadeTo 0.5\n"               // no comma
         "newNIS ../x.nis y.script\n" // leaves the data folder
         "staticOff 7\n"              // no such slot
         "textCard noSuchKey\n"
         "environment ../up 1 2\n"
         "textFont ../../fonts/x.kff\n"
         "SMPTEOn 00:00:00:00 10 10 TRUE 255 255 255 /fonts/x.kff\n"
         "}\n"
         "fire\n");
    EXPECT_EQ(0, header->eventCount);
    EXPECT_EQ(nullptr, header->events);
    EXPECT_EQ(13, nisParseRefused);
}

TEST_F(NisScript, TextCardsAdvanceTheNextCardsPlace)
{
    // The header is already in memory, so scripts can still be read once the scene's folder is
    // gone. The second reset in TearDown then finds an empty pointer and does nothing.
    folder.reset();
    SampleFonts fonts;
    const int slot = strCarrier;
    const char* kept = langStrings[slot];
    langStrings[slot] = "\"A#nBB\"";
    read("textFont Arial_12.kff\n"
         "textColor 255,128,0\n"
         "textPosition 100,50\n"
         "textMargin 20\n"
         "textDuration 4\n"
         "textFadeIn 1\n"
         "textFadeOut 30 FRAME\n"
         "at 1\n"
         "textCard strCarrier\n");
    // The string table is global, so the borrowed slot is restored before the first ASSERT can end
    // the test.
    langStrings[slot] = kept;
    ASSERT_EQ(1, header->eventCount);
    const auto* card = static_cast<const NisTextCard*>(event(0).param[0].p);
    EXPECT_STREQ("A#nBB", card->text) << "the quotes go";
    EXPECT_EQ(100, card->x);
    EXPECT_EQ(50, card->y);
    // Red sits in the lowest byte and alpha in the highest: 255,128,0 becomes FF 00 80 FF.
    EXPECT_EQ(0xFF0080FFu, card->colour);
    EXPECT_FLOAT_EQ(4.0f, card->duration);
    EXPECT_FLOAT_EQ(1.0f, card->fadeIn);
    EXPECT_FLOAT_EQ(1.0f, card->fadeOut);
    const FontHandle previous = glfontSelect(fontRegAcquire("Arial_12.kff"));
    const int32_t height = glfontHeight();
    const int32_t width = glfontWidth("BB");
    glfontSelect(previous);
    ASSERT_GT(height, 0);
    // The "#n" in the card breaks the line, so the next card goes one font height plus one pixel
    // down. Its x starts again from the margin of 20, not the position of 100, and moves on by the
    // width of "BB".
    EXPECT_EQ(50 + height + 1, nisParser.cardY);
    EXPECT_EQ(20 + width, nisParser.cardX);
}

TEST_F(NisScript, OverlayBlocks)
{
    folder.reset();
    SampleFonts fonts;
    read("at 10\n"
         "SMPTEOn 01:00:00:00, 600, 20, TRUE, 255, 255, 0\n"
         "staticOn 2, 48, 8, 320, 64, 240, 10, 0.5, 0.1, 0.5, 0.2, 0.3, 0, 1.0, 0, FALSE\n"
         "staticOn 1, 10, 0, 32, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0.5, 0\n");
    ASSERT_EQ(3, header->eventCount);
    const auto* smpte = static_cast<const NisSmpte*>(event(0).param[0].p);
    // Script positions are for a screen 640 wide and are scaled to the real width in whole
    // numbers.
    EXPECT_EQ(600 * nisScreenWidth() / 640, smpte->x);
    EXPECT_EQ(1, smpte->rightAligned);
    // The start code of one hour is 3600 seconds and the event is at 10, so the offset is -3590.
    EXPECT_FLOAT_EQ(10.0f - 3600.0f, smpte->timeOffset);
    EXPECT_EQ(0xFF00FFFFu, smpte->colour);
    EXPECT_STREQ("%s", smpte->text);
    const auto* sharp = static_cast<const NisStatic*>(event(1).param[0].p);
    EXPECT_EQ(2, sharp->slot);
    EXPECT_FLOAT_EQ(1.0f, sharp->streakLength);
    EXPECT_FLOAT_EQ(0.2f, sharp->streakLengthSpread);
    // The fourteenth value is the alpha and the fifteenth its spread. An alpha of 1 that cannot
    // vary needs no blending, while the second block's 0.5 does.
    EXPECT_EQ(0, sharp->blend) << "alpha 1 with no spread";
    EXPECT_EQ(0, sharp->textured);
    const auto* soft = static_cast<const NisStatic*>(event(2).param[0].p);
    EXPECT_EQ(1, soft->blend);
    EXPECT_EQ(1, soft->textured) << "textured unless the flag says otherwise";
    EXPECT_EQ(-1, soft->texture);
}

TEST_F(NisScript, TheSampleScriptLoads)
{
    folder.reset();
    NisHeader* sample = nisLoad("nis\\sample.nis", "nis\\sample.script");
    ASSERT_EQ(3, sample->objectCount);
    EXPECT_EQ(0, nisParseRefused);
    ASSERT_GT(sample->eventCount, 10);
    for (int32_t i = 1; i < sample->eventCount; ++i) {
        EXPECT_LE(sample->events[i - 1].time, sample->events[i].time);
    }
    EXPECT_FLOAT_EQ(1.0f, nisState.slideInTime);
    // TearDown deletes only the fixture's own header, so this one is deleted here.
    nisDelete(sample);
}

} // namespace
