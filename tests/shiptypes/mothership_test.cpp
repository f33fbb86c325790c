// The mothership's hangar door: where ships of each type sit at it, how the
// door user closes on the door point and locks there, the stale reservation
// of the "Big" dock point, and the door reset of a jump.
#include <gtest/gtest.h>

#include "core/tweakfiles.h"
#include "orders/cmd.h"
#include "orders/dock.h"
#include "render/shipanim.h"
#include "shiptypes/carrier.h"
#include "shiptypes/mothership.h"
#include "shiptypes_fixture.h"
#include "universe/shipstatics.h"
#include "universe/univnew.h"

namespace {

// Takes the door's place and axes from the ship animation and builds the expected results from
// them. Each test compares these with what the mothership code computes for a docking ship, or
// with the position and counters its updates leave behind.
class MothershipDoor : public ShipTypesFixture {
protected:
    void SetUp() override
    {
        ShipTypesFixture::SetUp();
        mothership = contents.motherships[0];
        ASSERT_EQ(R1, mothership->race);
        ASSERT_EQ(1, shipAnimHangarDoorSet(mothership, &door, &doorAt)) << "the sample R1 mothership has a door";
        // The same shift along x that the dock point gets for this race; without it every expected
        // point would be off by that amount.
        doorAt.x += TW_R1_MOTHERSHIP_DOOR_OFFSET_MODIFIER;
    }
    // Reads an axis out of a matrix whose columns are the axes: column 0 is m11, m21, m31.
    static Vector3 column(const Matrix3& m, int c)
    {
        return c == 0 ? Vector3{m.m11, m.m21, m.m31} : c == 1 ? Vector3{m.m12, m.m22, m.m32} : Vector3{m.m13, m.m23, m.m33};
    }
    static void expectNear(const Vector3& want, const Vector3& got, const char* what)
    {
        EXPECT_NEAR(want.x, got.x, 1e-3f) << what;
        EXPECT_NEAR(want.y, got.y, 1e-3f) << what;
        EXPECT_NEAR(want.z, got.z, 1e-3f) << what;
    }
    struct Placement {
        Vector3 point, frame[3], heading, up, right;
    };
    // Asks the mothership code where an object belongs at the door. Nothing is moved, so it can be
    // called at any time to get the expected pose.
    Placement placementOf(const UnivObject* object) const
    {
        Placement p{};
        mothershipDockPointCompute(mothership, object, &p.point, p.frame, &p.heading, &p.up, &p.right);
        return p;
    }
    // Turns an offset given in the door's own axes into world axes. The caller adds the door's
    // position.
    Vector3 doorOffset(float x, float y, float z) const
    {
        const Vector3 local = {x, y, z};
        Vector3 out;
        mat3TransformVec(&out, &door, &local);
        return out;
    }
    Ship* mothership = nullptr;
    Matrix3 door{};
    Vector3 doorAt{};
};

TEST_F(MothershipDoor, EachTypeSitsAtItsOffsetAndAxesAndATypeWithoutAnEntryAtTheDoorItself)
{
    const Ship* interceptor = contents.ships[3];
    const Placement plain = placementOf(interceptor);
    expectNear(doorAt, plain.point, "no entry: the door node itself");
    expectNear(column(door, 0), plain.heading, "heading: column 0");
    expectNear(column(door, 1), plain.up, "up: column 1");
    Vector3 right;
    // Worked out here from the other two axes, which also fixes the sign: up x heading would point
    // the other way.
    vecCross(&right, &plain.heading, &plain.up);
    expectNear(right, plain.right, "right: heading x up");

    // "R1 StandardFrigate 0 0 -200 2 0": offset (b, c, -a), heading column 2, up column 0.
    const Ship* frigate = contents.ships[8];
    ASSERT_EQ(StandardFrigate, frigate->shipType);
    const Placement f = placementOf(frigate);
    // The entry has a = 0, b = 0 and c = -200, so (b, c, -a) becomes (0, -200, 0) in the door's
    // axes.
    expectNear(vecAdd(doorAt, doorOffset(0.0f, -200.0f, 0.0f)), f.point, "the frigate's offset");
    expectNear(column(door, 2), f.heading, "code 2");
    expectNear(column(door, 0), f.up, "code 0");
    // "R1 ResearchShip 0 0 -150 6 4": codes with bit 2 negate their column.
    Ship* research = make(ResearchShip, R1, {0.0f, 8000.0f, 0.0f}, 0);
    const Placement r = placementOf(research);
    // 6 is 4 + 2: bit 2 negates and the low bits pick column 2. In the same way 4 is the negated
    // column 0.
    expectNear(vecScaled(column(door, 2), -1.0f), r.heading, "code 6");
    expectNear(vecScaled(column(door, 0), -1.0f), r.up, "code 4");
    // A derelict comes in at the heavy cruiser's place, along the mothership's own axes.
    const Placement wreck = placementOf(contents.shipwreck);
    // Only the offset follows the door's axes here; the heading and up checked below come from the
    // mothership's rotation.
    expectNear(vecAdd(doorAt, doorOffset(0.0f, -400.0f, 0.0f)), wreck.point, "the heavy cruiser's entry");
    expectNear(column(mothership->rotation, 0), wreck.heading, "the host's column 0");
    expectNear(column(mothership->rotation, 1), wreck.up, "the host's column 1");
    // Axis codes: 3 means column 2 as well.
    expectNear(column(door, 2), mothershipAxisOfFrame(&door, 3), "code 3");
    // 5 is 4 + 1, the negated column 1.
    expectNear(vecScaled(column(door, 1), -1.0f), mothershipAxisOfFrame(&door, 5), "code 5");
}

TEST_F(MothershipDoor, TheDoorUserClosesByAThirdOfTheWayEachTickAndLocksWithinOne)
{
    Ship* frigate = contents.ships[8];
    const Vector3 point = placementOf(frigate).point;
    // A different distance in each axis shows that every axis closes by the same share.
    const Vector3 start = vecAdd(point, {100.0f, -40.0f, 10.0f});
    frigate->position = start;
    EXPECT_EQ(nullptr, mothershipDoorUpdate(mothership)) << "no user: nothing moves";
    mothershipDoorUserSet(mothership, frigate);
    EXPECT_EQ(frigate, mothershipDoorUpdate(mothership));
    // 30 % of (100, -40, 10) is (30, -12, 3), which leaves (70, -28, 7).
    expectNear(vecAdd(point, {70.0f, -28.0f, 7.0f}), frigate->position, "30 % of the rest in each axis");
    EXPECT_EQ(0, frigate->doorLocked);
    const Placement p = placementOf(frigate);
    // The door pose is taken at once, on the first tick. A ship keeps its heading in column 2 of
    // its rotation and its up axis in column 0.
    expectNear(p.heading, column(frigate->rotation, 2), "the door pose: heading");
    expectNear(p.up, column(frigate->rotation, 0), "up");
    // Starts at 1 because the update above already made the first move.
    int ticks = 1;
    while (frigate->doorLocked == 0 && ticks < 100) {
        mothershipDoorUpdate(mothership);
        ++ticks;
    }
    ASSERT_EQ(1, frigate->doorLocked);
    // Compared exactly, since the last step sets the position to the point and does not merely
    // come closer.
    EXPECT_EQ(point.x, frigate->position.x) << "exactly at the point once within 1";
    EXPECT_EQ(point.y, frigate->position.y);
    EXPECT_EQ(point.z, frigate->position.z);
    // After 12 moves x is still 1.38 away, after 13 it is 0.97. The limit holds for each axis by
    // itself: the straight distance after 13 moves is about 1.05.
    EXPECT_EQ(14, ticks) << "100 x 0.7^n is within 1 after 13 moves; the 14th tick snaps";
    // Locked: it stays at the point whatever moves it.
    frigate->position = vecAdd(point, {50.0f, 0.0f, 0.0f});
    mothershipDoorUpdate(mothership);
    // One update brings back all 50, not 30 % of it, because a locked ship is set to the point.
    EXPECT_EQ(point.x, frigate->position.x);
    mothershipDoorReset(mothership);
    EXPECT_EQ(nullptr, mothershipDoorUser(mothership));
    EXPECT_EQ(int32_t(SHIPANIM_DOOR_CLOSED), shipAnimDoorState(mothership));
}

TEST_F(MothershipDoor, AStaleBigReservationIsReleasedAfter960TicksOnlyWithNoPrizeComingIn)
{
    const int32_t big = dockPointIndexFind("Big", univShipStaticsOf(mothership)->dockStaticInfo);
    ASSERT_GE(big, 0);
    auto* status = static_cast<DockStatus*>(mothership->dockStatus);
    auto* data = static_cast<MothershipData*>(static_cast<void*>(mothership->typeData));
    // Runs the mothership's own frame update only, so no order code can reserve or release the
    // point meanwhile.
    const auto ticks = [&](int n) {
        for (int i = 0; i < n; ++i) {
            mothershipFrameUpdate(mothership);
        }
    };
    // A reservation with no ship behind it: no order in the test refers to this dock point.
    status->points[big].users = 1;
    // The 960th update still keeps the reservation; the next one releases it and sets the count
    // back to 0.
    ticks(int(MOTHERSHIP_DOOR_BUSY_TICKS));
    EXPECT_EQ(1, status->points[big].users) << "960 ticks counted";
    EXPECT_EQ(MOTHERSHIP_DOOR_BUSY_TICKS, doorBusyTicksGet(data));
    // The count is kept as two single bytes. 960 is 3 x 256 + 192, so the first byte is 192 and
    // the second is 3.
    EXPECT_EQ(uint8_t(MOTHERSHIP_DOOR_BUSY_TICKS & 0xFF), data->doorBusyTicks[0]) << "low byte first";
    EXPECT_EQ(uint8_t(MOTHERSHIP_DOOR_BUSY_TICKS >> 8), data->doorBusyTicks[1]);
    ticks(1);
    EXPECT_EQ(0, status->points[big].users) << "no order holds it: released";
    EXPECT_EQ(0u, doorBusyTicksGet(data));

    // A ship on its way in with the point reserved keeps it; the count starts again.
    Ship* frigate = contents.ships[8];
    status->points[big].users = 1;
    GroupOrder order{};
    order.type = ORDER_DOCK;
    // The order is a local object, so it has to be taken off the ship again before the test ends.
    // Order type, host and dock point together mark the ship as coming in.
    frigate->order = &order;
    frigate->dockHost = mothership;
    frigate->dockPointIndex = int8_t(big);
    EXPECT_EQ(0, mothershipDoorPointFree(mothership, big));
    // The same 961 updates that released the point above. Now the ship's claim is found, so only
    // the count is cleared.
    ticks(int(MOTHERSHIP_DOOR_BUSY_TICKS) + 1);
    EXPECT_EQ(1, status->points[big].users);
    EXPECT_EQ(0u, doorBusyTicksGet(data));
    frigate->order = nullptr;
    frigate->dockHost = nullptr;
    frigate->dockPointIndex = -1;

    // A prize in the list stops the count.
    hostPrizesOf(mothership)->prizes[0] = contents.shipwreck;
    // Twice the limit: had the count run at all, the point would have been released by now.
    ticks(int(MOTHERSHIP_DOOR_BUSY_TICKS) * 2);
    EXPECT_EQ(1, status->points[big].users);
    EXPECT_EQ(0u, doorBusyTicksGet(data));
    // The prize is removed first, so that the zero below comes from the unreserved point and not
    // from the prize.
    hostPrizesOf(mothership)->prizes[0] = nullptr;
    // A point nobody reserved keeps the count at 0.
    status->points[big].users = 0;
    ticks(5);
    EXPECT_EQ(0u, doorBusyTicksGet(data));
}

} // namespace
