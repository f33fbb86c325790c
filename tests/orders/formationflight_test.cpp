// Formation flight: members steering to their slots, the travel speed set
// by how far they are off, and snapping them onto their slots.
#include <cstring>

#include "orders_fixture.h"
#include "core/tweakfiles.h"
#include "orders/formation.h"

namespace {

// Places small groups of interceptors on or off their slots, calls the flight, attack-flight or
// snap code directly, and checks the order's speed scale and the ships' force, torque, velocity
// and position. pairOff builds the two-ship start, pushed tells whether steering acted on a ship,
// and errorFrame gives the frame on which the miss is measured. The tests share the global
// universe and set its frame themselves, so the loops built on pairOff take their pair out of its
// orders before the next pass.
class FormationFlight : public OrdersTest {
protected:
    // A delta of two interceptors whose member stands off its slot by miss.
    GroupOrder* pairOff(Vector3 miss)
    {
        ShipList pair{interceptor(0), interceptor(1)};
        formationShips(&universe.orders, pair, DELTA_FORMATION);
        GroupOrder* order = interceptor(0)->order;
        // Snapping first puts both ships on their slots, so the offset added below is the whole
        // miss of the pair.
        formationMembersSnap(order);
        Ship* member = order->ships->ship[1];
        member->position.x += miss.x;
        member->position.y += miss.y;
        member->position.z += miss.z;
        // Clearing whatever the set-up left behind means that a force or torque found later comes
        // from the call under test.
        for (Ship* ship : {order->ships->ship[0], member}) {
            ship->velocity = {0.0f, 0.0f, 0.0f};
            ship->force = {0.0f, 0.0f, 0.0f};
            ship->torque = {0.0f, 0.0f, 0.0f};
        }
        return order;
    }
    static bool pushed(const Ship* ship)
    {
        const Vector3 zero = {0.0f, 0.0f, 0.0f};
        // The comparison is by bytes, so a component of -0.0f would count as a push too.
        return std::memcmp(&ship->force, &zero, sizeof zero) != 0 || std::memcmp(&ship->torque, &zero, sizeof zero) != 0;
    }
    // A frame on which the error check runs.
    static uint32_t errorFrame() { return uint32_t(FORMATION_ERROR_CALCULATE_FRAME); }
};

TEST_F(FormationFlight, TheSpeedScaleFollowsTheMeanSquaredMiss)
{
    struct Case {
        Vector3 miss; // squared length over the two ships gives the mean
        float scale;
    };
    // The wider the miss, the slower the group travels: (200 * 200 + 200 * 200) / 2 = 40000 allows
    // 0.7 of top speed, 5000 allows 0.85 and 50 allows all of it. The leader adds no miss but
    // still counts in the divisor.
    const Case cases[] = {
        {{200.0f, 200.0f, 0.0f}, 0.7f}, // mean 40000
        {{100.0f, 0.0f, 0.0f}, 0.85f},  // mean 5000
        {{10.0f, 0.0f, 0.0f}, 1.0f},    // mean 50
    };
    for (const Case& c : cases) {
        GroupOrder* order = pairOff(c.miss);
        universe.frame = errorFrame();
        formationFlightUpdate(order, 0, 0);
        EXPECT_NEAR(c.scale, order->speedScale, 1e-4f) << c.miss.x;
        EXPECT_FLOAT_EQ(c.scale * interceptor(0)->statics->maxvelocity, order->travelSpeed);
        // Off the check's frames the scale stays.
        order->speedScale = 0.5f;
        // The 0.5 set above is none of the table's results, so a recalculation on this frame would
        // show.
        universe.frame = errorFrame() + 1;
        formationFlightUpdate(order, 0, 0);
        EXPECT_EQ(0.5f, order->speedScale);
        ShipList pair{interceptor(0), interceptor(1)};
        // Otherwise the next pairOff would find the pair already in a delta, and formationShips
        // leaves such an order as it is, with the 0.5 still in it.
        cmdRemoveShipsFromOrders(&universe.orders, pair);
    }
    ShipList one{interceptor(2)};
    formationShips(&universe.orders, one, DELTA_FORMATION);
    GroupOrder* single = interceptor(2)->order;
    // A lone ship gets the full scale even on a frame without the error check.
    universe.frame = errorFrame() + 1;
    formationFlightUpdate(single, 0, 0);
    EXPECT_EQ(1.0f, single->speedScale);
}

TEST_F(FormationFlight, MembersOnTheirSlotsRestOrHaltAndFarOnesFly)
{
    struct Case {
        float miss;
        int32_t stationary;
        bool pushed;
    };
    // A miss of 50 is steered out whether or not the formation is stationary, while 5 already
    // counts as arrived.
    const Case cases[] = {
        {5.0f, 0, false}, // arrived while travelling: nothing at all
        {50.0f, 0, true},
        {50.0f, 1, true},
        {2000.0f, 0, true},
    };
    for (const Case& c : cases) {
        GroupOrder* order = pairOff({c.miss, 0.0f, 0.0f});
        universe.frame = errorFrame() + 1;
        Ship* member = order->ships->ship[1];
        // Set beforehand so that the zero expected below shows the update clearing it, even for
        // the arrived member that gets no push.
        member->passiveCheck = 1;
        formationFlightUpdate(order, c.stationary, 0);
        EXPECT_EQ(c.pushed, pushed(member)) << c.miss << " " << c.stationary;
        EXPECT_EQ(0, member->passiveCheck);
        ShipList pair{interceptor(0), interceptor(1)};
        cmdRemoveShipsFromOrders(&universe.orders, pair);
    }
    // A resting member on its slot is halted: a drift inside the still band stops exactly.
    GroupOrder* order = pairOff({5.0f, 0.0f, 0.0f});
    Ship* member = order->ships->ship[1];
    // Has to follow pairOff, which zeroes the velocities. With the stationary argument at 1 the
    // update must bring this drift to exactly zero.
    member->velocity = {0.001f, 0.0f, 0.0f};
    formationFlightUpdate(order, 1, 0);
    EXPECT_EQ(0.0f, member->velocity.x);
}

TEST_F(FormationFlight, SnapPutsEveryMemberOnItsSlot)
{
    ShipList trio{interceptor(0), interceptor(1), interceptor(2)};
    // The trio keeps its order between passes, so the second and third types are taken by the
    // existing order.
    for (int32_t type : {DELTA_FORMATION, WALL_FORMATION, CLAW_FORMATION}) {
        formationShips(&universe.orders, trio, type);
        GroupOrder* order = interceptor(0)->order;
        // A change of type leaves the scale alone, so the 1 expected below can only come from the
        // snap.
        order->speedScale = 0.7f;
        formationMembersSnap(order);
        EXPECT_EQ(1.0f, order->speedScale);
        EXPECT_NEAR(0.0f, formationError(order), 1e-2f) << type;
        EXPECT_EQ(0, std::memcmp(&order->ships->ship[0]->rotation, &order->ships->ship[2]->rotation, sizeof(Matrix3)));
    }
}

TEST_F(FormationFlight, AGuardSphereIsSnappedAroundItsCharge)
{
    ShipList trio{interceptor(0), interceptor(1), interceptor(2)};
    formationShips(&universe.orders, trio, SPHERE_FORMATION);
    GroupOrder* order = interceptor(0)->order;
    Ship* charge = frigate();
    order->flags |= ORDERFLAG_PROTECT;
    order->protectList = selListOfOne(charge);
    // The offsets must be worked out again once the order has a charge, because the snap places
    // the ships from them.
    formationRecompute(order);
    formationMembersSnap(order);
    EXPECT_NE(0.0f, order->ships->ship[0]->formationOffset.z) << "the leader has a pole of its own";
    // Index 0 is included, since the centre is the charge and not the leader: a charge at x 500
    // and an offset of 100 put a ship at 600.
    for (int32_t i = 0; i < order->ships->numShips; ++i) {
        const Ship* ship = order->ships->ship[i];
        EXPECT_FLOAT_EQ(charge->position.x + ship->formationOffset.x, ship->position.x) << i;
        EXPECT_FLOAT_EQ(charge->position.y + ship->formationOffset.y, ship->position.y) << i;
        EXPECT_FLOAT_EQ(charge->position.z + ship->formationOffset.z, ship->position.z) << i;
    }
}

TEST_F(FormationFlight, AWingmanFliesDiagonallyBehindItsLeader)
{
    Ship* leader = interceptor(0);
    Ship* wingman = interceptor(1);
    const float reach = DELTA_FORMATION_PADDING_SCALE * 2.0f * leader->statics->collision.collspheresize;
    const Matrix3& m = leader->rotation;
    // The place lies reach along the second column of the leader's rotation and reach backwards
    // along the third. With an identity rotation that is leader + (0, reach, -reach), about 1.41
    // times reach away.
    const Vector3 slot = {leader->position.x + reach * (m.m12 - m.m13), leader->position.y + reach * (m.m22 - m.m23),
                          leader->position.z + reach * (m.m32 - m.m33)};
    wingman->position = slot;
    wingman->force = {0.0f, 0.0f, 0.0f};
    wingman->torque = {0.0f, 0.0f, 0.0f};
    formationAttackFly(wingman, leader, 0);
    EXPECT_FALSE(pushed(wingman)) << "on its place it is left alone";
    for (int32_t align : {0, 1}) {
        wingman->position = {slot.x + 1000.0f, slot.y, slot.z};
        // Without clearing, the push from the pass with align 0 would satisfy the check for align
        // 1.
        wingman->force = {0.0f, 0.0f, 0.0f};
        wingman->torque = {0.0f, 0.0f, 0.0f};
        formationAttackFly(wingman, leader, align);
        EXPECT_TRUE(pushed(wingman)) << align;
    }
}

} // namespace
