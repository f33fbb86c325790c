// The ship view on the test universe: gun coverage, the maneuverability
// levels at their limits, the stat lines, the right drag warping the cursor
// to the picture's centre and back, and the ship drawn in the picture's
// inset only (GL calls, and pixels under Xvfb).
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "../orders/orders_fixture.h"
#include "../support/fake_gl.h"
#include "../support/font_record.h"
#include "../support/gl_screen.h"
#include "../support/sample_fonts.h"
#include "core/debug.h"
#include "core/lang.h"
#include "core/tweakfiles.h"
#include "gameview_fixture.h"
#include "geowrite/geowrite.h"
#include "ingame/sv.h"
#include "render/lod.h"
#include "render/mesh.h"
#include "render/prim.h"
#include "render/rndstate.h"
#include "ui/fe.h"
#include "ui/region.h"
#include "universe/shipstatics.h"

namespace {

// Builds a gun whose MaxAngle holds the cosine of the half angle, not the angle itself; a half
// angle of 0 is therefore stored as 1.
GunStatics gunOf(int32_t type, Vector3 axis, float halfAngle)
{
    GunStatics gun{};
    gun.Type = type;
    gun.direction = axis;
    gun.MaxAngle = std::cos(halfAngle);
    return gun;
}

uint16_t coverageOf(std::vector<GunStatics> guns)
{
    // The statics point at locals and at the by-value vector's data, which is enough because only
    // a number is returned. Without guns the set pointer is null, so that case is tested too.
    ShipStatics statics{};
    GunStaticsSet set{int32_t(guns.size()), guns.data()};
    statics.gunStaticInfo = guns.empty() ? nullptr : &set;
    return svCoverageCompute(&statics);
}

TEST(ShipViewStats, GunCoverage)
{
    const float theta = 0.6f;
    const Vector3 x{1, 0, 0}, y{0, 1, 0};
    // Turns an arc in radians into whole percent of a circle, cutting the fraction off: 1.2
    // radians give 19.09 and so 19, 2.4 give 38.
    const auto percent = [](float radians) { return uint16_t(int32_t(radians * 100.0f / 6.283185482f)); };
    EXPECT_EQ(0, coverageOf({})) << "no guns";
    EXPECT_EQ(percent(2 * theta), coverageOf({gunOf(GUN_Gimble, x, theta), gunOf(GUN_Gimble, x, theta)}))
        << "two cones on one axis: the first's overlap removes it, the second counts";
    EXPECT_EQ(percent(4 * theta), coverageOf({gunOf(GUN_Gimble, x, theta), gunOf(GUN_Gimble, y, theta)}))
        << "apart, both count";
    // A missile or mine launcher makes the coverage full by itself, whatever the other gun adds.
    EXPECT_EQ(100, coverageOf({gunOf(GUN_Gimble, x, theta), gunOf(GUN_MissileLauncher, x, 0)}));
    EXPECT_EQ(100, coverageOf({gunOf(GUN_MineLauncher, x, 0), gunOf(GUN_Fixed, x, 0)}));
    // Each fixed gun counts for 0.1 radians although its own angle is 0; two on different axes
    // make 0.2, or 3 percent.
    EXPECT_EQ(percent(0.2f), coverageOf({gunOf(GUN_Fixed, x, 0), gunOf(GUN_Fixed, y, 0)}));
    GunStatics turret = gunOf(GUN_NewGimble, x, 0);
    // The expected 0.8 is twice the declination of 0.4, not twice the turn angle of 1.0, and gives
    // 12 percent.
    turret.maxturnangle = 1.0f;
    turret.maxdeclination = 0.4f;
    EXPECT_EQ(percent(0.8f), coverageOf({turret}));
    // Forty cones of 2.8 radians, their axes one radian apart, would add up to 112 radians, almost
    // 18 circles, if overlaps were not taken off. Only the upper bound is checked.
    std::vector<GunStatics> many(40, gunOf(GUN_Gimble, x, 0.0f));
    for (size_t i = 0; i < many.size(); ++i) {
        many[i].direction = {std::cos(float(i)), std::sin(float(i)), 0.0f};
        many[i].MaxAngle = std::cos(1.4f);
    }
    EXPECT_LE(coverageOf(many), 100) << "capped at the full circle";
}

TEST(ShipViewStats, ManeuverabilityLevelsAtTheirLimits)
{
    // The limits and label pointers are global and are put back at the end of the body. The checks
    // in between use EXPECT, which carries on after a failure; an ASSERT would leave early and
    // skip the restoring.
    const float kept[4] = {TW_SV_MAN_VERY_LOW, TW_SV_MAN_LOW, TW_SV_MAN_MEDIUM, TW_SV_MAN_HIGH};
    const char* keptText[5] = {langStrings[strVeryLow], langStrings[strLow], langStrings[strMedium],
                               langStrings[strHigh], langStrings[strVeryHigh]};
    TW_SV_MAN_VERY_LOW = 1.0f;
    TW_SV_MAN_LOW = 2.0f;
    TW_SV_MAN_MEDIUM = 3.0f;
    TW_SV_MAN_HIGH = 4.0f;
    langStrings[strVeryLow] = "very low";
    langStrings[strLow] = "low";
    langStrings[strMedium] = "medium";
    langStrings[strHigh] = "high";
    langStrings[strVeryHigh] = "very high";
    // At level 0 the sum of the turn speeds picks the text, and a limit belongs to the level above
    // it: 0.99 is very low, 1.0 is already low. A level from 1 to 5 wins over the sum, so level 2
    // reads low even with 9.0.
    const struct {
        int32_t level;
        float sum;
        const char* text;
    } rows[] = {
        {0, 0.99f, "very low"}, {0, 1.0f, "low"},       {0, 2.5f, "medium"}, {0, 3.0f, "high"},
        {0, 3.99f, "high"},     {0, 4.0f, "very high"}, {2, 9.0f, "low"},    {5, 0.0f, "very high"},
    };
    for (const auto& row : rows) {
        ShipStatics statics{};
        statics.svManeuverability = row.level;
        // The sum is spread unevenly over the three axes, so leaving one out gives a wrong level.
        // Halves and quarters are exact in binary, so a sum on a limit stays on it: 3.0 becomes
        // 1.5, 0.75 and 0.75.
        statics.turnspeed[0] = row.sum / 2;
        statics.turnspeed[1] = row.sum / 4;
        statics.turnspeed[2] = row.sum - row.sum / 2 - row.sum / 4;
        char text[32];
        svManeuverText(&statics, text, sizeof text);
        EXPECT_STREQ(row.text, text) << row.level << " " << row.sum;
    }
    // A level outside 1 to 5 in the data reads "-" with a warning.
    ShipStatics bad{};
    bad.svManeuverability = 7;
    char text[32];
    svManeuverText(&bad, text, sizeof text);
    EXPECT_STREQ("-", text);
    TW_SV_MAN_VERY_LOW = kept[0];
    TW_SV_MAN_LOW = kept[1];
    TW_SV_MAN_MEDIUM = kept[2];
    TW_SV_MAN_HIGH = kept[3];
    langStrings[strVeryLow] = keptText[0];
    langStrings[strLow] = keptText[1];
    langStrings[strMedium] = keptText[2];
    langStrings[strHigh] = keptText[3];
    langStrings[strVeryHigh] = keptText[4];
}

// Fixture for tests that call the ship view's callbacks directly on two regions of its own, one
// for the picture and one for a line of text. The labels are replaced by known ones, so the
// printed texts can be compared word for word.
class ShipView : public GameViewTest {
protected:
    void SetUp() override
    {
        GameViewTest::SetUp();
        // The old pointers are stored in the order of KEYS, and TearDown relies on that order to
        // match them up again.
        for (int32_t key : KEYS) {
            keptLabels.push_back(langStrings[key]);
        }
        langStrings[strFirepower] = "Firepower: %s";
        langStrings[strCoverage] = "Coverage: %s";
        langStrings[strArmor] = "Armor: %s";
        // The extra %n and %x are there to show that only the %s is filled in and that the label
        // never reaches a printf-style call as its format.
        langStrings[strTopSpeed] = "Speed: %s %n%x";
        langStrings[strMass] = "Mass";
        langStrings[strCoverageUnits] = "%";
        langStrings[strSVCost] = "Cost:";
        langStrings[strSVRUs] = "RUs";
        ASSERT_EQ(0, feInit());
        svInit();
        svReset();
        // The picture covers (100, 100) to (300, 260). The tests' cursor positions, centre and
        // inset are worked out from these numbers, so they change together.
        picture = regionChildCreate(mrGameRegion, 0, 100, 100, 200, 160, 0, 0);
        stat = regionChildCreate(mrGameRegion, 0, 100, 300, 200, 20, 0, 0);
    }
    void TearDown() override
    {
        // The view is reset while its regions still exist, then the regions go, then the front
        // end.
        svReset();
        regionDelete(picture);
        regionDelete(stat);
        feExit();
        for (size_t i = 0; i < KEYS.size(); ++i) {
            langStrings[KEYS[i]] = keptLabels[i];
        }
        GameViewTest::TearDown();
    }
    // Each label that SetUp replaces has to be listed here, since saving and restoring both go by
    // this list; one left out would keep its test text for later tests.
    static constexpr std::array<int32_t, 8> KEYS = {strFirepower, strCoverage,      strArmor,  strTopSpeed,
                                                    strMass,      strCoverageUnits, strSVCost, strSVRUs};
    std::vector<const char*> keptLabels;
    Region* picture = nullptr;
    Region* stat = nullptr;
    SampleFonts fonts;
};

TEST_F(ShipView, StatLinesFillTheLabelsAndNothingShowsWithoutAType)
{
    const Ship* frigateShip = frigate();
    // This is the universe's own record, not a copy, so each value changed below is written back
    // by the test.
    ShipStatics* statics = univShipStatics(frigateShip->shipType, frigateShip->race);
    FakeGL gl;
    FontPrintRecord printed;
    SV_Armor(nullptr, stat);
    EXPECT_TRUE(printed.texts.empty()) << "no type shown";

    svShipTypeSet(frigateShip->shipType);
    // Makes sure the view reads the very record the test is about to change.
    ASSERT_EQ(statics, svStaticsOf(frigateShip->shipType));
    const int32_t firepower = statics->svFirePower;
    const float speed = statics->maxvelocity;
    // 0x10000 + 42 is 65578, whose low 16 bits are 42. The speed of 1234.9 is cut to 1234, not
    // rounded.
    statics->svFirePower = 0x10000 + 42; // taken as 16 bits
    statics->maxvelocity = 1234.9f;
    SV_Armor(nullptr, stat);
    SV_Firepower(nullptr, stat);
    SV_TopSpeed(nullptr, stat);
    SV_Mass(nullptr, stat);
    // Written back before the first check that can end the test, so a failure does not leave the
    // changed values in the universe.
    statics->svFirePower = firepower;
    statics->maxvelocity = speed;
    // The record keeps the order of the calls: armor, firepower, speed, mass. The text begins at
    // the region's top left corner.
    ASSERT_EQ(4u, printed.texts.size());
    EXPECT_EQ("Armor: " + std::to_string(int(statics->maxhealth)), printed.texts[0].text);
    EXPECT_EQ(100, printed.texts[0].x);
    EXPECT_EQ(300, printed.texts[0].y);
    EXPECT_EQ("Firepower: 42", printed.texts[1].text);
    EXPECT_EQ("Speed: 1234 %n%x", printed.texts[2].text) << "the label is never a format";
    EXPECT_EQ("Mass", printed.texts[3].text);

    // A statistic beyond the integers (bad data) reads 0.
    const float health = statics->maxhealth;
    statics->maxhealth = 1e20f;
    printed.clear();
    SV_Armor(nullptr, stat);
    // Here too the real health returns before the ASSERT.
    statics->maxhealth = health;
    ASSERT_EQ(1u, printed.texts.size());
    EXPECT_EQ("Armor: 0", printed.texts[0].text);

    // A closing screen's callback only forgets its region.
    FibAtom closing{};
    closing.status = FAS_DELETING;
    printed.clear();
    SV_Armor(&closing, stat);
    EXPECT_TRUE(printed.texts.empty());
    svShipTypeSet(SV_NO_SHIP);
    SV_Coverage(nullptr, stat);
    EXPECT_TRUE(printed.texts.empty());
}

TEST_F(ShipView, ARightDragWarpsToTheCentreTurnsTheShipAndReturns)
{
    svShipTypeSet(frigate()->shipType);
    {
        // The fake GL lives only for this draw. A draw is needed first because it is what installs
        // the region's event function; without it the input below would not reach the view.
        FakeGL gl;
        SV_ShipView(nullptr, picture);
    }
    ASSERT_EQ(svRegionProcess, picture->process) << "the first draw takes the events";
    // (150, 120) lies inside the picture but away from its centre, so the warp on pressing and the
    // return on releasing can both be seen.
    UiInput::moveAndPass(150, 120);
    EXPECT_EQ(1, svMouseInside);
    UiInput::down(PlatButton::Right);
    UiInput::pass();
    EXPECT_EQ(1, svDragging);
    // Half of 200 x 160 added to the corner at (100, 100) gives (200, 180).
    EXPECT_EQ(200, mouseCursorX) << "the picture's centre";
    EXPECT_EQ(180, mouseCursorY);

    const float angle = svCamera.angle;
    // A move of 30 to the right, with y kept at the centre. The next draw, not an event, turns
    // this offset into camera movement and puts the cursor back, so each frame measures from the
    // centre again.
    mouseCursorX = 230;
    mouseCursorY = 180;
    {
        FakeGL gl;
        SV_ShipView(nullptr, picture);
    }
    EXPECT_NE(angle, svCamera.angle) << "the drag turned the camera";
    EXPECT_EQ(200, mouseCursorX) << "back at the centre";

    UiInput::up(PlatButton::Right);
    UiInput::pass();
    EXPECT_EQ(0, svDragging);
    EXPECT_EQ(150, mouseCursorX) << "where the drag began";
    EXPECT_EQ(120, mouseCursorY);

    UiInput::down(PlatButton::Right);
    UiInput::pass();
    ASSERT_EQ(1, svDragging);
    // The exit event is sent straight to the view's event function, with the button still down.
    svRegionProcess(picture, 0, RPE_EXIT, 0);
    EXPECT_EQ(0, svDragging) << "leaving ends the drag";
    EXPECT_EQ(0, svMouseInside);
    // The button is released even though the drag is over, so the input state does not carry a
    // held button into the next test.
    UiInput::up(PlatButton::Right);
    UiInput::pass();
    const PrimRect screen = {0, 0, W, H};
    // The cursor may roam the whole screen again, whatever clip rectangle was left by the drag.
    mouseClipRectSet(&screen);
}

TEST_F(ShipView, TheWheelZoomsWithinTheTypesLimits)
{
    ShipStatics* statics = univShipStatics(frigate()->shipType, frigate()->race);
    svShipTypeSet(frigate()->shipType);
    const float keptZoom = statics->minimumZoomDistance;
    statics->minimumZoomDistance = 500.0f;
    // Far beyond the outer limit, so the first draw with the new type has to pull it in.
    svCamera.distance = 1e9f;
    FakeGL gl;
    SV_ShipView(nullptr, picture);
    const float closest = svZoomInScalar * statics->minimumZoomDistance;
    // The outer limit is built on the inner one plus the size of the ship's collision sphere, so
    // it grows with the ship.
    const float farthest = (closest + statics->collision.collspheresize) * svZoomOutScalar;
    EXPECT_FLOAT_EQ(farthest, svCamera.distance) << "a new type clamps the zoom";
    svRegionProcess(picture, 0, RPE_ENTER, 0);
    for (int i = 0; i < 200; ++i) {
        // Each wheel step is followed by a draw, the place where the limits were seen to apply
        // above. 200 steps are meant to be more than enough to reach the inner limit, and further
        // ones must not pass it.
        svRegionProcess(picture, 0, RPE_WHEEL_UP, 0);
        SV_ShipView(nullptr, picture);
    }
    EXPECT_FLOAT_EQ(closest, svCamera.distance);
    statics->minimumZoomDistance = keptZoom;
}

TEST_F(ShipView, TheShipIsDrawnInTheInsetWithItsOwnViewportAndDepthClear)
{
    svShipTypeSet(frigate()->shipType);
    FakeGL gl;
    // The fake GL answers queries with these values. The picture has to set the same ones again
    // when it is done, which the last two expected calls check.
    gl.values[GL_VIEWPORT] = {0, 0, double(W), double(H)};
    gl.values[GL_SCISSOR_BOX] = {0, 0, double(W), double(H)};
    FontPrintRecord printed;
    SV_ShipView(nullptr, picture);
    // The region is (100, 100)-(300, 260); its inset of 8, in GL's rows from
    // the bottom: x 108, y 800 - 252, 184 x 144.
    const std::vector<std::string> expected = {
        fakeGLCall("glViewport", 108, 548, 184, 144), fakeGLCall("glScissor", 108, 548, 184, 144),
        fakeGLCall("glClear", GL_DEPTH_BUFFER_BIT), fakeGLCall("glScissor", 0, 0, W, H),
        fakeGLCall("glViewport", 0, 0, W, H)};
    // The order counts: glClear obeys the scissor box but not the viewport, so the scissor must be
    // narrowed before the depth clear and widened only after it, or the depth of the whole screen
    // would be wiped.
    EXPECT_EQ(expected, gl.only({"glViewport", "glScissor", "glClear"}));
    ASSERT_EQ(2u, printed.texts.size());
    // The first text starts 10 pixels in from the picture's corner at (100, 100), which is just
    // inside the inset.
    EXPECT_EQ(110, printed.texts[0].x);
    EXPECT_EQ(110, printed.texts[0].y);
    EXPECT_EQ("Cost: " + std::to_string(univShipStaticsOf(frigate())->buildCost) + " RUs", printed.texts[1].text);
    EXPECT_TRUE(primIn2DMode) << "back in 2-D for the screen";
}

// The picture for real: a type whose mesh is a two-sided box round the
// camera, so that it covers the whole view; drawn once without a type (the
// frame, the background and the texts) and once with it.  Only the inset
// changes.
const char* const BOX = R"(
material hull ambient 255 255 255 diffuse 255 255 255 flags twosided,selflit
object Root
normal 0 0 1
vertex -5000 -5000 -5000 0
vertex 5000 -5000 -5000 0
vertex 5000 5000 -5000 0
vertex -5000 5000 -5000 0
vertex -5000 -5000 5000 0
vertex 5000 -5000 5000 0
vertex 5000 5000 5000 0
vertex -5000 5000 5000 0
triangle 0 0 1 2 hull 0 0 0 0 0 0
triangle 0 0 2 3 hull 0 0 0 0 0 0
triangle 0 4 5 6 hull 0 0 0 0 0 0
triangle 0 4 6 7 hull 0 0 0 0 0 0
triangle 0 0 1 5 hull 0 0 0 0 0 0
triangle 0 0 5 4 hull 0 0 0 0 0 0
triangle 0 2 3 7 hull 0 0 0 0 0 0
triangle 0 2 7 6 hull 0 0 0 0 0 0
triangle 0 1 2 6 hull 0 0 0 0 0 0
triangle 0 1 6 5 hull 0 0 0 0 0 0
triangle 0 0 3 7 hull 0 0 0 0 0 0
triangle 0 0 7 4 hull 0 0 0 0 0 0
)";

// Draws the picture through a real GL library, whose name is the test parameter, and reads the
// pixels back. Statics, screen size and mesh are swapped for the test's own and put back in
// TearDown.
class ShipViewPixels : public OrdersTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override
    {
        OrdersTest::SetUp();
        ASSERT_TRUE(screen.open(GetParam(), 640, 480, &why)) << why;
        // The view places its viewport by the main screen size, so that has to match the window
        // just opened.
        keptWidth = mainScreenWidth;
        keptHeight = mainScreenHeight;
        mainScreenWidth = 640;
        mainScreenHeight = 480;
        glTestFlat2D();
        primEnter2D();
        geowrite::Mesh source;
        std::string error;
        ASSERT_TRUE(geowrite::parse(BOX, &source, &error)) << error;
        // The mesh bytes are kept in a member, so the buffer outlasts the mesh parsed from it.
        bytes = geowrite::write(source);
        char reason[160];
        mesh = meshParse(bytes.data(), bytes.size(), "box", reason, sizeof reason);
        ASSERT_NE(nullptr, mesh) << reason;
        // One level of detail with a huge bOff, so the box stays in use at the distances of this
        // test.
        table.nLevels = 1;
        table.level[0].flags = LOD_MESH;
        table.level[0].bOff = 1e30f;
        table.level[0].pData = mesh;
        statics = univShipStatics(frigate()->shipType, frigate()->race);
        // The whole record is copied, since several of its fields change, and TearDown writes it
        // back in one go.
        kept = *statics;
        statics->LODFile = &table;
        // The box reaches 5000 from the origin along each axis. A small zoom limit and a sphere
        // centred on the origin go with that, as the camera has to sit inside the box.
        statics->minimumZoomDistance = 500.0f;
        statics->collision.sphereCentre = {0.0f, 0.0f, 0.0f};
        ASSERT_EQ(0, feInit());
        svInit();
        svReset();
        region.x0 = 100;
        region.y0 = 100;
        region.x1 = 300;
        region.y1 = 260;
    }
    void TearDown() override
    {
        svReset();
        feExit();
        *statics = kept;
        // Freed only after the statics have been written back, so the universe's record no longer
        // leads to the test's table and mesh.
        meshFree(mesh);
        if (primIn2DMode) {
            primLeave2D();
        }
        rndStateReset();
        mainScreenWidth = keptWidth;
        mainScreenHeight = keptHeight;
        OrdersTest::TearDown();
    }
    std::vector<GLTestPixel> frame()
    {
        // Both frames start from the same cleared colour and depth, so a difference between them
        // comes from the ship type alone.
        glDll.glClearColor(0, 0, 0, 1);
        glDll.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        SV_ShipView(nullptr, &region);
        return screen.block(0, 0, 640, 480);
    }
    GLTestScreen screen;
    std::string why;
    SampleFonts fonts;
    std::vector<uint8_t> bytes;
    MeshData* mesh = nullptr;
    LodTable table{};
    ShipStatics* statics = nullptr;
    ShipStatics kept{};
    Region region{};
    int32_t keptWidth = 0, keptHeight = 0;
};

TEST_P(ShipViewPixels, TheMeshIsDrawnInsideTheInsetOnly)
{
    svShipType = SV_NO_SHIP;
    const std::vector<GLTestPixel> empty = frame();
    svShipTypeSet(frigate()->shipType);
    const std::vector<GLTestPixel> shown = frame();
    // The loop reads both frames with one index, so their sizes must agree before it starts.
    ASSERT_EQ(empty.size(), shown.size());
    size_t inside = 0, outside = 0;
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) {
            const size_t i = size_t(y) * 640 + size_t(x);
            // The inset is half open, x 108 to 291 and y 108 to 251, which is 184 x 144 pixels.
            // Rows count from the top as in the region; counted from the bottom they would be 228
            // to 371.
            const bool inset = x >= 108 && x < 292 && y >= 108 && y < 252;
            (inset ? inside : outside) += empty[i] == shown[i] ? 0 : 1;
        }
    }
    EXPECT_EQ(0u, outside) << "nothing drawn outside the picture's inset";
    // More than half of the 26496 inset pixels, that is over 13248, must differ between the two
    // frames.
    EXPECT_GT(inside, 184u * 144u / 2) << "the box covers the inset";
    EXPECT_TRUE(primIn2DMode);
}

INSTANTIATE_TEST_SUITE_P(Libraries, ShipViewPixels, ::testing::Values("opengl32.dll", "mrx.dll"),
                         [](const ::testing::TestParamInfo<const char*>& param) {
                             // GoogleTest does not accept a dot in a test name, so the file names
                             // cannot be used as they are. The first letter is enough to tell the
                             // two values apart.
                             return std::string(param.param[0] == 'o' ? "System" : "InHouse");
                         });

} // namespace
