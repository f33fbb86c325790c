// One tick of the order list for orders without formation: which orders are
// deleted, which rest as ORDER_NONE, which wait because a ship is locked, how
// moves, halts, attacks, guards, docks, collects and parades end.
#include <cmath>
#include <utility>

#include "audio/speech.h"
#include "cmdexec_fixture.h"
#include "orders/cmdentry.h"
#include "orders/parade.h"

namespace {

// Each row makes a fresh order for the same interceptor and runs one tick. A resting or halted
// order with no flags goes away and leaves the ship without an order, while a flag worth keeping
// holds the order in the list.
TEST_F(OrderExecution, RestingOrdersAreDeletedOnlyWhenTheyCarryNothing)
{
    struct Case {
        uint16_t type;
        uint16_t flags;
        bool kept;
    };
    const Case cases[] = {
        {ORDER_NONE, 0, false},
        {ORDER_NONE, ORDERFLAG_FORMATION, true},
        {ORDER_HALT, 0, false},
        {ORDER_HALT, ORDERFLAG_PROTECT, true},
    };
    for (const Case& c : cases) {
        GroupOrder* made = order({interceptor(0)}, c.type, c.flags);
        tick();
        EXPECT_EQ(c.kept, inList(made)) << c.type << " " << c.flags;
        if (c.kept) {
            // A halt that guards is kept as ORDER_NONE, not as a halt, so both kept rows end with
            // the same type and differ just in their flags.
            EXPECT_EQ(ORDER_NONE, made->type) << c.type << " " << c.flags;
            EXPECT_EQ(c.flags, made->flags);
            cmdOrderRemove(made);
        } else {
            // Here the order has been deleted, so the check reads the ship and must not look into
            // made.
            EXPECT_EQ(nullptr, interceptor(0)->order);
        }
    }
}

// One disabled ship holds up the whole order, including the ship that could go on. Once the flag
// is cleared, the next tick deletes this empty order as it would have done at first.
TEST_F(OrderExecution, AnOrderWithALockedShipWaitsAndKeepsItsState)
{
    GroupOrder* made = order({interceptor(0), interceptor(1)}, ORDER_NONE, 0);
    interceptor(1)->flags |= SOF_Disabled;
    // Set to 1 beforehand, so that reading 0 after the tick shows that a waiting order still
    // clears it.
    interceptor(0)->stabiliseAllowed = 1;
    tick();
    EXPECT_TRUE(inList(made));
    EXPECT_EQ(0, interceptor(0)->stabiliseAllowed);
    // The cast comes before the complement, so the mask is a 32-bit unsigned value that clears
    // this one bit and leaves the rest.
    interceptor(1)->flags &= ~uint32_t(SOF_Disabled);
    tick();
    EXPECT_FALSE(inList(made));
}

// The same arrival is run with one passive target and with an empty list. The passive attack step
// is called once in both, and what it leaves in the list decides between a resting order and no
// order.
TEST_F(OrderExecution, AMoveRestsOnArrivalWhileItsPassiveTargetsLastElseItIsDeleted)
{
    for (bool targetsLeft : {true, false}) {
        Ship* mover = interceptor(0);
        GroupOrder* made = order({mover}, ORDER_MOVE, ORDERFLAG_PASSIVEATTACK);
        made->targets = targetsLeft ? listOf({enemy(0)}) : listOf({});
        // Within the mover's retaliation zone, so that the passive attack lasts.
        enemy(0)->position = {mover->position.x + 500.0f, mover->position.y, mover->position.z};
        made->heading = {1.0f, 0.0f, 0.0f};
        // The ship already stands on its own destination, so it arrives within the first tick and
        // needs no flight.
        mover->ownDestination = mover->position;
        mover->moveArrived = 0;
        tick();
        EXPECT_EQ(1, mover->moveArrived);
        EXPECT_EQ(1u, callLogCountOf("cmdPassiveAttackStep"));
        // An assertion that ends the test is needed here, because the lines below read the order,
        // which would be gone if this check failed.
        ASSERT_EQ(targetsLeft, inList(made));
        if (targetsLeft) {
            EXPECT_EQ(ORDER_NONE, made->type);
            EXPECT_EQ(ORDERFLAG_PASSIVEATTACK, made->flags);
            EXPECT_EQ(std::vector<Ship*>{enemy(0)}, entriesOf(made->targets));
            cmdOrderRemove(made);
        }
    }
}

// A heading along z has no part in the x-y plane to turn towards. The test checks that such an
// arrival leaves the rotation matrix as it was, with no not-a-number in it.
TEST_F(OrderExecution, AShipArrivingFromAStraightUpMoveHaltsWithoutTurning)
{
    Ship* mover = interceptor(0);
    GroupOrder* made = order({mover}, ORDER_MOVE, 0);
    made->heading = {0.0f, 0.0f, 1.0f};
    mover->ownDestination = mover->position;
    mover->moveArrived = 0;
    const Matrix3 before = mover->rotation;
    // The counter hides the fixture's tick() inside the loop, so the order list is stepped
    // directly. The loop ends as soon as the order is deleted, or after four rounds if it is not.
    for (int tick = 0; tick < 4 && inList(made); ++tick) {
        cmdOrdersExecute(&universe.orders);
    }
    EXPECT_FALSE(inList(made));
    // The nine elements are read as one run of floats starting at m11, which relies on Matrix3
    // holding them next to each other.
    const float* m = &mover->rotation.m11;
    for (int i = 0; i < 9; ++i) {
        EXPECT_FALSE(std::isnan(m[i]));
        // The comparison is exact: even a turn by a rounding error would fail it.
        EXPECT_EQ((&before.m11)[i], m[i]);
    }
}

// Each row lists the movers of one order and the announcements expected on arrival, in the order
// they are requested. With probeA and probeB together just the one earlier in the order speaks. An
// enemy probe in front is skipped and doesn't use up that place, so in {enemyProbe, probeA} it is
// probeA that is heard.
TEST_F(OrderExecution, TheArrivalOfAMoveIsAnnouncedForTheLocalMothershipAndTheFirstLocalProbe)
{
    constexpr uint32_t mothershipArrived = 0x84000899;
    constexpr uint32_t probeArrived = 0x0200088E;
    Ship* probeA = newShip(Probe, {-5000.0f, -300.0f, 0.0f});
    Ship* probeB = newShip(Probe, {-5000.0f, -600.0f, 0.0f});
    Ship* enemyProbe = newShip(Probe, {5000.0f, -300.0f, 0.0f}, 1);
    using Heard = std::pair<Ship*, uint32_t>;
    struct Case {
        std::vector<Ship*> movers;
        std::vector<Heard> heard;
    };
    const Case cases[] = {
        {{ship(0)}, {{ship(0), mothershipArrived}}},
        {{interceptor(0)}, {}},
        {{ship(9)}, {}},
        {{interceptor(0), ship(0), probeA, probeB}, {{ship(0), mothershipArrived}, {probeA, probeArrived}}},
        {{probeB, interceptor(0), probeA}, {{probeB, probeArrived}}},
        {{enemyProbe, probeA}, {{probeA, probeArrived}}},
        {{enemyProbe}, {}},
    };
    for (const Case& c : cases) {
        // Room for eight ships is enough for every row, the longest of which has four. Nothing
        // checks the count while the list is filled.
        ShipList ships(8);
        for (Ship* mover : c.movers) {
            ships.list->ship[ships.list->numShips++] = mover;
            mover->ownDestination = mover->position;
            mover->moveArrived = 0;
        }
        GroupOrder* made = cmdOrderNew(&universe.orders, ships, ORDER_MOVE, 0);
        cmdShipsOrderSet(made, 1);
        // As in the test before, a straight up heading asks for no turn, so the ships can halt and
        // the order can end within the eight rounds.
        made->heading = {0.0f, 0.0f, 1.0f};
        // Cleared after the order is set up, so that the requests counted below come from the
        // ticks alone.
        speechRequestsClear();
        for (int tick = 0; tick < 8 && inList(made); ++tick) {
            // The loop counter has the name of the fixture's method, so the call needs this-> to
            // reach it.
            this->tick();
        }
        EXPECT_FALSE(inList(made));
        std::vector<Heard> heard;
        for (size_t i = 0; i < speechRequestCount(); ++i) {
            const SpeechRequestRecord* request = speechRequestGet(i);
            heard.emplace_back(request->ship, request->event);
            EXPECT_EQ(0, request->playerIndex);
        }
        EXPECT_EQ(c.heard, heard) << c.movers.size() << " ships, the first " << c.movers[0]->shipType
                                  << " of player " << c.movers[0]->owner->index;
    }
}

// The ship is 200 units short of its destination, which is outside the normal arrival cube but
// inside the wider one. With the time at 10, a dodge time of 10 no longer counts and 12 still
// does; a set dodging flag counts whatever the dodge time.
TEST_F(OrderExecution, ADodgingShipArrivesInTheWiderCube)
{
    struct Case {
        int32_t dodging;
        float dodgeTime;
        bool arrived;
    };
    universe.time = 10.0f;
    const Case cases[] = {{0, 0.0f, false}, {0, 10.0f, false}, {1, 0.0f, true}, {0, 12.0f, true}};
    for (const Case& c : cases) {
        Ship* mover = interceptor(0);
        GroupOrder* made = order({mover}, ORDER_MOVE, 0);
        mover->moveArrived = 0;
        mover->ownDestination = {mover->position.x + 200.0f, mover->position.y, mover->position.z};
        mover->dodging = c.dodging;
        mover->dodgeTime = c.dodgeTime;
        // The step is called directly, not through a tick, so the order is still there after an
        // arrival and can be removed below for each row.
        cmdMoveStepShips(made, 0);
        EXPECT_EQ(c.arrived ? 1 : 0, mover->moveArrived) << c.dodging << " " << c.dodgeTime;
        cmdOrderRemove(made);
    }
}

// With a start frame f the done frame is f + 1. The build still waits when the test has set the
// frame to f + 1, and is finished when it is f + 2, so reaching the done frame is not enough.
TEST_F(OrderExecution, ATimedBuildCreatesItsShipOnceTheFramePassesItsDoneFrame)
{
    // A build order carries no ships of its own: the list has room for one but stays empty, and
    // the building ship is named in the builder field.
    ShipList none(1);
    GroupOrder* build = cmdOrderNew(&universe.orders, none, ORDER_BUILD, 0);
    build->buildType = LightInterceptor;
    build->buildRace = R1;
    build->buildPlayer = 0;
    build->builder = ship(0);
    build->buildDoneFrame = int32_t(universe.frame) + 1;
    universe.frame += 1;
    tick();
    EXPECT_TRUE(inList(build));
    EXPECT_EQ(0u, callLogCountOf("dockShipPutInside")) << "built too early";
    universe.frame += 1;
    tick();
    EXPECT_FALSE(inList(build));
    EXPECT_EQ(1u, callLogCountOf("dockShipPutInside")) << "the built ship goes into its builder";
}

// Three guards with one or two charges each follow a ship, which gives three calls. One guard with
// two charges follows them as a group, in one call. With no charges there is nothing to follow,
// yet the order stays because it still carries the guard flag.
TEST_F(OrderExecution, GuardsFollowTheirChargesByTheirNumbers)
{
    struct Case {
        int guards;
        int charges;
        size_t followShip;
        size_t followGroup;
    };
    const Case cases[] = {{3, 1, 3, 0}, {1, 2, 0, 1}, {3, 2, 3, 0}, {2, 0, 0, 0}};
    for (const Case& c : cases) {
        ShipList guards(8);
        for (int i = 0; i < c.guards; ++i) {
            guards.list->ship[guards.list->numShips++] = interceptor(i);
        }
        GroupOrder* made = cmdOrderNew(&universe.orders, guards, ORDER_NONE, ORDERFLAG_PROTECT);
        cmdShipsOrderSet(made, 1);
        made->protectList = selListAlloc(4);
        for (int i = 0; i < c.charges; ++i) {
            made->protectList->ship[made->protectList->numShips++] = ship(1 + i);
        }
        tick();
        EXPECT_EQ(c.followShip, callLogCountOf("cmdProtectFollowShip")) << c.guards << " guards, " << c.charges;
        EXPECT_EQ(c.followGroup, callLogCountOf("cmdProtectFollowGroup")) << c.guards << " guards, " << c.charges;
        EXPECT_TRUE(inList(made));
        cmdOrderRemove(made);
    }
}

// The spin is stopped when the statics don't let the ship turn to retaliate. The motion is stopped
// in that case too, and also when the ship may turn but its tactics are Neutral. An Evasive ship
// that may turn keeps both.
TEST_F(OrderExecution, PassiveFireAtRestHaltsTheFirstShipByItsStaticsAndTactics)
{
    struct Case {
        uint8_t rotateToRetaliate;
        int32_t tactics;
        bool spinStopped;
        bool motionStopped;
    };
    auto* statics = univShipStatics(LightInterceptor, R1);
    // The statics are shared by the ships of this type and race, so the value is put back after
    // the last row; otherwise later tests would run with a changed interceptor.
    const uint8_t savedRotate = statics->rotateToRetaliate;
    const Case cases[] = {
        {0, Evasive, true, true}, {1, Neutral, false, true}, {1, Evasive, false, false}};
    for (const Case& c : cases) {
        statics->rotateToRetaliate = c.rotateToRetaliate;
        Ship* first = interceptor(0);
        first->tactics = c.tactics;
        // These speeds are so small that a halt brings them to exactly zero within the one tick,
        // which is what the checks below compare with.
        first->velocity = {0.01f, 0.0f, 0.0f};
        first->rotationSpeed = {0.0f, 0.0f, 0.0001f};
        GroupOrder* made = order({first, interceptor(1)}, ORDER_NONE, ORDERFLAG_PASSIVEATTACK);
        made->targets = listOf({enemy(0)});
        tick();
        EXPECT_EQ(c.spinStopped, first->rotationSpeed.z == 0.0f) << int(c.rotateToRetaliate) << c.tactics;
        EXPECT_EQ(c.motionStopped, first->velocity.x == 0.0f) << int(c.rotateToRetaliate) << c.tactics;
        cmdOrderRemove(made);
    }
    statics->rotateToRetaliate = savedRotate;
}

// Both rows start with an empty target list. Two interceptors end with the fly-on flag, but a
// single frigate among the ships is enough to end without it. The target list is then null, not
// merely empty.
TEST_F(OrderExecution, AnAttackWhoseTargetsAreGoneRestsAndKeepsTheFlyOnOfStrikeCraftOnly)
{
    struct Case {
        std::vector<Ship*> ships;
        uint16_t flagsAfter;
    };
    const Case cases[] = {
        {{interceptor(0), interceptor(1)}, ORDERFLAG_FLYON},
        {{interceptor(0), frigate()}, 0},
    };
    for (const Case& c : cases) {
        ShipList ships(8);
        for (Ship* s : c.ships) {
            ships.list->ship[ships.list->numShips++] = s;
        }
        GroupOrder* made = cmdOrderNew(&universe.orders, ships, ORDER_ATTACK, 0);
        cmdShipsOrderSet(made, 1);
        made->targets = listOf({});
        // The type is watched for at most 200 ticks, so an attack that doesn't end shows up in the
        // checks below and not as an endless loop.
        for (int tick = 0; tick < 200 && made->type == ORDER_ATTACK; ++tick) {
            this->tick();
        }
        ASSERT_TRUE(inList(made));
        EXPECT_EQ(ORDER_NONE, made->type);
        EXPECT_EQ(c.flagsAfter, made->flags);
        EXPECT_EQ(nullptr, made->targets);
        cmdOrderRemove(made);
    }
}

// A frigate attacking while it moves to its own destination; its target is
// 10000 units away.
class AttackMove : public OrderExecution {
protected:
    // The list passed in is handed to the order, and the callers keep no pointer to it. The start
    // and the destination of the move are set on the ship itself, from where the order later takes
    // its own destination.
    GroupOrder* attackMove(SelectionList* targets)
    {
        GroupOrder* made = order({frigate()}, ORDER_ATTACK, ORDERFLAG_MOVEATTACK);
        made->targets = targets;
        frigate()->moveStart = frigate()->position;
        frigate()->ownDestination = destination;
        return made;
    }
    const Vector3 destination = {-5000.0f, 8000.0f, 0.0f};
};

// Frames 22 and 54 are both 22 past a multiple of 32 and allow the change, while 23 and 0 do not.
// On such a frame a target 10000 away turns the attack into a move for a limit of 4000 and for
// 10000 itself, but not for 12000.
TEST_F(AttackMove, TurnsIntoAPlainMoveOnTheCheckFrameWhenItsTargetsAreFar)
{
    struct Case {
        uint32_t frame;
        float distance;
        uint16_t type;
    };
    const Case cases[] = {
        {22, 4000.0f, ORDER_MOVE},    {54, 4000.0f, ORDER_MOVE},   {23, 4000.0f, ORDER_ATTACK},
        {22, 10000.0f, ORDER_MOVE},   {22, 12000.0f, ORDER_ATTACK}, {0, 4000.0f, ORDER_ATTACK},
    };
    for (const Case& c : cases) {
        // The setting holds a squared distance: a limit of 4000 is stored as 16,000,000 and is met
        // by a target whose squared distance is 100,000,000.
        movingAttackTurnsIntoMoveCommandDistance = c.distance * c.distance;
        universe.frame = c.frame;
        GroupOrder* made = attackMove(listOf({enemy(0)}));
        tick();
        ASSERT_TRUE(inList(made));
        EXPECT_EQ(c.type, made->type) << c.frame << " " << c.distance;
        if (c.type == ORDER_MOVE) {
            EXPECT_EQ(0, made->flags & ORDERFLAG_MOVEATTACK);
            EXPECT_EQ(0u, frigate()->flags2 & SHIP2_AttackMoveEnded) << "used up by the change";
            // The order was made without a destination, so this value must have come from the
            // frigate's own destination.
            EXPECT_EQ(destination.y, made->destination.y);
            EXPECT_EQ(nullptr, made->targets);
        }
        cmdOrderRemove(made);
    }
}

TEST_F(AttackMove, GoesOnMovingAtOnceWhenItsTargetsAreGone)
{
    // Frame 3 is not one on which the distance is looked at, so the change can come just from the
    // empty target list.
    universe.frame = 3;
    GroupOrder* made = attackMove(listOf({}));
    tick();
    ASSERT_TRUE(inList(made));
    EXPECT_EQ(ORDER_MOVE, made->type);
    EXPECT_EQ(destination.x, made->destination.x);
}

// The same two targets are given in both orders, so a search that kept the first or the last one
// would fail in one of the passes.
TEST_F(OrderExecution, TheNearestTargetDistanceIsTheSmallestWhicheverComesFirst)
{
    Ship* first = interceptor(0);
    Ship* near = interceptor(1);
    Ship* far = enemy(0);
    auto distSq = [first](const Ship* to) {
        const float dx = to->position.x - first->position.x;
        const float dy = to->position.y - first->position.y;
        const float dz = to->position.z - first->position.z;
        return dx * dx + dy * dy + dz * dz;
    };
    GroupOrder* made = order({first}, ORDER_ATTACK, 0);
    for (SelectionList* targets : {listOf({near, far}), listOf({far, near})}) {
        // Assigning a list doesn't free the one it replaces, so the test releases the old one
        // first.
        memRelease(made->targets);
        made->targets = targets;
        EXPECT_EQ(distSq(near), cmdNearestTargetDistSq(made));
    }
    memRelease(made->targets);
    made->targets = listOf({});
    // An empty list and a null list both give this value. It is far above real squared distances,
    // such as 1e8 for 10000 units, so a caller comparing with a limit sees the targets as far
    // away.
    EXPECT_EQ(1e21f, cmdNearestTargetDistSq(made));
    memRelease(made->targets);
    made->targets = nullptr;
    EXPECT_EQ(1e21f, cmdNearestTargetDistSq(made));
}

// The first tick shows that the dock goes on while the host is far. The cleanup then runs once in
// both passes, and resumeCollect decides whether the order is deleted or the same order, still
// held by the ship, becomes a collect order.
TEST_F(OrderExecution, AFinishedDockIsDeletedOrGoesBackToCollecting)
{
    for (uint8_t resumeCollect : {0, 1}) {
        Ship* collector = ship(1);
        GroupOrder* made = order({collector}, ORDER_DOCK, 0);
        made->resumeCollect = resumeCollect;
        dockShipTargetSet(collector, ship(9), 0);
        tick();
        EXPECT_EQ(ORDER_DOCK, made->type) << "still flying to the far host";
        // Docking is ended by hand, so the test need not wait for the flight to the host.
        dockShipStop(collector);
        tick();
        EXPECT_EQ(1u, callLogCountOf("dockOrderCleanup"));
        if (resumeCollect == 0) {
            EXPECT_FALSE(inList(made));
            EXPECT_EQ(nullptr, collector->order);
        } else {
            ASSERT_TRUE(inList(made));
            EXPECT_EQ(ORDER_COLLECT, made->type);
            EXPECT_EQ(made, collector->order);
            cmdOrderRemove(made);
        }
    }
}

// The collect order itself is deleted in both passes. The parade is a new order that the collector
// holds afterwards, and without a mothership to circle it is left with none.
TEST_F(OrderExecution, AFinishedCollectorParadesAroundItsMothershipWhenThereIsOne)
{
    for (bool mothership : {true, false}) {
        universe.players[0].mothership = mothership ? ship(0) : nullptr;
        Ship* collector = ship(1);
        GroupOrder* made = order({collector}, ORDER_COLLECT, 0);
        // Nothing to harvest anywhere: the collector is done at once.
        for (ListNode* node = universe.resources.head; node != nullptr; node = node->next) {
            static_cast<ResourceObject*>(node->object)->harvestHold = 100;
        }
        tick();
        EXPECT_FALSE(inList(made));
        if (mothership) {
            ASSERT_NE(nullptr, collector->order);
            EXPECT_EQ(ORDER_PARADE, collector->order->type);
            EXPECT_EQ(ship(0), static_cast<ParadeData*>(collector->order->parade)->host);
            // A parade does not end by itself, so it is removed here before the next pass gives
            // the collector another order.
            cmdOrderRemove(collector->order);
        } else {
            EXPECT_EQ(nullptr, collector->order);
        }
    }
    universe.players[0].mothership = ship(0);
}

TEST_F(OrderExecution, AParadeFliesEveryTickAndNeverEnds)
{
    GroupOrder* parade = paradeOrderNew(&universe.orders, interceptor(0), ship(0));
    for (int i = 0; i < 3; ++i) {
        tick();
        // The count stays at 1 on each of the three ticks, so it covers the latest tick and is not
        // a running total.
        EXPECT_EQ(1u, callLogCountOf("paradeFlightUpdate"));
    }
    EXPECT_TRUE(inList(parade));
    EXPECT_EQ(ORDER_PARADE, parade->type);
}

} // namespace
