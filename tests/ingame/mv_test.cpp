// The move interface: the readout's texts, the world clamp (the nearer
// crossing, z held, a world without extent), the segment table and its
// rebuild for a new screen width, Shift and Ctrl+Shift, the halt key, the
// last selected ship dying, and the reach of the game view against the
// sensors map.
#include <cmath>
#include <string>

#include "core/tweakfiles.h"
#include "gameview_fixture.h"
#include "ingame/sm.h"
#include "net/netcmd.h"
#include "universe/univdeath.h"

namespace {

TEST(MoveReadout, DistancesRoundToHundredsAndThenKilometres)
{
    struct Row {
        float distance;
        const char* text;
    };
    // The value is cut down, never rounded up: 99.9 gives 99 m, 9999 gives 9900 m and 15999 gives
    // 15 km. From 10000 on the unit changes to kilometres.
    const Row rows[] = {{57.0f, "57 m"},      {99.9f, "99 m"},    {1234.0f, "1200 m"}, {9999.0f, "9900 m"},
                        {10000.0f, "10 km"}, {15999.0f, "15 km"}, {0.0f, "0 m"}};
    for (const Row& row : rows) {
        char text[32];
        mvDistanceText(text, sizeof text, row.distance);
        EXPECT_STREQ(row.text, text) << row.distance;
    }
}

TEST(MoveClamp, APointOutsideTheWorldLandsOnTheNearerCrossingAndItsHeightIsHeld)
{
    struct Row {
        const char* name;
        float rx, ry, limit;
        Vector3 centre, point;
        int32_t result;
        Vector3 expected;
    };
    // rx and ry are the half axes of the world's ellipse and limit bounds z on both sides. A
    // result of 0 means no crossing was looked for: a centre outside replaces x and y but leaves
    // the point its z of 10, and a world without extent changes nothing.
    const Row rows[] = {
        {"inside", 1000, 500, 300, {0, 0, 0}, {200, 100, 50}, 1, {200, 100, 50}},
        {"beyond x", 1000, 500, 300, {0, 0, 0}, {3000, 0, 0}, 1, {1000, 0, 0}},
        {"beyond y, ellipse", 1000, 500, 300, {0, 0, 0}, {0, -2000, 0}, 1, {0, -500, 0}},
        {"height held", 1000, 500, 300, {0, 0, 0}, {0, 0, 900}, 1, {0, 0, 300}},
        {"depth held", 1000, 500, 300, {0, 0, 0}, {0, 0, -900}, 1, {0, 0, -300}},
        {"centre outside: the centre", 1000, 500, 300, {0, 3000, 0}, {2000, 3000, 10}, 0, {0, 3000, 10}},
        {"no world: kept", 0, 0, 300, {0, 0, 0}, {5000, 5000, 5000}, 0, {5000, 5000, 5000}},
        {"at the centre: kept", 1000, 500, 300, {10, 20, 0}, {10, 20, 0}, 1, {10, 20, 0}},
        {"along the x axis off the middle", 60000, 60000, 30000, {-12000, -34.579224f, 121}, {-5877.55f, -34.579224f, 121},
         1, {-5877.55f, -34.579224f, 121}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Vector3 point = row.point;
        EXPECT_EQ(row.result, mvDestinationClamp(row.rx, row.ry, row.limit, &row.centre, &point));
        EXPECT_NEAR(row.expected.x, point.x, 0.01f);
        EXPECT_NEAR(row.expected.y, point.y, 0.01f);
        EXPECT_NEAR(row.expected.z, point.z, 0.01f);
        // A point on the centre, or level with it in y, leaves a zero difference, where a careless
        // division would yield NaN.
        EXPECT_FALSE(std::isnan(point.x) || std::isnan(point.y));
    }
    // From a centre off the axis the line crosses twice: the crossing nearer the point wins.
    const Vector3 centre = {500, 0, 0};
    // The line along y 0 meets the circle at -1000 and 1000. The point at -3000 is 2000 from the
    // first and 4000 from the second, so -1000 wins even though the centre at 500 is closer to
    // 1000.
    Vector3 point = {-3000, 0, 0};
    mvDestinationClamp(1000, 1000, 100, &centre, &point);
    EXPECT_NEAR(-1000.0f, point.x, 0.01f);
}

class MoveSegments : public ::testing::Test {
protected:
    // Read when the fixture is constructed, before the test body changes the width.
    int32_t kept = mainScreenWidth;
    void TearDown() override
    {
        mainScreenWidth = kept;
        // The thresholds are derived from the width, so restoring the width alone would leave the
        // table of the test's last resolution in place.
        mvInit();
    }
};

TEST_F(MoveSegments, CirclesGetFourToThirtyTwoSegmentsByTheirProjectedSize)
{
    mainScreenWidth = 1000;
    mvInit();
    struct Row {
        float radius;
        int32_t segments;
    };
    // Zero, negative and NaN sizes get the full 32 segments, not the fewest; so does anything
    // beyond pieCircleSizeMax, such as 0.41.
    const Row rows[] = {{0.0f, 32},  {-1.0f, 32},  {std::nanf(""), 32}, {1e-6f, 4}, {0.005f, 6},
                        {0.009f, 8}, {0.03f, 12}, {0.1f, 16},          {0.3f, 20}, {0.41f, 32}};
    for (const Row& row : rows) {
        EXPECT_EQ(row.segments, mvCircleSegments(row.radius)) << row.radius;
    }
    EXPECT_FLOAT_EQ(1.0f / 3.0f, pieCircleSizeMax);
    EXPECT_FLOAT_EQ(16.0f / 1000.0f, pieCircleSizeMin);
    // A new resolution: the thresholds are pixels, so they follow the width.
    mainScreenWidth = 2000;
    // mvInit is not called in between, so the lookup itself has to notice the new width and
    // rebuild. The smallest threshold halves from 0.016 to 0.008, and 0.3, which gave 20 segments
    // before, now lies past the table.
    EXPECT_EQ(32, mvCircleSegments(0.3f)) << "200 pixels at 2000 wide is 0.2";
    EXPECT_FLOAT_EQ(16.0f / 2000.0f, pieCircleSizeMin);
}

class MoveMode : public GameViewTest {};

TEST_F(MoveMode, ShiftEditsTheHeightAndCtrlShiftDropsTheDestinationOntoThePlane)
{
    EXPECT_EQ(0, mvModeToggle()) << "no ship selected: the mode stays off";
    EXPECT_EQ(MV_OFF, mvMode);
    select({interceptor(0)});
    ASSERT_EQ(1, mvModeToggle());
    EXPECT_EQ(MV_PLANE, mvMode);
    hold(16);
    // Holding the key changes nothing by itself; the mode follows the keys when a pass runs.
    UiInput::pass();
    EXPECT_EQ(MV_HEIGHT, mvMode);
    release(16);
    UiInput::pass();
    EXPECT_EQ(MV_PLANE, mvMode);
    // Offset and destination are set to agree, 500 above the plane, so the drop has to bring both
    // back.
    mvHeightOffset = 500.0f;
    mvDestination = {mvPlanePoint.x, mvPlanePoint.y, mvPlanePoint.z + 500.0f};
    // Both keys are down before the pass, so no pass sees Shift alone and enters the height mode.
    hold(17);
    hold(16);
    UiInput::pass();
    EXPECT_EQ(MV_PLANE, mvMode) << "Ctrl+Shift stays on the plane";
    EXPECT_EQ(0.0f, mvHeightOffset);
    EXPECT_EQ(mvPlanePoint.z, mvDestination.z);
    release(16);
    release(17);
    UiInput::pass();
}

TEST_F(MoveMode, TheHaltKeyFirstLeavesTheModeThenHalts)
{
    select({interceptor(0)});
    const Vector3 far = {5000.0f, 0.0f, 0.0f};
    // The order is issued directly, not through the move mode, so there is something to halt
    // before the mode is entered.
    netcmdMoveShips(&universe.orders, selCurrent, interceptor(0)->position, far);
    ASSERT_EQ(1, mvModeToggle());
    UiInput::key(192);
    EXPECT_EQ(MV_OFF, mvMode);
    ASSERT_NE(nullptr, orderOf(interceptor(0)));
    EXPECT_EQ(ORDER_MOVE, orderOf(interceptor(0))->type) << "the first press halts nothing";
    UiInput::key(192);
    // Halting may remove the order or replace it by another type; either counts, as long as no
    // move remains.
    EXPECT_TRUE(orderOf(interceptor(0)) == nullptr || orderOf(interceptor(0))->type != ORDER_MOVE) << "halted";
}

TEST_F(MoveMode, TheModeEndsWhenTheLastSelectedShipDies)
{
    select({interceptor(0)});
    ASSERT_EQ(1, mvModeToggle());
    univQueueShipDeath(interceptor(0), -1);
    // The death is only queued above. The ship leaves the selection in this pass, and the mode
    // must end along with it.
    univDyingShipsPass();
    EXPECT_EQ(0, selCurrent->numShips);
    EXPECT_EQ(MV_OFF, mvMode);
}

TEST_F(MoveMode, ASecondSuspensionKeepsTheModeOfTheFirst)
{
    select({interceptor(0)});
    ASSERT_EQ(1, mvModeToggle());
    mvModeSuspend(1);
    EXPECT_EQ(MV_SUSPENDED, mvMode);
    // If this call saved the current mode again, it would store MV_SUSPENDED over MV_PLANE and the
    // resume would bring back the suspension. Suspensions are not counted either: one resume ends
    // both.
    mvModeSuspend(1);
    mvModeSuspend(0);
    EXPECT_EQ(MV_PLANE, mvMode) << "not left suspended";
    EXPECT_EQ(1, mvCursorResync);
}

} // namespace
