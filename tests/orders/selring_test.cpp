// Selection overlays drawn for real on Mesa under the test's X server and
// read back: bar colours and fills by the health and fuel thresholds, the
// Mothership's nearer style, group labels, nothing for a ship off the draw
// list, the band box's pick rectangles, the field time left of cloak and
// gravity well generators, a salvager's technology bar and idle bar; and the
// bar fill of a bar whose maximum is 0.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cmath>
#include <string>

#include "core/main.h"
#include "core/tweakfiles.h"
#include "orders/sel.h"
#include "orders/selring.h"
#include "orders/sellist.h"
#include "render/fontreg.h"
#include "render/glfont.h"
#include "render/gldll.h"
#include "render/rndstate.h"
#include "shiptypes/cloakgenerator.h"
#include "shiptypes/gravwell.h"
#include "shiptypes/salcap.h"
#include "tests/support/font_record.h"
#include "tests/support/gl_screen.h"
#include "tests/support/sample_fonts.h"
#include "tests/support/test_universe.h"
#include "universe/shipstatics.h"
#include "universe/statics.h"
#include "universe/staticsload.h"
#include "universe/univ.h"
#include "universe/univdraw.h"
#include "universe/univnew.h"

namespace {

// Window size shared by the GL screen and the overlay code. The literal columns and rows below
// assume it: the centre is column 320, row 240, and a change here moves all of them.
constexpr int W = 640, H = 480;

// Splits a packed colour with red in the lowest byte, then green, then blue, so 0xFF8040 is red
// 64, green 128, blue 255. The top byte is ignored. One step per channel is tolerated for
// rounding, and a colour of 0 tests for the black background.
bool colourIs(const GLTestPixel& pixel, uint32_t colour)
{
    return glTestNear(pixel, int(colour & 255), int(colour >> 8 & 255), int(colour >> 16 & 255), 1);
}

class Overlays : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A GL context has to exist before the clear calls below, so a failed open ends the set-up
        // here and the test body is skipped.
        ASSERT_TRUE(screen.open("opengl32.dll", W, H, &why)) << why;
        mainScreenWidth = W;
        mainScreenHeight = H;
        glTestFlat2D();
        glDll.glClearColor(0, 0, 0, 1);
        glDll.glClear(GL_COLOR_BUFFER_BIT);
        testUniverseStart();
        // The fonts are created before selStartup and deleted after selShutdown, so they outlive
        // their use by the selection code.
        fonts = new SampleFonts();
        // The globals are plain char pointers, hence the casts. They point at string literals and
        // must not be written through.
        selFontName0 = const_cast<char*>("Sel.kff");
        selFontName1 = const_cast<char*>("Small_Fonts_8.kff");
        selFontName2 = const_cast<char*>("default.kff");
        selFontName3 = const_cast<char*>("Arial_12.kff");
        selStartup();
        // The names serve selStartup alone. Null pointers afterwards keep one test's names from
        // reaching the next.
        selFontName0 = selFontName1 = selFontName2 = selFontName3 = nullptr;
        // Health above 0.6 of the maximum is green, exactly 0.6 is already yellow, and below 0.3
        // is red. The expected colours below depend on these two values.
        selShipHealthGreenFactor = 0.6f;
        selShipHealthYellowFactor = 0.3f;
    }
    // Undoes SetUp roughly in reverse: the selection is emptied and shut down while the fonts and
    // the universe still exist, and the render state is reset last.
    void TearDown() override
    {
        selShipHealthGreenFactor = selShipHealthYellowFactor = 0.0f;
        selReset();
        selShutdown();
        delete fonts;
        testUniverseStop();
        rndStateReset();
    }
    // A selected ship drawn at the screen's centre with a screen radius of
    // 0.05: half-width trunc(0.7 x 0.05 x 320) = 11 (columns 309 to 330), top
    // row 240 - trunc(0.05 x 320) = 224.
    Ship* drawnShip(int32_t type, uint8_t lod)
    {
        const Vector3 position = {0.0f, 0.0f, 0.0f};
        Ship* ship = univNewShipLinked(type, R1, &position, 0, 2);
        // Selection alone is not enough: a ship missing from the draw list gets no overlay.
        listAppend(&universe.drawList, &ship->drawNode, ship);
        ship->screenX = 0.0f;
        ship->screenY = 0.0f;
        ship->screenRadius = 0.05f;
        ship->lod = lod;
        // Appends without looking for duplicates or room. A test that wants the ship unselected
        // lowers numShips afterwards.
        selCurrent->ship[selCurrent->numShips++] = ship;
        return ship;
    }
    // Whether any pixel of the screen differs from the clear colour.
    bool anyDrawn() const
    {
        const std::vector<GLTestPixel> pixels = screen.block(0, 0, W, H);
        for (size_t i = 0; i < pixels.size(); ++i) {
            // No tolerance here, unlike colourIs: the slightest trace counts. The index turns back
            // into a position by division, so 1290 is column 10, row 2. The failure is recorded
            // here with that position, and the search stops at the first hit.
            if (!glTestNear(pixels[i], 0, 0, 0, 0)) {
                ADD_FAILURE() << "drawn at " << i % W << ", " << i / W << ": " << pixels[i];
                return true;
            }
        }
        return false;
    }
    GLTestScreen screen;
    std::string why;
    SampleFonts* fonts = nullptr;
};

// Draws the same ship three times, moving health and fuel across their thresholds. The two bars
// treat equality differently: health must exceed its factor to be green, while fuel is green from
// a fifth upwards.
TEST_F(Overlays, HealthAtTheGreenFactorIsYellowAndFuelAtAFifthIsGreen)
{
    Ship* ship = drawnShip(LightInterceptor, 0);
    const ShipStatics* statics = univShipStaticsOf(ship);
    // With a maximum of 0 the fuel bar would be empty and the checks on its colour would prove
    // nothing.
    ASSERT_GT(statics->maxfuel, 0.0f);
    ship->health = statics->maxhealth * selShipHealthGreenFactor;
    ship->fuel = statics->maxfuel * 0.2f;
    selRingsDraw();
    // Health: 22 columns, trunc(22 x 0.6) = 13 filled (309 to 321), rows 224 to 227.
    EXPECT_TRUE(colourIs(screen.pixel(309, 224), selShipHealthYellow)) << screen.pixel(309, 224);
    EXPECT_TRUE(colourIs(screen.pixel(321, 227), selShipHealthYellow)) << screen.pixel(321, 227);
    // 309 + 13 = 322 is the first column past the filled part. The rest of the bar is drawn in the
    // dark shade, not left black.
    EXPECT_TRUE(colourIs(screen.pixel(322, 225), selShipHealthDarkYellow)) << screen.pixel(322, 225);
    EXPECT_TRUE(colourIs(screen.pixel(330, 225), selShipHealthDarkYellow)) << screen.pixel(330, 225);
    EXPECT_TRUE(colourIs(screen.pixel(331, 225), 0)) << "right edge out";
    EXPECT_TRUE(colourIs(screen.pixel(315, 228), 0)) << "the row between the bars";
    // Fuel, the next row (229 to 232): green at exactly a fifth.
    const int32_t fill = selBarFill(ship->fuel, statics->maxfuel, 22);
    // The fill comes from selBarFill instead of a literal because whole units are used: a maximum
    // of 12 at a fifth is 2.4, cut to 2, and 2 x 22 / 12 gives 3 columns, not 4.
    ASSERT_GT(fill, 0);
    EXPECT_TRUE(colourIs(screen.pixel(309, 230), selFuelColorGreen)) << screen.pixel(309, 230);
    EXPECT_TRUE(colourIs(screen.pixel(309 + fill, 230), selFuelColorDarkGreen)) << screen.pixel(309 + fill, 230);

    // Just below the thresholds: red health, red fuel.
    glDll.glClear(GL_COLOR_BUFFER_BIT);
    // 22 x 0.29 is 6.38, so 6 columns are bright red and column 330 shows the dark shade.
    ship->health = statics->maxhealth * 0.29f;
    ship->fuel = statics->maxfuel * 0.19f;
    selRingsDraw();
    EXPECT_TRUE(colourIs(screen.pixel(309, 224), selShipHealthRed)) << screen.pixel(309, 224);
    EXPECT_TRUE(colourIs(screen.pixel(330, 224), selShipHealthDarkRed)) << screen.pixel(330, 224);
    EXPECT_TRUE(colourIs(screen.pixel(330, 230), selFuelColorDarkRed)) << screen.pixel(330, 230);
    // Full health: green all along.
    glDll.glClear(GL_COLOR_BUFFER_BIT);
    // A full bar fills all 22 columns, so even the last one, 330, has the bright colour.
    ship->health = statics->maxhealth;
    selRingsDraw();
    EXPECT_TRUE(colourIs(screen.pixel(330, 224), selShipHealthGreen)) << screen.pixel(330, 224);
}

TEST_F(Overlays, AMothershipAtLevelTwoIsDrawnInStyleOne)
{
    // Level 2 would give another ship style 2. The bar's height is what tells the styles apart
    // here, so the test reads the last row of style 1 and the row under it.
    Ship* ship = drawnShip(Mothership, 2);
    // Full health puts column 320, the twelfth of 22, in the bright part whatever the style.
    ship->health = univShipStaticsOf(ship)->maxhealth;
    selRingsDraw();
    // Style 1's bar is 3 rows high (224 to 226): style 2's would end at 225,
    // style 0's at 227.
    EXPECT_TRUE(colourIs(screen.pixel(320, 226), selShipHealthGreen)) << screen.pixel(320, 226);
    EXPECT_TRUE(colourIs(screen.pixel(320, 227), 0)) << screen.pixel(320, 227);
}

// A generator without fuel shows the field time it has left on the row
// below its health bar (229 to 232), in the resource colours.
TEST_F(Overlays, GeneratorsShowTheirFieldTimeLeft)
{
    for (int32_t type : {CloakGenerator, GravWellGenerator}) {
        // Both types are marked before the load, because the ships created below need their type
        // statics. The OR keeps the flags already set.
        univShipStatics(type, R1)->loadFlags |= STATICS_NEEDED;
    }
    univStaticsLoadMarked(false);
    Ship* cloak = drawnShip(CloakGenerator, 0);
    ASSERT_NE(nullptr, cloakGeneratorData(cloak));
    const auto* cloakStatics = static_cast<const CloakGeneratorStatics*>(univShipStaticsOf(cloak)->typeStaticData);
    // Pins the sample value the arithmetic rests on: 30 x 22 / 60 = 11 columns, 309 to 319, with
    // 320 the first dark one.
    ASSERT_EQ(60.0f, cloakStatics->MaxCloakingTime);
    cloak->health = univShipStaticsOf(cloak)->maxhealth;
    cloakGeneratorData(cloak)->charge = 30.0f; // 11 of 22 columns
    selRingsDraw();
    EXPECT_TRUE(colourIs(screen.pixel(319, 230), selShipResourceColor)) << screen.pixel(319, 230);
    EXPECT_TRUE(colourIs(screen.pixel(320, 230), selShipDarkResourceColor)) << screen.pixel(320, 230);

    glDll.glClear(GL_COLOR_BUFFER_BIT);
    // Both generators sit at the screen's centre, so the first must leave the selection and the
    // draw list before the second is drawn over the same pixels.
    selCurrent->numShips = 0;
    univDrawListUnlink(cloak);
    Ship* well = drawnShip(GravWellGenerator, 0);
    ASSERT_NE(nullptr, gravWellGeneratorData(well));
    well->health = univShipStaticsOf(well)->maxhealth;
    // timeOn counts time used, whereas the cloak's charge counts time left. 30 x 22 / 45 is 14.67,
    // cut to 14, so the last bright column is 322.
    gravWellGeneratorData(well)->timeOn = 15.0f; // 30 of 45 s left: 14 of 22 columns
    selRingsDraw();
    EXPECT_TRUE(colourIs(screen.pixel(322, 230), selShipResourceColor)) << screen.pixel(322, 230);
    EXPECT_TRUE(colourIs(screen.pixel(323, 230), selShipDarkResourceColor)) << screen.pixel(323, 230);
}

// A salvage corvette's row below its fuel bar (234 to 237 in style 0), a
// blank narrower than the health bar: the technology work against
// "getTechTime" while it takes a prize's technology (empty for a time of 0),
// nothing while it only holds a prize, and with no prize but technology on
// board a full bar in the nearest style only.
TEST_F(Overlays, ASalvagerShowsItsTechnologyWork)
{
    Ship* corvette = drawnShip(SalCapCorvette, 0);
    Ship* prize = drawnShip(StandardFrigate, 0);
    // drawnShip selected both ships. A count of 1 keeps the corvette, which is in slot 0, and
    // drops the prize. With the unlinking below, the prize adds no pixels of its own.
    selCurrent->numShips = 1;
    univDrawListUnlink(prize);
    // The accessor returns const data, and the cases below have to write the prize, the flags and
    // the time.
    auto* salvage = const_cast<SalCapData*>(salCapDataGet(corvette));
    ASSERT_NE(nullptr, salvage);
    // These statics belong to the type and not to this ship, so the changed getTechTime has to be
    // put back at the end of the test.
    auto* tunables = static_cast<SalCapStatics*>(univShipStaticsOf(corvette)->typeStaticData);
    ASSERT_NE(nullptr, tunables);
    ASSERT_EQ(8.0f, tunables->getTechTime);
    ASSERT_GT(univShipStaticsOf(corvette)->maxfuel, 0.0f);
    corvette->health = univShipStaticsOf(corvette)->maxhealth;
    corvette->fuel = univShipStaticsOf(corvette)->maxfuel;
    // The blank must be measured in the overlay's own font, because its width decides where the
    // bar ends.
    glfontSelect(selFonts[0]);
    const int32_t right = 331 - glfontWidth(" "); // first column past the bar
    // Guarantees a width of at least 4, for which 3 x 4 / 8 is still 1, so the partly filled cases
    // have a bright column to look at.
    ASSERT_GT(right, 312);
    const int32_t width = right - 309;
    const int32_t row = 235;
    struct Case {
        const char* what;
        bool prize;
        uint32_t techFlags, flags2;
        float techTime, getTechTime;
        uint8_t lod;
        int32_t fill; // -1: no bar
    };
    // Three eighths of the width in spite of the name: the 3.5 s of work are cut to 3 before
    // dividing. A width of 19 gives 57 / 8 = 7 columns.
    const int32_t half = 3 * width / 8;
    for (const Case& c : {Case{"3 of 8 s", true, SALCAP_TECH_REMOVING, 0, 3.5f, 8.0f, 0, half},
                          Case{"3 of 8 s, style 1", true, SALCAP_TECH_REMOVING, 0, 3.5f, 8.0f, 1, half},
                          Case{"a time of 0", true, SALCAP_TECH_REMOVING, 0, 3.5f, 0.0f, 0, 0},
                          Case{"latched, no technology", true, 0, SHIP2_CarriesTechnology, 3.5f, 8.0f, 0, -1},
                          Case{"technology home", false, 0, SHIP2_CarriesTechnology, 0.0f, 8.0f, 0, width},
                          Case{"technology home, style 1", false, 0, SHIP2_CarriesTechnology, 0.0f, 8.0f, 1, -1},
                          Case{"idle", false, 0, 0, 0.0f, 8.0f, 0, -1}}) {
        SCOPED_TRACE(c.what);
        glDll.glClear(GL_COLOR_BUFFER_BIT);
        // The ship is reused, so each case sets everything the row depends on. flags2 has just its
        // technology bit replaced and keeps the others.
        salvage->prize = c.prize ? prize : nullptr;
        salvage->techFlags = c.techFlags;
        salvage->techTime = c.techTime;
        tunables->getTechTime = c.getTechTime;
        corvette->flags2 = (corvette->flags2 & ~SHIP2_CarriesTechnology) | c.flags2;
        corvette->lod = c.lod;
        selRingsDraw();
        // Style 0 has bars of 4 rows and style 1 of 3, each with a blank row after it. The third
        // bar therefore starts 2 rows higher, at 224 + 2 x 4 = 232, and row 233 is its middle.
        const int32_t y = c.lod == 0 ? row : row - 2; // style 1: rows 232 to 234
        // No bar means black at both ends. That differs from a fill of 0, which still draws the
        // whole bar in the dark colour.
        if (c.fill < 0) {
            EXPECT_TRUE(colourIs(screen.pixel(309, y), 0)) << screen.pixel(309, y);
            EXPECT_TRUE(colourIs(screen.pixel(right - 1, y), 0)) << screen.pixel(right - 1, y);
            continue;
        }
        if (c.fill > 0) {
            EXPECT_TRUE(colourIs(screen.pixel(309 + c.fill - 1, y), selShipResourceColor))
                << screen.pixel(309 + c.fill - 1, y);
        }
        // The last column is bright just when the bar is full.
        const uint32_t last = c.fill == width ? selShipResourceColor : selShipDarkResourceColor;
        EXPECT_TRUE(colourIs(screen.pixel(right - 1, y), last)) << screen.pixel(right - 1, y);
        EXPECT_TRUE(colourIs(screen.pixel(right, y), 0)) << "a blank short: " << screen.pixel(right, y);
        // For a full bar this column would lie outside it, where the background was checked above.
        if (c.fill < width) {
            EXPECT_TRUE(colourIs(screen.pixel(309 + c.fill, y), selShipDarkResourceColor))
                << screen.pixel(309 + c.fill, y);
        }
    }
    salvage->prize = nullptr;
    salvage->techFlags = 0;
    tunables->getTechTime = 8.0f;
}

// Styles 3 and 4 replace the bars with lines one row high: health on row 224 and, in style 3, fuel
// on row 226.
TEST_F(Overlays, LineStylesDrawAHealthLineAndStyleThreeAFuelLine)
{
    Ship* ship = drawnShip(LightInterceptor, 3);
    ship->health = univShipStaticsOf(ship)->maxhealth;
    ship->fuel = univShipStaticsOf(ship)->maxfuel;
    selRingsDraw();
    EXPECT_TRUE(colourIs(screen.pixel(320, 224), selShipHealthSolidGreen)) << screen.pixel(320, 224);
    EXPECT_TRUE(colourIs(screen.pixel(320, 226), selFuelColorGreen)) << screen.pixel(320, 226);
    // Without this clear the fuel line of style 3 would still be on row 226 and fail the check for
    // style 4.
    glDll.glClear(GL_COLOR_BUFFER_BIT);
    ship->lod = 4;
    selRingsDraw();
    EXPECT_TRUE(colourIs(screen.pixel(320, 224), selShipHealthSolidGreen)) << screen.pixel(320, 224);
    EXPECT_TRUE(colourIs(screen.pixel(320, 226), 0)) << "no fuel line in style 4";
}

TEST_F(Overlays, GroupsAreLabelledByTheShownNumber)
{
    Ship* ship = drawnShip(LightInterceptor, 0);
    ship->health = univShipStaticsOf(ship)->maxhealth;
    struct Case {
        int32_t group;
        const char* label;
    };
    for (const Case& c : {Case{0, "10"}, Case{3, "3"}, Case{9, "9"}}) {
        // A new record per case, so the count of printed texts starts from 0.
        FontPrintRecord printed;
        // The low part holds the shown group plus one, next to the membership bit: group 3 is
        // stored as 4 and group 0 as 1. That leaves 0 for no shown group, as in the cloaked case
        // below.
        ship->hotkeyBits = uint16_t(selHotkeyBit(c.group) | (c.group + 1));
        selRingsDraw();
        ASSERT_EQ(1u, printed.texts.size()) << c.group;
        EXPECT_EQ(c.label, printed.texts[0].text);
        EXPECT_EQ(331, printed.texts[0].x) << "right of the bar";
    }
    FontPrintRecord printed;
    // With no group to label, the one text printed must be the cloak mark.
    ship->hotkeyBits = 0;
    ship->flags |= SOF_Cloaked;
    selRingsDraw();
    ASSERT_EQ(1u, printed.texts.size());
    EXPECT_EQ("C", printed.texts[0].text);
    EXPECT_LT(printed.texts[0].x, 309) << "left of the bar";
}

TEST_F(Overlays, AShipOffTheDrawListDrawsNothing)
{
    Ship* ship = drawnShip(LightInterceptor, 0);
    ship->health = univShipStaticsOf(ship)->maxhealth;
    // The ship stays selected, so nothing but its absence from the draw list can keep the overlay
    // away.
    univDrawListUnlink(ship);
    selRingsDraw();
    EXPECT_FALSE(anyDrawn());
    // Puts the ship back on the list, so that the zero screen radius is the sole reason for the
    // second empty screen.
    listAppend(&universe.drawList, &ship->drawNode, ship);
    ship->screenRadius = 0.0f;
    selRingsDraw();
    EXPECT_FALSE(anyDrawn()) << "nor one with no screen radius";
}

TEST_F(Overlays, PickRectanglesOutlineTheBandBoxList)
{
    Ship* ship = drawnShip(LightInterceptor, 0);
    // With an empty selection no health bar can cover the pixels tested, and the ship is known
    // through the band box list alone.
    selCurrent->numShips = 0;
    ship->preciseSelection = nullptr;
    selBandBoxList->ship[selBandBoxList->numShips++] = ship;
    selPickRectsDraw();
    // Half the side of the square, in normalised coordinates that run upwards in y. So +half gives
    // the top row, while -half gives the left column. Each edge is sampled at its middle.
    const float half = 0.05f * univShipStaticsOf(ship)->Overlay_Selection_Scalar;
    const int32_t left = selNormToPixelX(-half);
    const int32_t top = selNormToPixelY(half);
    EXPECT_TRUE(colourIs(screen.pixel(left, 240), selSelectingColor)) << left << ": " << screen.pixel(left, 240);
    EXPECT_TRUE(colourIs(screen.pixel(320, top), selSelectingColor)) << top << ": " << screen.pixel(320, top);
    EXPECT_TRUE(colourIs(screen.pixel(320, 240), 0)) << "an outline only";
}

// Plain arithmetic, so neither the fixture's screen nor its universe is needed.
TEST(OverlayBars, FillsAreTruncatedQuotientsAndAZeroMaximumIsEmpty)
{
    struct Case {
        float value, maximum;
        int32_t width, fill;
    };
    // Value and maximum are cut to whole numbers first: 2.9 of 10.9 is 2 x 22 / 10 = 4, not 5, and
    // a maximum of 0.5 counts as 0. Results stay within 0 and the width. NaN gives 0 and 1e30 a
    // full bar, although neither converts to an integer in a defined way.
    for (const Case& c : {Case{5.0f, 10.0f, 22, 11}, Case{2.9f, 10.9f, 22, 4}, Case{10.0f, 10.0f, 22, 22},
                          Case{5.0f, 0.0f, 22, 0}, Case{5.0f, 0.5f, 22, 0}, Case{30.0f, 10.0f, 22, 22},
                          Case{-1.0f, 10.0f, 22, 0}, Case{5.0f, 10.0f, 0, 0}, Case{5.0f, 10.0f, -3, 0},
                          Case{std::nanf(""), 10.0f, 22, 0}, Case{1e30f, 10.0f, 22, 22}}) {
        EXPECT_EQ(c.fill, selBarFill(c.value, c.maximum, c.width)) << c.value << " of " << c.maximum;
    }
}

} // namespace
