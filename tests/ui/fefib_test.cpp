/*
 * Loads small screen files built in memory and checks what comes out: atom types and places at two
 * display sizes, texts, bitmap and font names, and the refusal of damaged bytes. Tests other than
 * the damaged-file one hand their screens to the fixture's load() and read the result through
 * feAtomFind, feScreenFind or the screens array. The display size is shared state that loading and
 * recentring use, so a test sets it before either step. Loaded files stay in the fixture's list
 * until TearDown, and a test that unloads one itself must also take it off that list.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/main.h"
#include "core/mem.h"
#include "fib_fixture.h"
#include "fibwrite/fibwrite.h"
#include "tests/support/fatal_exit.h"
#include "tests/support/sample_fonts.h"
#include "ui/fe.h"
#include "ui/fefib.h"

namespace {

using fibwrite::Atom;
using fibwrite::Screen;


// Screen files loaded at a display size, then put back to 640 x 480.
class FibLoad : public ::testing::Test {
protected:
    SampleFonts sampleFonts;
    void SetUp() override { ASSERT_EQ(0, feInit()); }
    // Files are unloaded before feExit, and the heap is checked last so that damage done by either
    // step shows up too. Tests that load without setting a size count on mainProgramReset having
    // restored 640 x 480.
    void TearDown() override
    {
        for (FibFile* f : files) {
            feFibUnload(f);
        }
        feExit();
        mainProgramReset();
        EXPECT_EQ(nullptr, memHeapCheck());
    }
    // The byte vector dies when this returns, yet tests go on reading names and texts from the
    // result, so the loader must keep no pointer into it.
    FibFile* load(const std::vector<Screen>& screens)
    {
        const std::vector<uint8_t> bytes = fibwrite::write(screens);
        files.push_back(feFibFromBytes(bytes.data(), bytes.size(), "test.fib"));
        return files.back();
    }
    std::vector<FibFile*> files;
};

// A screen with one atom of each kind the loader treats apart.
std::vector<Screen> layoutScreens()
{
    // fibAtom takes two corners, while a loaded atom holds one corner and a size: 100, 50, 200, 80
    // becomes 100 x 30 at (100, 50).
    Screen plain{"Plain"};
    plain.atoms.push_back(fibAtom(FA_FRAME_7, "", 0, 0, 640, 480));
    // A button that carries a text, without FAF_DATA_NOT_TEXT, is expected to load as
    // FA_STATIC_TEXT.
    Atom labelled = fibAtom(FA_BUTTON, "Labelled", 100, 50, 200, 80);
    labelled.texts = {"Go"};
    plain.atoms.push_back(labelled);
    Atom radio = fibAtom(FA_RADIO, "Group", 100, 100, 120, 120);
    radio.value = 3;
    plain.atoms.push_back(radio);
    // 200 wide here but 182 after loading: a list window loses 18 of its width at either display
    // size.
    plain.atoms.push_back(fibAtom(FA_LIST_WINDOW, "List", 300, 100, 500, 300));
    plain.atoms.push_back(fibAtom(FA_FRAME_7, "Stretched", 0, 0, 100, 40, FAF_STRETCH));
    // Starts beyond 640 x 480, so it loads hidden. At 1024 x 768 it lands at (892, 644) and would
    // fit, yet it is still hidden: the file's own layout decides, not the display.
    plain.atoms.push_back(fibAtom(FA_FRAME_7, "Outside", 700, 500, 720, 520));
    Screen menu{"Menu"};
    menu.atoms.push_back(fibAtom(FA_FRAME_7, "", 100, 100, 200, 200));
    menu.atoms.push_back(fibAtom(FA_MENU_ITEM, "Item", 100, 100, 200, 120));
    Screen rollCall{"HyperspaceRollCall"};
    rollCall.atoms.push_back(fibAtom(FA_FRAME_7, "", 100, 100, 200, 200));
    return {plain, menu, rollCall};
}

} // namespace

TEST_F(FibLoad, PlacesAtomsForTheDisplaySize)
{
    struct Expect {
        const char* screen;
        // An empty name selects the screen's first atom, which is how the unnamed frame is
        // reached.
        const char* atom;
        uint8_t type;
        int32_t x, y, width, height;
        bool hidden;
    };
    struct Case {
        int32_t width, height;
        std::vector<Expect> atoms;
    };
    // At 1024 x 768 the layout moves by half the extra space, (1024 - 640) / 2 = 192 across and
    // (768 - 480) / 2 = 144 down, so Labelled goes from (100, 50) to (292, 194). Stretched keeps
    // its corner at (0, 0) and grows by the same amounts, to 292 x 184. The Menu and
    // HyperspaceRollCall screens are not moved.
    const Case cases[] = {
        {640,
         480,
         {{"Plain", "Labelled", FA_STATIC_TEXT, 100, 50, 100, 30, false},
          {"Plain", "Group", FA_RADIO, 100, 100, 20, 20, false},
          {"Plain", "List", FA_LIST_WINDOW, 300, 100, 182, 200, false},
          {"Plain", "Stretched", FA_FRAME_7, 0, 0, 100, 40, false},
          {"Plain", "Outside", FA_FRAME_7, 700, 500, 20, 20, true},
          {"Menu", "Item", FA_MENU_ITEM, 100, 100, 100, 20, false}}},
        {1024,
         768,
         {{"Plain", "Labelled", FA_STATIC_TEXT, 292, 194, 100, 30, false},
          {"Plain", "List", FA_LIST_WINDOW, 492, 244, 182, 200, false},
          {"Plain", "Stretched", FA_FRAME_7, 0, 0, 292, 184, false},
          {"Plain", "Outside", FA_FRAME_7, 892, 644, 20, 20, true},
          {"Menu", "Item", FA_MENU_ITEM, 100, 100, 100, 20, false},
          {"HyperspaceRollCall", "", FA_FRAME_7, 100, 100, 100, 100, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        // Must precede load, which places the atoms for the size in force at that moment.
        mainScreenWidth = c.width;
        mainScreenHeight = c.height;
        FibFile* file = load(layoutScreens());
        for (const Expect& e : c.atoms) {
            SCOPED_TRACE(e.atom);
            FibScreen* screen = nullptr;
            for (uint16_t s = 0; s < file->nScreens; ++s) {
                if (std::strcmp(file->screens[s].name, e.screen) == 0) {
                    screen = &file->screens[s];
                }
            }
            ASSERT_NE(nullptr, screen);
            const FibAtom* a = e.atom[0] ? feAtomFind(screen, e.atom) : &screen->atoms[0];
            ASSERT_NE(nullptr, a);
            EXPECT_EQ(e.type, a->type);
            EXPECT_EQ((std::vector<int32_t>{e.x, e.y, e.width, e.height}),
                      (std::vector<int32_t>{a->x, a->y, a->width, a->height}));
            EXPECT_EQ(e.hidden, (a->flags & FAF_HIDDEN) != 0);
        }
        // Each size starts without the previous file's screens, which have the same names.
        // pop_back keeps TearDown from unloading this file a second time.
        feFibUnload(file);
        files.pop_back();
    }
}

TEST_F(FibLoad, TextsRadioValuesAndFonts)
{
    Screen s{"Texts"};
    s.atoms.push_back(fibAtom(FA_FRAME_7, "", 0, 0, 10, 10));
    Atom text = fibAtom(FA_STATIC_TEXT, "Label", 0, 0, 10, 10, FAF_ALIGN_CENTRE);
    text.texts = {"One", "Un", "Eins", "Uno", "Uno!"};
    text.font = "default.kff";
    s.atoms.push_back(text);
    Atom notText = fibAtom(FA_BUTTON, "Raw", 0, 0, 10, 10, FAF_DATA_NOT_TEXT);
    // As a text offset this would lie far outside the file and the load would be refused, so a
    // successful load shows that the word is not followed.
    notText.rawData = 0x7FFFFFFF;
    s.atoms.push_back(notText);
    Atom bitmap = fibAtom(FA_BITMAP_BUTTON, "Bitmap", 0, 0, 10, 10);
    bitmap.bitmap = "FeMan\\Textures\\knob";
    s.atoms.push_back(bitmap);
    FibScreen* screen = &load({s})->screens[0];
    const FibAtom* label = feAtomFind(screen, "Label");
    EXPECT_STREQ("Eins", label->texts[2]);
    EXPECT_STREQ("Uno!", label->texts[4]);
    EXPECT_STREQ("default.kff", label->fontName);
    EXPECT_EQ(FA_BUTTON, feAtomFind(screen, "Raw")->type) << "flag 0x4 keeps the type; the word is never read";
    EXPECT_STREQ("FeMan\\Textures\\knob", feAtomFind(screen, "Bitmap")->bitmapName);
}

TEST_F(FibLoad, RecentringKeepsHiddenAtomsHidden)
{
    FibFile* file = load(layoutScreens());
    Screen main{"Main_game_screen"};
    main.atoms.push_back(fibAtom(FA_FRAME_7, "", 0, 0, 640, 480));
    load({main});
    // Changed only after both files were placed for 640 x 480, so the new positions can come from
    // feScreensRecentre alone. They equal those of a fresh load at this size: 700 + 192 = 892 and
    // 100 + 192 = 292.
    mainScreenWidth = 1024;
    mainScreenHeight = 768;
    feScreensRecentre();
    const FibAtom* outside = feAtomFind(&file->screens[0], "Outside");
    EXPECT_NE(0u, outside->flags & FAF_HIDDEN);
    EXPECT_EQ(892, outside->x);
    EXPECT_EQ(292, feAtomFind(&file->screens[0], "Labelled")->x);
    EXPECT_EQ(100, feAtomFind(&file->screens[1], "Item")->x) << "menus keep their layout";
    feScreensDeleteAll();
}

TEST_F(FibLoad, MisalignedAtomArrayWarnsAndLoads)
{
    Screen s{"Misaligned"};
    s.misalignAtoms = true;
    s.atoms.push_back(fibAtom(FA_FRAME_7, "Frame", 10, 20, 30, 40));
    const FibScreen* screen = &load({s})->screens[0];
    EXPECT_STREQ("Frame", screen->atoms[0].name);
    EXPECT_EQ(20, screen->atoms[0].height);
    // The same address as in the file's array: look-up by name returns the loaded screen itself,
    // not a copy.
    EXPECT_EQ(screen, feScreenFind("Misaligned"));
}

// Damaged files: every offset, count and string is checked against the size;
// the load ends with a fatal error naming the file and the fault.
TEST_F(FibLoad, DamagedFilesAreRefused)
{
    Screen s{"Damaged"};
    s.links.push_back({"Go", "Elsewhere"});
    Atom text = fibAtom(FA_STATIC_TEXT, "Label", 0, 0, 10, 10);
    text.texts = {"Hello"};
    text.font = "default.kff";
    s.atoms.push_back(text);
    const std::vector<uint8_t> good = fibwrite::write({s});
    char why[256];
    // The undamaged bytes must pass first, or the refusals below would prove nothing about the
    // damage.
    ASSERT_TRUE(feFibCheck(good.data(), good.size(), why, sizeof why)) << why;

    auto get32 = [&](size_t at) {
        return uint32_t(good[at]) | uint32_t(good[at + 1]) << 8 | uint32_t(good[at + 2]) << 16 |
               uint32_t(good[at + 3]) << 24;
    };
    // Screen 0 starts right after the 12-byte header and holds the offsets of its link and atom
    // arrays at +12 and +16.
    const uint32_t linkArray = get32(12 + 12);
    const uint32_t atomArray = get32(12 + 16);
    struct Case {
        const char* what;
        size_t at;     // where 4 bytes are overwritten
        uint32_t value;
        size_t size;   // bytes kept
        const char* fault;
    };
    // The screen count is two bytes at 10, so that overwrite also clears half of screen 0's name
    // offset, and the count must be reported first. The link array at 0xFFFFFFF0 is so near 2^32
    // that adding a size in 32 bits could wrap round. The atom array at size - 10 starts inside
    // the file but runs past its end. The last case writes back the value already there, leaving
    // the lost final byte as its only damage.
    const Case cases[] = {
        {"shorter than the header", 0, 0, 11, "shorter than the 12-byte header"},
        {"screens past the end", 10, 0xFFFF, good.size(), "65535 screens do not fit"},
        {"screen name outside", 12, 0x100000, good.size(), "screen 0: name at 1048576 outside the file"},
        {"no atoms", 12 + 8, 0x00000001, good.size(), "screen Damaged has no atoms"},
        {"link array outside", 12 + 12, 0xFFFFFFF0u, good.size(), "1 links at 4294967280 outside the file"},
        {"atom array outside", 12 + 16, uint32_t(good.size() - 10), good.size(), "1 atoms at"},
        {"link target outside", linkArray + 8, 0x7FFFFFFF, good.size(), "link 0: a name outside the file"},
        {"atom name outside", atomArray, uint32_t(good.size()), good.size(), "atom 0: name at"},
        {"text outside", atomArray + 40, uint32_t(good.size() + 1), good.size(), "atom 0: text at"},
        {"font outside", atomArray + 44, 0xFFFFFFFFu, good.size(), "atom 0: font name at"},
        {"cut inside the string pool", 0, get32(0), good.size() - 1, "outside the file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> bad = good;
        // Lowest byte first, matching get32.
        for (int i = 0; i < 4; ++i) {
            bad[c.at + size_t(i)] = uint8_t(c.value >> (8 * i));
        }
        bad.resize(c.size);
        EXPECT_FALSE(feFibCheck(bad.data(), bad.size(), why, sizeof why));
        EXPECT_NE(nullptr, std::strstr(why, c.fault)) << why;
        // The fatal error ends the process, so gtest runs this call in a child and the loop goes
        // on. The pattern is a regular expression, where the dot after FEMan matches the
        // backslash.
        EXPECT_EXIT(feFibFromBytes(bad.data(), bad.size(), "FEMan\\Damaged.fib"), testFatalExit(),
                    "bad screen file FEMan.Damaged.fib: ");
    }
}

TEST_F(FibLoad, UnloadRemovesTheScreens)
{
    Screen s{"Gone"};
    s.atoms.push_back(fibAtom(FA_FRAME_7, "", 0, 0, 1, 1));
    FibFile* file = load({s});
    EXPECT_NE(nullptr, feScreenFind("Gone"));
    feFibUnload(file);
    // The file is already gone; left in the list, it would be unloaded again by TearDown.
    files.clear();
    EXPECT_EXIT(feScreenFind("Gone"), testFatalExit(), "feScreenFind: can't find screen 'Gone'");
}
