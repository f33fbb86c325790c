// Guarding: the station distances and what a guard does on and off station,
// the resource controller's station behind its charge, dock hosts, groups of
// charges, the guard-loop marks, and when a hit on a charge turns the guards.
#include <cmath>
#include <string>
#include <vector>

#include "../support/tweak_kept.h"
#include "orders/cmdentry.h"
#include "orders/formation.h"
#include "orders/protect.h"
#include "orders/tactics.h"
#include "orders_fixture.h"
#include "universe/aitrack.h"
#include "universe/univnew.h"

namespace {

// Places a guard and its charge by hand, runs one follow step and reads the force it leaves on the
// guard, so distances and thresholds can be tested to the unit. Further tests give real guard
// orders and check the loop marks. The guard is an interceptor and the charge a frigate, both at
// rest at the origin when a test begins. Ship types, dock hosts and statics changed by a test are
// put back by that test.
class Guarding : public OrdersTest {
protected:
    TweakTableKept keptCommand{cmdTweakTable};
    Ship* guard = nullptr;
    Ship* charge = nullptr;
    void SetUp() override
    {
        OrdersTest::SetUp();
        guard = interceptor(0);
        charge = frigate();
        for (Ship* s : {guard, charge}) {
            rest(s, {0.0f, 0.0f, 0.0f});
        }
    }
    // Clears force and torque too, so the next reading holds the push of a single step. It also
    // wipes the velocity, so a test that wants a moving ship must set the speed after this call.
    // Orientation and flags stay as they were.
    static void rest(Ship* ship, Vector3 position)
    {
        ship->position = position;
        ship->velocity = {0.0f, 0.0f, 0.0f};
        ship->rotationSpeed = {0.0f, 0.0f, 0.0f};
        ship->force = {0.0f, 0.0f, 0.0f};
        ship->torque = {0.0f, 0.0f, 0.0f};
    }
    static float size(const Ship* ship) { return ship->statics->collision.collspheresize; }
    // The guard's own size counts once by itself and again if it is the larger of the two.
    float limit() const { return size(guard) + PROTECT_GET_THIS_CLOSE_STRIKE + std::max(size(guard), size(charge)); }
    // The force of one step, as seen along the direction.
    float pushAlong(Vector3 direction) const { return vecDot(&guard->force, &direction); }
};

TEST_F(Guarding, AGuardFliesBackFromItsStationDistanceAndInsideMatchesAMovingCharge)
{
    struct Case {
        const char* what;
        float offset;      // of the guard from the charge, along x
        float chargeSpeed; // along y
        bool marked;
        float towards; // sign of the force along -x (back to the charge)
        float along;   // sign of the force along +y (the charge's velocity)
    };
    const float l = limit();
    // The limit itself is already outside: at l the guard flies back, at l - 1 it does not. For
    // the charge's speed the bound is inclusive the other way: 20 is matched and 19.9 is not. The
    // last row repeats the moving charge with the guard marked, and the mark wins.
    const Case cases[] = {
        {"at the station distance it flies back", l, 0.0f, false, 1.0f, 0.0f},
        {"just inside by a still charge it halts", l - 1.0f, 0.0f, false, 0.0f, 0.0f},
        {"just inside by a moving charge it matches it", l - 1.0f, 300.0f, false, 0.0f, 1.0f},
        {"a velocity of exactly 20 is moving", l - 1.0f, 20.0f, false, 0.0f, 1.0f},
        {"just below 20 is still", l - 1.0f, 19.9f, false, 0.0f, 0.0f},
        {"a guard caught in a loop halts", l - 1.0f, 300.0f, true, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        rest(guard, {c.offset, 0.0f, 0.0f});
        rest(charge, {0.0f, 0.0f, 0.0f});
        charge->velocity = {0.0f, c.chargeSpeed, 0.0f};
        // The flag outlives a step, so it is set or cleared for each case.
        guard->flags3 = c.marked ? guard->flags3 | SHIP3_GuardLoop : guard->flags3 & ~SHIP3_GuardLoop;
        cmdProtectFollowShip(guard, charge, 0);
        const float back = pushAlong({-1.0f, 0.0f, 0.0f});
        const float side = pushAlong({0.0f, 1.0f, 0.0f});
        // Only the sign of the expected columns matters. A push of up to 1 counts as none, which
        // leaves room for rounding.
        EXPECT_EQ(c.towards > 0.0f, back > 1.0f) << c.what << " " << back;
        EXPECT_EQ(c.along > 0.0f, side > 1.0f) << c.what << " " << side;
    }
    // Spells the constant out as 2000, so a changed default shows up here although limit() would
    // follow it.
    EXPECT_FLOAT_EQ(size(guard) + 2000.0f + std::max(size(guard), size(charge)), l);
}

TEST_F(Guarding, AResourceControllerKeepsStationBehindItsChargeAndADockHostWaitsNear)
{
    const int32_t saved = guard->shipType;
    // Only the type changes. size() reads the statics pointer, which still belongs to the
    // interceptor, so limit() stays the same.
    guard->shipType = ResourceController;
    const Vector3 heading = {1.0f, 0.0f, 0.0f};
    const Vector3 up = {0.0f, 0.0f, 1.0f};
    // Heading along +x puts the station behind the charge on the negative x axis, where the guard
    // is placed next.
    aitrackSetOrientation(charge, &heading, &up);
    const float behind = limit() * RESCONTROLLER_FOLLOW_BEHIND;
    rest(guard, {-behind, 0.0f, 0.0f});
    cmdProtectFollowShip(guard, charge, 0);
    EXPECT_LT(std::fabs(pushAlong({1.0f, 0.0f, 0.0f})), 1.0f) << "on its station behind the charge";
    rest(guard, {0.0f, 0.0f, 0.0f});
    cmdProtectFollowShip(guard, charge, 0);
    EXPECT_LT(pushAlong({1.0f, 0.0f, 0.0f}), -1.0f) << "beside the charge it drops back";
    // The dock host part needs the ordinary guard again.
    guard->shipType = saved;

    // A charge docking with its guard: the guard stops within 3000, far outside its distance.
    charge->dockHost = guard;
    // 2900 on each axis is about 5023 in a straight line, yet the guard stops: the 3000 holds for
    // each axis separately. 3100 on x alone is already too far.
    rest(guard, {2900.0f, 2900.0f, -2900.0f});
    cmdProtectFollowShip(guard, charge, 0);
    EXPECT_FLOAT_EQ(0.0f, vecLength(&guard->force));
    rest(guard, {3100.0f, 0.0f, 0.0f});
    cmdProtectFollowShip(guard, charge, 0);
    EXPECT_GT(vecLength(&guard->force), 1.0f);
    charge->dockHost = nullptr;
}

TEST_F(Guarding, AGroupGuardHoldsTheBoxCentreAndTheMeanVelocity)
{
    Ship* other = enemy(0);
    rest(charge, {-1000.0f, 0.0f, 0.0f});
    rest(other, {3000.0f, 0.0f, 0.0f});
    // The centre lies at (-1000 + 3000) / 2 = 1000 on x, and the mean velocity is (100 + 300) / 2
    // = 200 along y. Both speeds are set after rest, which would clear them.
    charge->velocity = {0.0f, 100.0f, 0.0f};
    other->velocity = {0.0f, 300.0f, 0.0f};
    ShipList charges({charge, other});
    // Unlike limit(), the reach to a group has no term for the size of the charges.
    const float reach = size(guard) + PROTECT_GET_THIS_CLOSE_STRIKE;
    rest(guard, {1000.0f + reach - 1.0f, 0.0f, 0.0f});
    cmdProtectFollowGroup(guard, charges, 0);
    EXPECT_GT(pushAlong({0.0f, 1.0f, 0.0f}), 1.0f) << "within reach of the centre (1000, 0, 0): the mean velocity";
    rest(guard, {1000.0f + reach, 0.0f, 0.0f});
    cmdProtectFollowGroup(guard, charges, 0);
    EXPECT_GT(pushAlong({-1.0f, 0.0f, 0.0f}), 1.0f) << "at reach: back to the centre";

    // A guard that can take ships in stops once any charge chose it as host.
    ShipStatics* statics = univShipStatics(LightInterceptor, R1);
    const uint8_t receives = statics->canReceiveSomething;
    // Every R1 interceptor shares this entry, so it is restored at the end of the test.
    statics->canReceiveSomething = 1;
    other->dockHost = guard;
    // So far out that the guard would otherwise fly back; a force of zero shows that the dock host
    // check overrides the distance. One of the two charges is enough.
    rest(guard, {90000.0f, 0.0f, 0.0f});
    cmdProtectFollowGroup(guard, charges, 0);
    EXPECT_FLOAT_EQ(0.0f, vecLength(&guard->force));
    other->dockHost = nullptr;
    statics->canReceiveSomething = receives;
}

TEST_F(Guarding, OnlyTheOrderThatClosesALoopIsMarkedAndLongChainsAreNotFound)
{
    ShipList a({interceptor(0)});
    ShipList b({interceptor(1)});
    GroupOrder* aGuardsB = cmdProtectShips(&universe.orders, a, b);
    EXPECT_EQ(0u, interceptor(0)->flags3 & SHIP3_GuardLoop);
    // The first order found nobody guarding in return, so its ship stays unmarked. Only when this
    // one is given does the chain lead back to its own guard.
    GroupOrder* bGuardsA = cmdProtectShips(&universe.orders, b, a);
    EXPECT_EQ(SHIP3_GuardLoop, interceptor(1)->flags3 & SHIP3_GuardLoop) << "its order closed the loop";
    EXPECT_EQ(0u, interceptor(0)->flags3 & SHIP3_GuardLoop);
    cmdOrderRemove(aGuardsB);
    cmdOrderRemove(bGuardsA);

    // A chain of guards: ship i guards ship i + 1, and the last guards the first.
    std::vector<Ship*> ring;
    for (int i = 0; i < 14; ++i) {
        ring.push_back(univNewShipLinked(LightInterceptor, R1, &interceptor(0)->position, 0, 2));
    }
    // The lengths stand on either side of the search limit: a loop of 11 orders is still found,
    // one of 12 is not, and its last ship stays unmarked.
    for (size_t length : {size_t(11), size_t(12)}) {
        // Up to here the chain is open; the order given after this loop closes it, so the mark is
        // looked for on the last ship.
        for (size_t i = 0; i + 1 < length; ++i) {
            ShipList guards({ring[i]});
            ShipList charges({ring[i + 1]});
            cmdProtectShips(&universe.orders, guards, charges);
        }
        ShipList last({ring[length - 1]});
        ShipList first({ring[0]});
        cmdProtectShips(&universe.orders, last, first);
        EXPECT_EQ(length == 11 ? SHIP3_GuardLoop : 0u, ring[length - 1]->flags3 & SHIP3_GuardLoop)
            << "a loop of " << length << " orders";
        // The second round uses the same ships, so marks and orders left from the first would
        // spoil it.
        for (size_t i = 0; i < length; ++i) {
            ring[i]->flags3 &= ~SHIP3_GuardLoop;
            if (ring[i]->order != nullptr) {
                cmdOrderRemove(ring[i]->order);
            }
        }
    }
}

// Adds a real guard order: two interceptors guarding the two collectors. Each test sets
// attackerThisTick on a charge, calls cmdProtectRetaliate and looks at what became of the order.
class Retaliating : public Guarding {
protected:
    GroupOrder* guarding = nullptr;
    void SetUp() override
    {
        Guarding::SetUp();
        ShipList guards({interceptor(0), interceptor(1)});
        ShipList charges({ship(1), ship(2)}); // the collectors
        // Both lists are freed when SetUp returns while the order lives on, so it must hold copies
        // of its own; the tests later compare those.
        guarding = cmdProtectShips(&universe.orders, guards, charges);
        ASSERT_NE(nullptr, guarding);
    }
    void TearDown() override
    {
        // A test may leave an attacker set on a charge, so all ships are cleared before the
        // universe is taken down.
        for (Ship* s : contents.ships) {
            s->attackerThisTick = nullptr;
        }
        Guarding::TearDown();
    }
};

TEST_F(Retaliating, AnEnemyHitTurnsTheGuardsAndOtherHitsDoNothing)
{
    struct Case {
        const char* what;
        int charge; // index among the charges that is hit
        Ship* attacker;
        uint32_t protectState;
        uint16_t type;
        bool sphere;
        bool turns;
    };
    // A hit turns the guards only if it comes from the other side, the order was not made by
    // docking and it is not halting. In a sphere the first charge is left out, but the second
    // still counts.
    const Case cases[] = {
        {"an enemy hit", 0, enemy(0), 0, ORDER_NONE, false, true},
        {"an enemy hit while moving", 1, enemy(0), 0, ORDER_MOVE, false, true},
        {"a hit by the guards' own side", 0, interceptor(3), 0, ORDER_NONE, false, false},
        {"a guard order made by docking", 0, enemy(0), 1, ORDER_NONE, false, false},
        {"a halting guard order", 0, enemy(0), 0, ORDER_HALT, false, false},
        {"a sphere's first charge", 0, enemy(0), 0, ORDER_NONE, true, false},
        {"a sphere's second charge", 1, enemy(0), 0, ORDER_NONE, true, true},
    };
    for (const Case& c : cases) {
        // The order's fields are written directly, and all of them for each case, so nothing
        // carries over from the case before.
        guarding->type = c.type;
        guarding->protectState = c.protectState;
        guarding->flags = uint16_t(ORDERFLAG_PROTECT | (c.sphere ? ORDERFLAG_FORMATION : 0));
        guarding->formationType = c.sphere ? SPHERE_FORMATION : DELTA_FORMATION;
        guarding->protectList->ship[c.charge]->attackerThisTick = c.attacker;
        cmdProtectRetaliate(&universe.orders);
        // Cleared at once, so the next case has just one charge under attack.
        guarding->protectList->ship[c.charge]->attackerThisTick = nullptr;
        EXPECT_EQ(c.turns ? uint16_t(ORDER_ATTACK) : c.type, guarding->type) << c.what;
        EXPECT_NE(0, guarding->flags & ORDERFLAG_PROTECT) << c.what << ": still guarding";
        if (c.turns) {
            EXPECT_EQ(std::vector<Ship*>{enemy(0)}, entriesOf(guarding->targets)) << c.what;
            EXPECT_EQ((std::vector<Ship*>{ship(1), ship(2)}), entriesOf(guarding->protectList)) << c.what;
            // Later cases use the same order, so it is made a plain guard again by hand. The
            // target list is released and its pointer cleared, or the order would keep pointing at
            // freed memory.
            cmdProtectOrderChange(guarding, guarding->protectList);
            guarding->type = ORDER_NONE;
            memRelease(guarding->targets);
            guarding->targets = nullptr;
        }
    }
}

TEST_F(Retaliating, FieldShipsNeverTurnAndAMixedGuardSplits)
{
    const int32_t saved = interceptor(1)->shipType;
    // One of the two guards becomes a field ship, so a single order now holds a ship that may turn
    // and one that may not.
    interceptor(1)->shipType = CloakGenerator;
    ship(1)->attackerThisTick = enemy(0);
    cmdProtectRetaliate(&universe.orders);
    EXPECT_EQ(std::vector<Ship*>{interceptor(1)}, entriesOf(guarding->ships)) << "the field ship stays on guard";
    EXPECT_EQ(ORDER_NONE, guarding->type);
    // The fighter has moved to an order of its own, while the field ship keeps the old one. Both
    // orders still guard both collectors.
    GroupOrder* fighting = interceptor(0)->order;
    // Fatal, because without a split the checks below would look at the old order.
    ASSERT_NE(guarding, fighting);
    EXPECT_EQ(ORDER_ATTACK, fighting->type);
    EXPECT_NE(0, fighting->flags & ORDERFLAG_PROTECT);
    EXPECT_EQ((std::vector<Ship*>{ship(1), ship(2)}), entriesOf(fighting->protectList));

    // Guards that are all field ships never retaliate.
    cmdOrderRemove(fighting);
    ship(1)->attackerThisTick = enemy(0);
    cmdProtectRetaliate(&universe.orders);
    EXPECT_EQ(ORDER_NONE, guarding->type);
    interceptor(1)->shipType = saved;
}

} // namespace
