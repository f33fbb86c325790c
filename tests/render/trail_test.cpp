// Engine trails: a 10-entry ramp with entries 3 and 6 given, colour lines
// that name no entry, a file without a segment count, the ramps recoloured
// by the players' trail colours; granularity 2 records every third tick, a
// ship that stops loses its trail at once, level 3 draws a line strip two
// pixels wide; the device's second flag word swaps the cross ribbon of a near
// trail for the flat one.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/file.h"
#include "core/mainoptions.h"
#include "render/teamcolor.h"
#include "render/trail.h"
#include "tests/support/fake_gl.h"
#include "tests/support/temp_folder.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"

namespace {

// Two fixtures check trail descriptions read from text and the ribbons drawn from them. The first
// writes a description into a temporary folder, reads it back through the file layer and looks at
// its colour ramps. The second fills a description by hand, moves a ship tick by tick and reads
// either the stored points or the GL calls that a FakeGL records while it is in scope. Points
// enter a trail in trailShipUpdate, so a test has to tick before it draws. Team colours and
// renderer flags are program-wide, and a test that changes them sets them again before it ends.
class TrailStatics : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(fileBasePathSet((folder.path() + "/").c_str())); }
    void TearDown() override
    {
        // The pointer is null when a load was refused, so trailFree has to accept null.
        trailFree(trail);
        fileBasePathSet("");
    }
    // Keeps just the newest result for TearDown to free; a test that loads two valid descriptions
    // has to free the first itself.
    TrailStatic* load(const std::string& text)
    {
        folder.write("R1/Ship.shp", text);
        // Written with a slash but asked for with a backslash, so the load relies on the file
        // layer treating both separators alike.
        trail = trailStaticsLoad("R1\\", "Ship.shp");
        return trail;
    }
    TempFolder folder;
    TrailStatic* trail = nullptr;
};

TEST_F(TrailStatics, TheEndsTakeTheNearestGivenEntryAndTheMiddleIsInterpolated)
{
    ASSERT_NE(nullptr, load("trailSegments 10\ntrailGranularity 2\n"
                            "trailColor 0,3,30,60,90\ntrailColor 0,6,60,0,150\n"));
    EXPECT_EQ(10, trail->segments);
    EXPECT_EQ(2, trail->granularity);
    // Alpha is a mark here, not opacity: 0 for a given entry or an end that copies one, 255 for an
    // interpolated entry.
    const ColorRGBA three = colorRGBA(30, 60, 90, 0);
    const ColorRGBA six = colorRGBA(60, 0, 150, 0);
    const ColorRGBA* ramp = trail->ramps[0];
    for (int k : {0, 3}) {
        EXPECT_EQ(three, ramp[k]) << k << ": given";
    }
    for (int k : {1, 2}) {
        EXPECT_EQ(three | 0xFF000000u, ramp[k]) << k << ": interpolated between equal ends";
    }
    // Entry 4 lies a third of the way from entry 3 to entry 6: red 30 + 30/3 = 40, green 60 - 60/3
    // = 40, blue 90 + 60/3 = 110.
    EXPECT_EQ(colorRGBA(40, 40, 110, 255), ramp[4]);
    EXPECT_EQ(colorRGBA(50, 20, 130, 255), ramp[5]);
    for (int k : {6, 9}) {
        EXPECT_EQ(six, ramp[k]) << k;
    }
    for (int k : {7, 8}) {
        EXPECT_EQ(six | 0xFF000000u, ramp[k]) << k;
    }
}

TEST_F(TrailStatics, ColourLinesOutsideTheRampsAreDropped)
{
    // The first number picks one of the ramps 0 to 7, the second an entry, here 0 to 3. Four lines
    // miss one of those ranges and must not write past the arrays; just "0,1" and "7,2" count.
    ASSERT_NE(nullptr, load("trailSegments 4\ntrailColor 8,0,1,1,1\ntrailColor -1,0,1,1,1\n"
                            "trailColor 0,4,1,1,1\ntrailColor 0,-1,1,1,1\ntrailColor 0,1,9,9,9\n"
                            "trailColor 7,2,5,5,5\n"));
    for (int k = 0; k < 4; ++k) {
        // The mask drops the alpha mark, which differs between given and interpolated entries, and
        // leaves the colour to compare.
        EXPECT_EQ(colorRGBA(9, 9, 9, 0), trail->ramps[0][k] & 0x00FFFFFFu) << k << ": only entry 1 was given";
        EXPECT_EQ(colorRGBA(5, 5, 5, 0), trail->ramps[7][k] & 0x00FFFFFFu) << k;
    }
}

TEST_F(TrailStatics, NoSegmentCountGivesNoDescription)
{
    EXPECT_EQ(nullptr, load("trailGranularity 2\ntrailColor 0,0,1,2,3\n"));
    EXPECT_EQ(nullptr, load("trailSegments 0\ntrailColor 0,0,1,2,3\n")) << "a count of 0 is refused";
    // The count has an upper limit too, and 5000 is above it.
    EXPECT_EQ(nullptr, load("trailSegments 5000\n"));
}

TEST_F(TrailStatics, RecolouringPutsThePlayersTrailColoursInOrder)
{
    ASSERT_NE(nullptr, load("trailSegments 6\ntrailColor 2,1,1,1,1\ntrailColor 2,4,2,2,2\n"));
    const TeamColorScheme kept = teamColorSchemes[2];
    teamColorSchemes[2].trail[0] = colorRGBA(100, 0, 0);
    teamColorSchemes[2].trail[1] = colorRGBA(0, 100, 0);
    teamColorSchemes[2].trail[2] = colorRGBA(0, 0, 100);
    teamColorSchemes[2].trail[3] = colorRGBA(200, 200, 200);
    trailColorsRecolor(trail);
    // The table goes back before the checks, which read the trail's own ramps and so still see the
    // new colours.
    teamColorSchemes[2] = kept;
    // Given after reading: 0 (from 1), 1, 4, 5 (from 4).
    const ColorRGBA* ramp = trail->ramps[2];
    EXPECT_EQ(colorRGBA(100, 0, 0, 0), ramp[0]);
    EXPECT_EQ(colorRGBA(0, 100, 0, 0), ramp[1]);
    // A third of the way from entry 1 (0, 100, 0) to entry 4 (0, 0, 100): 66.67 and 33.33, both
    // cut down to whole numbers.
    EXPECT_EQ(colorRGBA(0, 66, 33, 255), ramp[2]);
    EXPECT_EQ(colorRGBA(0, 33, 66, 255), ramp[3]);
    EXPECT_EQ(colorRGBA(0, 0, 100, 0), ramp[4]);
    EXPECT_EQ(colorRGBA(200, 200, 200, 0), ramp[5]);
}

} // namespace

namespace {

// A ship with one ribbon engine of a 10-segment description.
class ShipTrails : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int p = 0; p < TRAIL_PLAYERS; ++p) {
            for (int k = 0; k < 10; ++k) {
                colours[p][k] = colorRGBA(uint32_t(10 * k), 100, 200, k == 0 || k == 9 ? 0 : 255);
            }
            // The ramps point into the fixture's own array, so this description must never go to
            // trailFree.
            description.ramps[p] = colours[p];
        }
        description.segments = 10;
        description.granularity = 2;
        for (int e = 0; e < 4; ++e) {
            statics.trailStyle[e] = 0;
            // -1 stands for a value the ship does not give.
            statics.trailWidth[e] = statics.trailHeight[e] = statics.trailAngle[e] = -1.0f;
            statics.trailRibbonAdjust[e] = statics.trailLength[e] = statics.trailScaleCap[e] = -1.0f;
        }
        statics.engineNozzleOffset[0] = {0, 0, -10};
        ship.statics = &statics;
        ship.objtype = OBJ_ShipType;
        ship.rotation = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        ship.velocity = {0, 0, 50};
        ship.motionBits = 1;
        ship.drawScale = 1.0f;
        // The kind is settled here from trailStyle, so a test that wants another kind sets the
        // style first and creates a trail of its own.
        trail = trailShipCreate(&description, &ship, 0, 0);
        ship.engineTrails[0] = trail;
    }
    // Frees the fixture's trail alone; a test frees the ones it makes.
    void TearDown() override { trailShipFree(trail); }
    // Ticks of the universe, the ship moving 10 along z each.
    void ticks(int count)
    {
        for (int i = 0; i < count; ++i) {
            ship.position.z += 10.0f;
            trailShipUpdate(trail);
        }
    }
    ColorRGBA colours[TRAIL_PLAYERS][10];
    TrailStatic description{};
    ShipStatics statics{};
    Ship ship{};
    EngineTrail* trail = nullptr;
};

TEST_F(ShipTrails, GranularityTwoRecordsEveryThirdTick)
{
    EXPECT_EQ(0, trail->kind);
    ticks(1);
    EXPECT_EQ(1, trail->stored) << "the countdown starts below its reload";
    ticks(2);
    EXPECT_EQ(1, trail->stored);
    // The point at tick 1 reloads the countdown to 2; ticks 2 and 3 use it up, tick 4 records, and
    // so does tick 7.
    ticks(1);
    EXPECT_EQ(2, trail->stored);
    ticks(3);
    EXPECT_EQ(3, trail->stored);
    // At tick 7 the ship is at z = 70 and its nozzle 10 behind it, at 60.
    EXPECT_EQ(-10.0f + 10.0f * 7, trail->segments[2].position.z) << "the nozzle in the world";
}

TEST_F(ShipTrails, AShipThatStopsMovingLosesItsWholeTrailAtOnce)
{
    FakeGL gl;
    // Ticks 1, 4, 7 and so on up to 28 record, which just fills the 10 segments.
    ticks(30);
    EXPECT_EQ(10, trail->stored);
    trailShipDraw(trail, 0, 0);
    EXPECT_FALSE(gl.only({"glBegin"}).empty()) << "a moving ship draws its ribbon";
    ship.motionBits = 0;
    gl.clear();
    // No tick runs between the two draws, so it is the draw itself that finds the ship stopped and
    // empties the trail.
    trailShipDraw(trail, 0, 0);
    EXPECT_EQ(0, trail->stored);
    EXPECT_TRUE(gl.only({"glBegin"}).empty());
}

TEST_F(ShipTrails, AtLevelThreeTheTrailIsALineStripTwoPixelsWide)
{
    FakeGL gl;
    ticks(30);
    trailShipDraw(trail, 3, 0);
    EXPECT_EQ((std::vector<std::string>{fakeGLCall("glBegin", GLenum(GL_LINE_STRIP))}), gl.only({"glBegin"}));
    EXPECT_EQ(fakeGLCall("glLineWidth", 2.0f), gl.only({"glLineWidth"}).at(0));
    gl.clear();
    // Level 4 narrows the line to one pixel.
    trailShipDraw(trail, 4, 0);
    EXPECT_EQ(fakeGLCall("glLineWidth", 1.0f), gl.only({"glLineWidth"}).at(0));
}

// The flat ribbon (level 2) spreads every quad along the up direction of
// its points: the ship's up when each point was recorded, turned by the
// trail's angle, whatever the ship's frame when the trail is drawn.
TEST_F(ShipTrails, TheRibbonSpreadsAlongTheUpDirectionOfTheFrameEachPointWasRecordedIn)
{
    const Matrix3 identity = ship.rotation;
    // The three triples are the ship's right, up and heading vectors in that order.
    const Matrix3 rolled = {0, -1, 0, 1, 0, 0, 0, 0, 1}; // up along +x, right along -y
    struct Case {
        const char* what;
        float angle;
        Matrix3 recorded;
        bool alongX;
    } cases[] = {
        {"no angle, recorded level", -1.0f, identity, false},
        {"no angle, recorded rolled", -1.0f, rolled, true},
        {"a quarter turn, recorded level", 90.0f, identity, true},
        {"a quarter turn, recorded rolled", 90.0f, rolled, false},
    };
    for (const Case& c : cases) {
        statics.trailAngle[0] = c.angle;
        EngineTrail* t = trailShipCreate(&description, &ship, 0, 0);
        ship.engineTrails[0] = t;
        ship.rotation = c.recorded;
        for (int i = 0; i < 30; ++i) {
            ship.position.z += 10.0f;
            trailShipUpdate(t);
        }
        // The drawing happens in the level frame, so a ribbon that took its up direction from the
        // ship now would spread along y in the second case and fail.
        ship.rotation = identity;
        FakeGL gl;
        trailShipDraw(t, 2, 0);
        std::vector<std::array<float, 3>> flat; // vertices of the flat ribbon (alpha 79)
        bool inFlat = false;
        for (const std::string& call : gl.only({"glColor4ub", "glVertex3f"})) {
            int r = 0, g = 0, b = 0, a = 0;
            std::array<float, 3> v{};
            if (std::sscanf(call.c_str(), "glColor4ub(%d, %d, %d, %d)", &r, &g, &b, &a) == 4) {
                // A colour holds for the vertices after it until the next colour call, so the flag
                // carries over from call to call.
                inFlat = a == 79;
            } else if (inFlat && std::sscanf(call.c_str(), "glVertex3f(%f, %f, %f)", &v[0], &v[1], &v[2]) == 3) {
                flat.push_back(v);
            }
        }
        ASSERT_GE(flat.size(), 8u) << c.what;
        // Four vertices make a quad, and its first two lie on opposite edges of the ribbon, so
        // their difference gives the direction of the spread.
        for (size_t q = 0; q + 3 < flat.size(); q += 4) {
            const float dx = flat[q][0] - flat[q + 1][0], dy = flat[q][1] - flat[q + 1][1];
            EXPECT_GT(std::fabs(c.alongX ? dx : dy), 1.0f) << c.what << ", quad " << q / 4;
            EXPECT_NEAR(0.0f, c.alongX ? dy : dx, 1e-4f) << c.what << ", quad " << q / 4;
        }
        // The slot gets the fixture's trail back before t is freed, so the ship never points at
        // freed memory.
        ship.engineTrails[0] = trail;
        trailShipFree(t);
    }
}

// A near trail of kind 1 draws the cross ribbon (alpha 143 at its centre);
// on a device whose second flag word has 0x4 it draws the flat ribbon
// (alpha 79) instead.  The first word's 0x4 only keeps the default OpenGL
// device out of the device list.
TEST_F(ShipTrails, TheSecondFlagWordSwapsTheCrossRibbonForTheFlatOne)
{
    statics.trailStyle[0] = 1;
    EngineTrail* t = trailShipCreate(&description, &ship, 0, 0);
    ASSERT_EQ(1, t->kind);
    ship.engineTrails[0] = t;
    for (int i = 0; i < 30; ++i) {
        ship.position.z += 10.0f;
        trailShipUpdate(t);
    }
    // The last case sets all bits except 0x4 in both words, which shows that no other bit causes
    // the swap.
    const struct {
        uint32_t first, second;
        bool flat;
    } cases[] = {
        {0, 0, false},
        {0, 0x4, true},
        {0x4, 0, false},
        {~0x4u, ~0x4u, false},
    };
    for (const auto& c : cases) {
        mainRendererCaps = c.first;
        mainRendererCaps2 = c.second;
        FakeGL gl;
        trailShipDraw(t, 0, 0);
        int cross = 0, flat = 0;
        for (const std::string& call : gl.only({"glColor4ub"})) {
            int r = 0, g = 0, b = 0, a = 0;
            if (std::sscanf(call.c_str(), "glColor4ub(%d, %d, %d, %d)", &r, &g, &b, &a) == 4) {
                cross += a == 143;
                flat += a == 79;
            }
        }
        EXPECT_EQ(c.flat, flat > 0) << std::hex << c.first << " " << c.second;
        // Together with the check above, this demands that exactly one of the two ribbons is
        // drawn.
        EXPECT_EQ(c.flat, cross == 0) << std::hex << c.first << " " << c.second;
    }
    // These flags are globals, and a bit left set would change what later tests draw.
    mainRendererCaps = mainRendererCaps2 = 0;
    ship.engineTrails[0] = trail;
    trailShipFree(t);
}

TEST_F(ShipTrails, AShipWithoutTrailColoursGetsAGlowingEngine)
{
    EngineTrail* glow = trailShipCreate(nullptr, &ship, 3, 0);
    EXPECT_EQ(4, glow->kind);
    // With neither a width nor a length given, the factor takes its default of 1.28.
    EXPECT_EQ(1.28f, glow->ribbonFactor);
    EXPECT_EQ(TRAIL_GLOW_OFF, glow->glowState);
    trailShipFree(glow);
}

} // namespace
