// The colour picker's five recent colour pairs, and its colour-scalar
// curves from "colPick.script".
#include <gtest/gtest.h>

#include <vector>

#include "core/file.h"
#include "core/mainoptions.h"
#include "render/color.h"
#include "tests/support/temp_folder.h"
#include "fib_fixture.h"
#include "render/teamcolor.h"
#include "tests/support/fake_gl.h"
#include "ui/cp.h"
#include "ui/cplocal.h"
#include "ui/fe.h"
#include "ui/mouse.h"
#include "ui/region.h"

namespace {

using Pairs = std::vector<std::pair<uint32_t, uint32_t>>;

// Copies both saved option arrays into one list in slot order, so that a test compares bases,
// details and their positions at once.
Pairs recent()
{
    Pairs pairs;
    for (int i = 0; i < MAIN_RECENT_COLOURS; ++i) {
        pairs.emplace_back(PrevColorBase[i], PrevColorDetail[i]);
    }
    return pairs;
}

// Unused slots read as 0xFF000000 in both halves, which is why the first comparison needs three
// {E, E} pairs after the two remembered ones.
TEST(RecentColours, ANewPairGoesFirstAndAKnownOneSwapsToTheFront)
{
    mainOptionsReset();
    constexpr uint32_t E = 0xFF000000u; // an empty entry
    cpPreviousRemember(1, 2);
    cpPreviousRemember(3, 4);
    EXPECT_EQ((Pairs{{3, 4}, {1, 2}, {E, E}, {E, E}, {E, E}}), recent());
    // Adds (5, 6), (7, 8), (9, 10) and (11, 12). With the two from before that makes six pairs for
    // five slots, so (1, 2) falls out.
    for (uint32_t c = 5; c <= 11; c += 2) {
        cpPreviousRemember(c, c + 1);
    }
    EXPECT_EQ((Pairs{{11, 12}, {9, 10}, {7, 8}, {5, 6}, {3, 4}}), recent()) << "the oldest dropped";
    // (5, 6) is in the fourth slot and trades places with (11, 12) in the first; the pairs between
    // them do not shift.
    cpPreviousRemember(5, 6);
    EXPECT_EQ((Pairs{{5, 6}, {9, 10}, {7, 8}, {11, 12}, {3, 4}}), recent()) << "swapped, none lost";
    // The base 5 is known but the detail 7 is not, so this counts as new: the others move down one
    // slot and (3, 4) drops off the end.
    cpPreviousRemember(5, 7);
    EXPECT_EQ((Pairs{{5, 7}, {5, 6}, {9, 10}, {7, 8}, {11, 12}}), recent()) << "only the whole pair matches";
    mainOptionsReset();
}

// R1's base curve is the single point (0.5, 0.8), its stripe curve (0, 1)
// to (1, 0.5); P2 has a base curve of three points; the bad lines are left
// out with a warning.
class ScalarCurves : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The names select a curve by race: the cases below read R1 at index 0, R2 at 1, P2 at 3
        // and Traders at 5. "Nobody" and "half" are the two bad lines.
        data.write("colPick.script", "baseScalar R1,0.5,0.8\n"
                                     "stripeScalar R1,0,1.0\n"
                                     "stripeScalar R1,1,0.5\n"
                                     "baseScalar P2,0.25,2.0\n"
                                     "baseScalar P2,0.5,1.0\n"
                                     "baseScalar P2,0.75,3.0\n"
                                     "baseScalar Traders,0.5,0.25\n"
                                     "baseScalar Nobody,0.5,9\n"
                                     "baseScalar R2,half\n"
                                     "cpValueArrowColor 10,20,30\n");
        // The data folder is set before cpInit, because the curves the tests expect come from the
        // script in it.
        ASSERT_TRUE(fileBasePathSet(data.path().c_str()));
        ASSERT_EQ(0, feInit()); // the picker registers its screen's callbacks
        cpInit(&base, &stripe);
    }
    void TearDown() override
    {
        // The picker goes before the front end, the reverse of the order in SetUp.
        cpExit();
        feExit();
        fileBasePathSet("");
    }
    TempFolder data;
    uint32_t base = 0xFF102030u;
    uint32_t stripe = 0xFF405060u;
};

TEST_F(ScalarCurves, PointsInFileOrderCompletedFromHueZeroToOne)
{
    // Between points the scalar is linear: P2 at 0.375 lies halfway from 2.0 to 1.0 and gives 1.5,
    // and at 0.625 halfway from 1.0 to 3.0 and gives 2.0. Before the first and after the last
    // point the nearest value holds, 2.0 at 0.1 and 3.0 at 0.9. A hue outside 0 to 1 gives 1.0, as
    // at 1.5, where R1's stripe curve ends at 0.5.
    const struct {
        const ScalarCurve& curve;
        float hue, scalar;
    } cases[] = {
        {cpBaseCurves[0], 0.0f, 0.8f},   {cpBaseCurves[0], 0.9f, 0.8f},   {cpBaseCurves[0], 1.0f, 0.8f},
        {cpStripeCurves[0], 0.5f, 0.75f}, {cpStripeCurves[0], 1.0f, 0.5f}, {cpStripeCurves[0], 1.5f, 1.0f},
        {cpBaseCurves[3], 0.1f, 2.0f},   {cpBaseCurves[3], 0.375f, 1.5f}, {cpBaseCurves[3], 0.625f, 2.0f},
        {cpBaseCurves[3], 0.9f, 3.0f},   {cpBaseCurves[5], 0.7f, 0.25f},  {cpBaseCurves[1], 0.3f, 1.0f},
        {cpStripeCurves[4], -1.0f, 1.0f},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(c.scalar, cpScalarCurveEval(c.curve, c.hue)) << c.hue;
    }
    // The two points are the ends at hue 0 and hue 1 that complete a curve for which no point was
    // read.
    EXPECT_EQ(2, cpBaseCurves[1].count) << "the bad point left out: an empty curve made constant";
    EXPECT_EQ(colorRGBA(10, 20, 30), cpValueArrowColor);
}

// The base colour's hue on the base curve, the stripe colour's on the stripe
// curve, of the race asked for.
TEST_F(ScalarCurves, TextureScalarsOfAColourPair)
{
    // These floats hide the fixture's colours of the same names. They start at 0, so the 1.0
    // expected for an unknown race must have been written by the call.
    float base = 0.0f;
    float stripe = 0.0f;
    // Cyan has hue 0.5: the base curve is 0.8 throughout, and the stripe curve is halfway from 1.0
    // to 0.5, which is 0.75.
    cpColourizeScalars(&base, &stripe, colorRGBA(0, 255, 255), colorRGBA(0, 255, 255), 0); // hue 0.5
    EXPECT_FLOAT_EQ(0.8f, base);
    EXPECT_FLOAT_EQ(0.75f, stripe);
    cpColourizeScalars(&base, &stripe, colorRGBA(0, 255, 255), colorRGBA(0, 255, 255), 7);
    EXPECT_FLOAT_EQ(1.0f, base) << "no such race";
    EXPECT_FLOAT_EQ(1.0f, stripe);
}

// The screen "Select_colour" on a data folder with only the team colours:
// player 0's pair is (10, 20, 30) and (40, 50, 60), player 1's (200, 0, 0)
// and (0, 0, 200).
class ColourPicker : public FeScreensFixture {
protected:
    FakeGL gl;
    TempFolder data;
    uint32_t base = 0;
    uint32_t stripe = 0;
    // Both globals are saved when the fixture is constructed, before SetUp changes the race, and
    // are put back in TearDown.
    int32_t keptRace = PlayerRace;
    int32_t keptPicked = ColorsPicked;
    // Packed with red in the low byte and alpha 0xFF on top: (10, 20, 30) is 0A, 14, 1E in hex,
    // hence 0xFF1E140A.
    static constexpr uint32_t DEFAULT_BASE = 0xFF1E140Au;
    static constexpr uint32_t DEFAULT_STRIPE = 0xFF3C3228u;
    void SetUp() override
    {
        data.write("TeamColors.script", "BaseColor 0,10,20,30\nStripeColor 0,40,50,60\n"
                                        "BaseColor 1,200,0,0\nStripeColor 1,0,0,200\n");
        data.write("colPick.script", "; none\n");
        ASSERT_TRUE(fileBasePathSet((data.path() + "/").c_str()));
        fibwrite::Screen screen{"Select_colour"};
        screen.atoms.push_back(fibAtom(FA_FRAME_7, "", 0, 0, 640, 480, FAF_FILL));
        screen.atoms.push_back(fibAtom(FA_USER_REGION, "CP_HueSaturation", 20, 20, 276, 276));
        screen.atoms.push_back(fibAtom(FA_USER_REGION, "CP_Value", 320, 20, 352, 276));
        // This is the one atom flagged to have its callback run when the screen is created and
        // deleted as well as when it is pressed.
        screen.atoms.push_back(
            fibAtom(FA_TOGGLE, "CP_BaseColor", 400, 20, 500, 40, FAF_CALLBACK | FAF_CALL_ON_CREATE | FAF_CALL_ON_DELETE));
        screen.atoms.push_back(fibAtom(FA_TOGGLE, "CP_StripeColor", 400, 50, 500, 70, FAF_CALLBACK));
        screen.atoms.push_back(fibAtom(FA_BUTTON, "CP_Default", 400, 80, 500, 100, FAF_CALLBACK));
        screen.atoms.push_back(fibAtom(FA_TOGGLE, "CP_RaceOne", 400, 110, 500, 130, FAF_CALLBACK));
        screen.atoms.push_back(fibAtom(FA_TOGGLE, "CP_RaceTwo", 400, 140, 500, 160, FAF_CALLBACK));
        openScreens({screen}, "colour.fib");
        PlayerRace = 0;
        teamColorsLoad();
        base = DEFAULT_BASE;
        stripe = DEFAULT_STRIPE;
        cpInit(&base, &stripe);
    }
    void TearDown() override
    {
        // The screens go while the picker still exists, since deleting one can run the picker's
        // callback for CP_BaseColor.
        feScreensDeleteAll();
        cpExit();
        PlayerRace = keptRace;
        ColorsPicked = keptPicked;
        teamColorsLoad();
        fileBasePathSet("");
        FeScreensFixture::TearDown();
    }
    // Runs the named atom's callback directly, with no mouse event. The atom is looked up on the
    // top screen, so a screen must be open.
    static void press(const char* name)
    {
        feCallbackRun(name, feAtomFind(feScreenStack[feStackTop].screen, name), 0);
    }
    // A left press at a height on a picker, then the release.
    static void pickAt(const char* name, int32_t x, int32_t y)
    {
        Region* region = feTopScreenRegionFind(name);
        ASSERT_NE(nullptr, region);
        // The region events carry no position, so the cursor globals have to be set before them.
        mouseCursorX = x;
        mouseCursorY = y;
        region->process(region, region->id, RPE_LEFT_DOWN, 0);
        region->process(region, region->id, RPE_LEFT_UP, 0);
    }
};

TEST_F(ColourPicker, TheBaseValueStopsAt150AndTheStripeGoesToBlack)
{
    cpScreenOpen(&base, &stripe);
    // The square starts at x = 20 and is 256 wide, so x = 148 is column 128 and gives hue 128.
    pickAt("CP_HueSaturation", 20 + 128, 20);
    EXPECT_EQ(128, cp.colours[CP_EDIT_BASE].hue);
    EXPECT_EQ(255, cp.colours[CP_EDIT_BASE].saturation) << "the top row is full saturation";
    // The bar covers y from 20 to 276, which makes 275 its last row.
    pickAt("CP_Value", 330, 275);
    EXPECT_EQ(150, cp.colours[CP_EDIT_BASE].value) << "the bottom of the bar, raised to the least base value";
    // Moves the editing to the stripe colour, so the same press on the bar now changes that one,
    // and no least value applies to it.
    press("CP_StripeColor");
    pickAt("CP_Value", 330, 275);
    EXPECT_EQ(0, cp.colours[CP_EDIT_STRIPE].value);
    EXPECT_EQ(0, cp.colours[CP_EDIT_STRIPE].red);
    // Until the screen is deleted the edits are checked in cp.colours; afterwards the caller's two
    // variables are checked for them.
    feCurrentScreenDelete();
    EXPECT_EQ(cpColourPack(cp.colours[CP_EDIT_BASE]), base) << "closing stores the colours";
    EXPECT_EQ(0xFF000000u, stripe);
    EXPECT_EQ(1, ColorsPicked);
}

// A renderer change frees the picker's textures while it is up: the next
// draw makes the square and the bar again.
TEST_F(ColourPicker, TexturesFreedWhileTheScreenIsUpAreMadeAgainByTheNextDraw)
{
    cpScreenOpen(&base, &stripe);
    ASSERT_GE(cp.squareTexture, 0);
    ASSERT_GE(cp.valueTexture, 0);
    cpTexturesFree();
    cpPreviewFree();
    // A negative handle means that there is no texture.
    ASSERT_LT(cp.squareTexture, 0);
    for (const char* name : {"CP_HueSaturation", "CP_Value"}) {
        FibAtom* atom = feAtomFind(feScreenStack[feStackTop].screen, name);
        Region* region = feTopScreenRegionFind(name);
        ASSERT_NE(nullptr, region);
        // Calls the draw callbacks by hand, as a frame would, because the test runs no draw loop.
        feDrawCallbackFind(name)(atom, region);
    }
    EXPECT_GE(cp.squareTexture, 0);
    EXPECT_GE(cp.valueTexture, 0);
    feCurrentScreenDelete();
}

TEST_F(ColourPicker, StoringTheDefaultsIntoTheDefaultsLeavesColorsPicked)
{
    // Starts from both values, so neither setting nor clearing the flag on an unchanged close
    // would pass.
    for (int32_t picked : {0, 1}) {
        ColorsPicked = picked;
        cpScreenOpen(&base, &stripe);
        feCurrentScreenDelete();
        EXPECT_EQ(picked, ColorsPicked);
        EXPECT_EQ(DEFAULT_BASE, base);
    }
}

TEST_F(ColourPicker, ARaceSwitchGivesItsDefaultsUnlessTheColoursWereChosen)
{
    cpScreenOpen(&base, &stripe);
    press("CP_RaceTwo");
    EXPECT_EQ(1, PlayerRace);
    // The second race takes player 1's pair from the script: (200, 0, 0) packs to 0xFF0000C8 and
    // (0, 0, 200) to 0xFFC80000.
    EXPECT_EQ(0xFF0000C8u, cpColourPack(cp.colours[CP_EDIT_BASE])) << "the second race's default base";
    EXPECT_EQ(0xFFC80000u, cpColourPack(cp.colours[CP_EDIT_STRIPE]));
    press("CP_RaceOne");
    EXPECT_EQ(DEFAULT_BASE, cpColourPack(cp.colours[CP_EDIT_BASE]));

    // A pick on the square makes the colours chosen ones. Up to here they came from defaults, so
    // each race switch replaced them.
    pickAt("CP_HueSaturation", 30, 30);
    const uint32_t chosen = cpColourPack(cp.colours[CP_EDIT_BASE]);
    press("CP_RaceTwo");
    EXPECT_EQ(1, PlayerRace);
    EXPECT_EQ(chosen, cpColourPack(cp.colours[CP_EDIT_BASE])) << "chosen colours stay";
    // The default button replaces even chosen colours, and it follows PlayerRace, now 1, rather
    // than the race the screen was opened with.
    press("CP_Default");
    EXPECT_EQ(0xFF0000C8u, cpColourPack(cp.colours[CP_EDIT_BASE])) << "the defaults of the race played";
}

} // namespace
