// Order execution of formations (the leader flies, the members follow by
// formation flight), the fly-on of strike craft whose targets are gone and
// their forming up into strike groups.
#include <algorithm>
#include <cstring>

#include "cmdexec_fixture.h"
#include "orders/cmdentry.h"
#include "orders/formation.h"
#include "shiptypes/shiptypeops.h"
#include "universe/shipstatics.h"

namespace {

// Tells from side effects who flew during a tick. A leader under navigation shows up in its force
// or torque, while formation flight shows up in a passiveCheck mark that has been cleared on the
// members. The marks have to be set before the tick, or a zero left from earlier would read as
// flown.
class FormationExecution : public OrderExecution {
protected:
    // Builds on order() and adds the formation flag to whatever flags are passed. The ship listed
    // first is the leader, the rest are members in slot order. formationOrder is set on the leader
    // too, so a single ship also makes a complete formation.
    GroupOrder* formation(std::initializer_list<Ship*> ships, uint16_t type, uint16_t flags = 0)
    {
        GroupOrder* made = order(ships, type, uint16_t(flags | ORDERFLAG_FORMATION));
        made->formationType = DELTA_FORMATION;
        made->travelSpeed = 300.0f;
        for (int32_t i = 0; i < made->ships->numShips; ++i) {
            made->ships->ship[i]->formationOrder = made;
        }
        return made;
    }
    // Whether navigation thrust or turned the ship since its force and torque were cleared.
    static bool pushed(const Ship* ship)
    {
        const Vector3 zero = {0.0f, 0.0f, 0.0f};
        // The vectors are compared byte by byte with zero, so there is no tolerance: the smallest
        // force or torque counts as a push, and so does a component of negative zero.
        return std::memcmp(&ship->force, &zero, sizeof zero) != 0 || std::memcmp(&ship->torque, &zero, sizeof zero) != 0;
    }
    static void unpush(Ship* ship)
    {
        ship->force = {0.0f, 0.0f, 0.0f};
        ship->torque = {0.0f, 0.0f, 0.0f};
    }
    // The formation flight clears the members' passive checks: mark them
    // before a tick to see whether it ran.
    static void markMembers(const GroupOrder* order)
    {
        // Starts at 1 because entry 0 is the leader, which does not follow a slot.
        for (int32_t i = 1; i < order->ships->numShips; ++i) {
            order->ships->ship[i]->passiveCheck = 1;
        }
    }
    static bool membersFlown(const GroupOrder* order)
    {
        // Only the first member is looked at, standing for the rest. A formation of one ship has
        // no member and gives false, and the size check also keeps entry 1 from being read there.
        return order->ships->numShips > 1 && order->ships->ship[1]->passiveCheck == 0;
    }
};

TEST_F(FormationExecution, AFormationMoveRestsInFormationOnArrivalWithItsSlotsKept)
{
    Ship* leader = interceptor(0);
    GroupOrder* made = formation({leader, interceptor(1), interceptor(2)}, ORDER_MOVE);
    made->heading = {0.0f, 0.0f, 1.0f};
    // The destination is where the leader already is, so arrival needs no real movement. The order
    // list is run here without anything that would carry the ships along.
    made->destination = leader->position;
    const std::vector<Ship*> slots = entriesOf(made->ships);
    // Eight ticks is only an upper bound, so a move that does not end fails the checks below
    // instead of looping on. The condition is read before each tick, so the tick on which the
    // order comes to rest is still checked for member flight.
    for (int tick = 0; tick < 8 && made->type == ORDER_MOVE; ++tick) {
        markMembers(made);
        // The loop counter hides the fixture's method of the same name, hence the explicit this.
        this->tick();
        EXPECT_TRUE(membersFlown(made));
    }
    ASSERT_TRUE(inList(made));
    EXPECT_EQ(ORDER_NONE, made->type);
    // Compared as a whole and not by mask: the formation flag must be left and no other flag with
    // it.
    EXPECT_EQ(ORDERFLAG_FORMATION, made->flags);
    EXPECT_EQ(slots, entriesOf(made->ships));
    EXPECT_EQ(1, leader->moveArrived);
    tick();
    EXPECT_TRUE(inList(made)) << "a resting formation stays";
}

// Calls the two move steps directly, without a tick, so that what happens to the second ship's
// move data comes from that step alone. Both passes use the same ships, flags and positions and
// differ only in being a formation or not.
TEST_F(FormationExecution, OnlyAnAttackMovesLeaderClearsTheOtherShipsMoveData)
{
    // Members fly by their slots; ships moving on their own keep flying to
    // their own destinations when another one arrives.
    const Vector3 away = {0.0f, -3000.0f, 0.0f};
    for (bool inFormation : {true, false}) {
        Ship* first = interceptor(0);
        Ship* other = interceptor(1);
        GroupOrder* made = inFormation ? formation({first, other}, ORDER_ATTACK, ORDERFLAG_MOVEATTACK)
                                       : order({first, other}, ORDER_ATTACK, ORDERFLAG_MOVEATTACK);
        made->destination = first->position;
        first->ownDestination = first->position;
        // The y value is far from zero so that a cleared destination can be told from a kept one:
        // 0 is expected after the leader's step, -3000 after the step for single ships.
        other->ownDestination = away;
        other->moveStart = other->position;
        if (inFormation) {
            cmdMoveStepLeader(made, 0);
        } else {
            cmdMoveStepShips(made, 0);
        }
        EXPECT_EQ(1, first->moveArrived);
        EXPECT_EQ(0, other->moveArrived);
        EXPECT_EQ(inFormation ? 0.0f : away.y, other->ownDestination.y) << inFormation;
        EXPECT_EQ(inFormation ? 0.0f : other->position.y, other->moveStart.y) << inFormation;
        // The next pass puts the same two ships into a new order, so the old one is taken off the
        // list first.
        cmdOrderRemove(made);
    }
}

// A special step that is done at once and leaves the ship's flags alone
// (the salvage machine's own steps, and its drop when the special ends,
// would clear the flag under test).
int32_t specialDoneAtOnce(Ship*, SelectionList*)
{
    return 1;
}

TEST_F(FormationExecution, ASpecialFormationFliesOnlyWithAKamikazeSalvageCorvette)
{
    Ship* salvager = newShip(SalCapCorvette, {-5000.0f, -300.0f, 0.0f});
    auto* statics = static_cast<ShipStatics*>(salvager->statics);
    // The statics are shared by ships of the type, so the replaced step would outlast this ship.
    // The whole header is copied here and put back at the end. The checks in between are EXPECT
    // ones, which carry on after a failure and so still reach the restore.
    const ShipTypeOps kept = statics->custshipheader;
    statics->custshipheader.specialTargets = specialDoneAtOnce;
    salvager->flags2 &= ~SHIP2_Salvager;
    // The pass without the flag has to come first, because the flag is set in the second pass and
    // not cleared again.
    for (bool kamikaze : {false, true}) {
        if (kamikaze) {
            salvager->flags2 |= SHIP2_OwnAttackSteers;
        }
        // The corvette is entry 1, which makes it the member whose mark membersFlown reads.
        GroupOrder* made = formation({interceptor(0), salvager}, ORDER_SPECIAL);
        markMembers(made);
        tick();
        EXPECT_EQ(kamikaze, membersFlown(made));
        EXPECT_EQ(ORDER_NONE, made->type) << "the specials report done";
        cmdOrderRemove(made);
    }
    statics->custshipheader = kept;
}

// The four cases go through the approach and then the choice of attack step. A target at 40000 is
// out of reach: the formation is not engaged, the leader flies and the members follow. With the
// target at 0, Neutral tactics hold formation and use the group step, Aggressive ones do not and
// use the single step. A lone Neutral leader also gets the single step, since there is no group to
// hold.
TEST_F(FormationExecution, AnAttackingFormationClosesInThenFightsByItsLeadersTactics)
{
    Ship* target = enemy(0);
    struct Case {
        float targetX;
        int32_t tactics;
        int ships;
        // The attack step expected in the call log, or null when the formation should still be
        // closing in and call neither.
        const char* step;
    };
    // Set here so that the cases do not depend on the loaded tunables; the fixture's kept values
    // undo it afterwards.
    holdFormationDuringBattle[Evasive] = 0;
    holdFormationDuringBattle[Neutral] = 1;
    holdFormationDuringBattle[Aggressive] = 0;
    const Case cases[] = {
        {40000.0f, Neutral, 3, nullptr},
        {0.0f, Neutral, 3, "cmdAttackStepGroup"},
        {0.0f, Aggressive, 3, "cmdAttackStep"},
        {0.0f, Neutral, 1, "cmdAttackStep"},
    };
    for (const Case& c : cases) {
        target->position.x = c.targetX;
        Ship* leader = interceptor(0);
        leader->tactics = c.tactics;
        // Interceptor 0 leads in all the cases, so its state is reset to make a non-zero value
        // below the work of this tick.
        leader->flyState = 0;
        GroupOrder* made = c.ships == 1 ? formation({leader}, ORDER_ATTACK)
                                        : formation({leader, interceptor(1), interceptor(2)}, ORDER_ATTACK);
        made->targets = listOf({target});
        markMembers(made);
        tick();
        const size_t group = callLogCountOf("cmdAttackStepGroup");
        const size_t single = callLogCountOf("cmdAttackStep");
        if (c.step == nullptr) {
            EXPECT_EQ(0, made->formationEngaged);
            EXPECT_EQ(0u, group + single);
            EXPECT_NE(0, leader->flyState) << "the leader flies at the target";
            EXPECT_TRUE(membersFlown(made));
        } else {
            EXPECT_EQ(1, made->formationEngaged);
            // The sum being one, together with the named step being called once, shows that the
            // other step was not called at all.
            EXPECT_EQ(1u, group + single);
            EXPECT_EQ(1u, callLogCountOf(c.step)) << c.tactics << " " << c.ships;
        }
        EXPECT_EQ(ORDER_ATTACK, made->type);
        cmdOrderRemove(made);
    }
}

// A leader still under way turns the order into a plain move, whether targets are left or not.
// Once it has arrived the targets decide: with none left the order rests, with one left it becomes
// a halt. The formation flag stays through all four outcomes.
TEST_F(FormationExecution, AFormationAttackMoveMovesOnOrStopsByItsLeadersArrival)
{
    struct Case {
        bool targetsLeft;
        uint8_t leaderArrived;
        uint16_t type;
    };
    movingAttackTurnsIntoMoveCommandDistance = 10.0f;
    universe.frame = 22;
    const Case cases[] = {
        {false, 0, ORDER_MOVE},
        {false, 1, ORDER_NONE},
        {true, 0, ORDER_MOVE},
        {true, 1, ORDER_HALT},
    };
    for (const Case& c : cases) {
        Ship* leader = interceptor(0);
        GroupOrder* made = formation({leader, interceptor(1)}, ORDER_ATTACK, ORDERFLAG_MOVEATTACK);
        // Marks the formation as already in its fight, so the tick does not begin with the
        // approach.
        made->formationEngaged = 1;
        // No targets left is given as an empty list, not as a null pointer.
        made->targets = c.targetsLeft ? listOf({enemy(0)}) : listOf({});
        leader->moveArrived = c.leaderArrived;
        leader->moveStart = leader->position;
        leader->ownDestination = {0.0f, -3000.0f, 0.0f};
        tick();
        // A removed order ends the test here, before its type and flags are read.
        ASSERT_TRUE(inList(made));
        EXPECT_EQ(c.type, made->type) << c.targetsLeft << " " << int(c.leaderArrived);
        EXPECT_NE(0, made->flags & ORDERFLAG_FORMATION);
        cmdOrderRemove(made);
    }
}

TEST_F(FormationExecution, AHaltedFormationRestsOnceItsLeaderIsStill)
{
    Ship* leader = interceptor(0);
    GroupOrder* made = formation({leader, interceptor(1)}, ORDER_HALT);
    // Slow but not exactly zero: a leader at 0.01 already counts as still, so the order can rest
    // on this tick. The members are flown on that same tick.
    leader->velocity = {0.01f, 0.0f, 0.0f};
    markMembers(made);
    tick();
    EXPECT_TRUE(membersFlown(made));
    EXPECT_EQ(ORDER_NONE, made->type);
    EXPECT_EQ(ORDERFLAG_FORMATION, made->flags);
}

// The follow step depends on both shape and number of charges. A delta follows a single ship with
// one charge, a group with two, and nothing with none. A sphere calls neither follow step even
// with a charge. Formation flight of the members goes on in all four cases.
TEST_F(FormationExecution, AGuardingFormationFollowsByItsShapeAndCharges)
{
    struct Case {
        int32_t formationType;
        int charges;
        size_t followShip;
        size_t followGroup;
    };
    const Case cases[] = {
        {SPHERE_FORMATION, 1, 0, 0},
        {DELTA_FORMATION, 1, 1, 0},
        {DELTA_FORMATION, 2, 0, 1},
        {DELTA_FORMATION, 0, 0, 0},
    };
    for (const Case& c : cases) {
        GroupOrder* made = formation({interceptor(0), interceptor(1), interceptor(2)}, ORDER_NONE, ORDERFLAG_PROTECT);
        made->formationType = c.formationType;
        // Room for four is more than the two charges used at most; numShips does the counting as
        // they are added.
        made->protectList = selListAlloc(4);
        for (int i = 0; i < c.charges; ++i) {
            made->protectList->ship[made->protectList->numShips++] = ship(1 + i);
        }
        markMembers(made);
        tick();
        EXPECT_EQ(c.followShip, callLogCountOf("cmdProtectFollowShip")) << c.formationType << " " << c.charges;
        EXPECT_EQ(c.followGroup, callLogCountOf("cmdProtectFollowGroup")) << c.formationType << " " << c.charges;
        EXPECT_TRUE(membersFlown(made));
        cmdOrderRemove(made);
    }
}

// At 30000 from the host the group is still on its way: the leader is pushed and stays in the
// approach phase. At distance 0 the group has arrived and the leader is not pushed. A leader
// without a host counts as arrived as well.
TEST_F(FormationExecution, AFormationDockLeadsTheGroupToTheHostFirst)
{
    struct Case {
        Ship* host;
        float hostDistance;
        bool arrived;
    };
    Ship* mothership = ship(0);
    const Case cases[] = {{mothership, 30000.0f, false}, {mothership, 0.0f, true}, {nullptr, 0.0f, true}};
    for (const Case& c : cases) {
        Ship* leader = interceptor(0);
        leader->position = {mothership->position.x + c.hostDistance, mothership->position.y, 0.0f};
        leader->dockHost = c.host;
        // The leader is reused between cases, so a push from an earlier one has to be cleared
        // before pushed() can speak for this tick.
        unpush(leader);
        GroupOrder* made = formation({leader, interceptor(1)}, ORDER_DOCK);
        made->allSameHost = 1;
        tick();
        EXPECT_EQ(c.arrived ? 1 : 0, made->groupArrived);
        // Once the group has arrived the ships dock one by one: the leader
        // takes up its host's procedure; without a host the order is done.
        EXPECT_EQ(c.arrived && c.host != nullptr ? DOCK_PHASE_PROCEDURE : DOCK_PHASE_APPROACH, leader->dockPhase);
        EXPECT_EQ(!c.arrived, pushed(leader));
        EXPECT_EQ(c.host == nullptr ? ORDER_NONE : ORDER_DOCK, made->type);
        cmdOrderRemove(made);
        // The second case leaves the leader in the procedure phase. Without this reset the case
        // without a host, which expects the approach phase, would see that leftover.
        leader->dockPhase = DOCK_PHASE_APPROACH;
    }
}

TEST_F(FormationExecution, FlyOnLegsTurnUntilTheTurnsAreUsedUpAndOnlyTheLeaderFlies)
{
    // A leg lasts 2 seconds and a tick is 1/16 second. After 32 ticks exactly 2.0 seconds have
    // passed, which is not yet past the leg time; tick 33 reaches 2.0625 and turns. With three
    // turns allowed, the fly-on ends on the fourth, after 4 * 33 = 132 ticks.
    TW_HOLDING_PATTERN_PATHTIME = 2.0f;
    TW_HOLDING_PATTERN_NUM_TURNS = 3.0f;
    TW_HOLDING_PATTERN_PATH_DISTANCE = 1000.0f;
    TW_HOLDING_PATTERN_RIGHT_COEFFICIENT = 0.5f;
    TW_HOLDING_PATTERN_HEADING_COEFFICIENT = 0.25f;
    TW_HOLDING_PATTERN_PATH_MAX_SPEED = 300.0f;
    Ship* leader = interceptor(0);
    Ship* member = interceptor(1);
    GroupOrder* made = formation({leader, member}, ORDER_NONE, ORDERFLAG_FLYON);
    leader->flyOnStart = leader->position;
    member->flyOnStart = member->position;
    universe.time = 100.0f;
    made->flyOnTime = universe.time;
    // A reference, so the offsets expected below are worked out from the leader's rotation as it
    // is after the last tick.
    const Matrix3& m = leader->rotation;
    int ticks = 0;
    // The limit of 400 lies well above the 132 ticks expected and only stops a fly-on that would
    // not end.
    for (; ticks < 400 && (made->flags & ORDERFLAG_FLYON) != 0; ++ticks) {
        // One sixteenth is exact in binary, so the added times carry no rounding error and the
        // tick count can be checked for equality.
        universe.time += 1.0f / 16.0f;
        markMembers(made);
        tick();
    }
    EXPECT_EQ(ORDERFLAG_FORMATION, made->flags) << "the fly-on ends, the formation rests";
    EXPECT_EQ(4, made->flyOnTurns);
    EXPECT_EQ(4 * 33, ticks) << "a turn every tick past the leg time";
    // With a path distance of 1000, the coefficients 0.5 and 0.25 weigh m12 and m32 by 500 and m13
    // and m33 by 250.
    EXPECT_FLOAT_EQ((m.m12 * 0.5f + m.m13 * 0.25f) * 1000.0f, made->flyOnOffset.x);
    EXPECT_FLOAT_EQ((m.m32 * 0.5f + m.m33 * 0.25f) * 1000.0f, made->flyOnOffset.z);
    EXPECT_TRUE(pushed(leader));
    EXPECT_TRUE(membersFlown(made)) << "members follow by formation flight";
    ShipList none(1);
    // Asked directly once the flag is gone, with no ships in the list, the fly-on reports itself
    // done.
    EXPECT_EQ(1, cmdAttackDoneFlyOn(made, none));
}

// Strike craft of player 0 whose attack is over: thirteen interceptors, two
// minelayer corvettes, the frigate and a collector.
class StrikeGroups : public OrderExecution {
protected:
    void SetUp() override
    {
        // The base set-up comes first, because the ships below are taken from or added to the
        // universe it prepares.
        OrderExecution::SetUp();
        for (int i = 0; i < 5; ++i) {
            fighters.push_back(interceptor(i));
        }
        for (int i = 0; i < 8; ++i) {
            fighters.push_back(newShip(LightInterceptor, {-3000.0f, float(i) * 300.0f, 500.0f}));
        }
        corvettes = {newShip(MinelayerCorvette, {-3000.0f, 0.0f, -500.0f}),
                     newShip(MinelayerCorvette, {-3000.0f, 300.0f, -500.0f})};
        // Thirteen fighters split into a full group of eleven and a remainder of two. The
        // corvettes stand in reverse because flownOn() lists the second one first. The frigate and
        // ship(1) share the last group although they are of different classes.
        groups = {
            {fighters.begin(), fighters.begin() + 11},
            {fighters.begin() + 11, fighters.end()},
            {corvettes[1], corvettes[0]},
            {frigate(), ship(1)},
        };
    }
    // An order at rest after its attack, the classes mixed: the split keeps
    // the order of each class.
    GroupOrder* flownOn(uint16_t flags)
    {
        // Seventeen ships go in: thirteen fighters, two corvettes, the frigate and ship(1). The
        // list is filled by hand, so its capacity of 20 has to stay above that count if ships are
        // added.
        ShipList all(20);
        all.list->ship[all.list->numShips++] = frigate();
        for (size_t i = 0; i < fighters.size(); ++i) {
            all.list->ship[all.list->numShips++] = fighters[i];
            // Puts a corvette between the fourth and fifth fighter, so the fighters are not one
            // unbroken run and the split has to gather them by class.
            if (i == 3) {
                all.list->ship[all.list->numShips++] = corvettes[1];
            }
        }
        all.list->ship[all.list->numShips++] = corvettes[0];
        all.list->ship[all.list->numShips++] = ship(1);
        GroupOrder* old = cmdOrderNew(&universe.orders, all, ORDER_NONE, uint16_t(ORDERFLAG_FLYON | flags));
        cmdShipsOrderSet(old, 1);
        return old;
    }
    std::vector<std::vector<Ship*>> groups; // the strike groups expected, in order
    std::vector<Ship*> fighters;
    std::vector<Ship*> corvettes;
};

TEST_F(StrikeGroups, FlownOnShipsFormDeltaFormationsOfElevenByClassKeepingTheirTargets)
{
    GroupOrder* old = flownOn(ORDERFLAG_PASSIVEATTACK);
    old->targets = listOf({enemy(0), enemy(1)});
    // Every ship's retaliation zone reaches the targets, so that the passive attack lasts.
    std::vector<std::pair<ShipStatics*, float>> zones;
    for (int32_t type : {LightInterceptor, MinelayerCorvette, StandardFrigate, ResourceCollector}) {
        ShipStatics* statics = univShipStatics(type, R1);
        zones.emplace_back(statics, statics->passiveRetaliateZone);
        statics->passiveRetaliateZone = 1.0e6f;
    }
    tick();
    // Restored straight after the tick, before the ASSERT below could leave the test and keep the
    // widened zones in the shared statics.
    for (auto& [statics, zone] : zones) {
        statics->passiveRetaliateZone = zone;
    }
    // inList only compares pointers, so it can be asked about an order that may no longer exist.
    EXPECT_FALSE(inList(old));
    const std::vector<GroupOrder*> made = ordersInList();
    ASSERT_EQ(groups.size(), made.size());
    for (size_t i = 0; i < made.size(); ++i) {
        EXPECT_EQ(byId(groups[i]), byId(entriesOf(made[i]->ships))) << "group " << i;
        EXPECT_EQ(ORDER_NONE, made[i]->type);
        // The exact value also shows that the fly-on flag is gone, while the passive attack
        // carries over to the new formations.
        EXPECT_EQ(ORDERFLAG_FORMATION | ORDERFLAG_PASSIVEATTACK, made[i]->flags);
        EXPECT_EQ(DELTA_FORMATION, made[i]->formationType);
        EXPECT_EQ((std::vector<Ship*>{enemy(0), enemy(1)}), entriesOf(made[i]->targets));
        for (Ship* member : groups[i]) {
            EXPECT_EQ(made[i], member->order);
        }
    }
}

TEST_F(StrikeGroups, GuardsFormUpGuardingAndTheLastGroupFliesOnInTheOldOrder)
{
    GroupOrder* old = flownOn(ORDERFLAG_PROTECT);
    old->protectList = listOf({ship(0)});
    tick();
    // The old order keeps its place at the head of the list.
    std::vector<GroupOrder*> made = ordersInList();
    ASSERT_EQ(groups.size(), made.size());
    EXPECT_EQ(old, made.front()) << "a guard order of exactly the last group becomes its formation";
    // The list holds the last group first, then groups 0, 1 and 2. Rotating left by one moves the
    // old order to the end, so that the indices match those of the expected groups.
    std::rotate(made.begin(), made.begin() + 1, made.end());
    for (size_t i = 0; i < made.size(); ++i) {
        EXPECT_EQ(byId(groups[i]), byId(entriesOf(made[i]->ships))) << "group " << i;
        // The three new orders drop the fly-on; the reused old order still carries it after this
        // tick.
        const uint16_t flyOn = made[i] == old ? ORDERFLAG_FLYON : 0;
        EXPECT_EQ(ORDERFLAG_FORMATION | ORDERFLAG_PROTECT | flyOn, made[i]->flags) << "group " << i;
        EXPECT_EQ(std::vector<Ship*>{ship(0)}, entriesOf(made[i]->protectList));
    }
}

// Thirteen fighters are more than one strike group of eleven holds, so a split would show as a
// second order or a smaller count. The forming up is called directly, so no other step of a tick
// can affect the result.
TEST_F(StrikeGroups, AFormationThatFliesOnIsNotSplit)
{
    ShipList all(20);
    for (Ship* fighter : fighters) {
        all.list->ship[all.list->numShips++] = fighter;
    }
    GroupOrder* old = cmdOrderNew(&universe.orders, all, ORDER_NONE, ORDERFLAG_FLYON | ORDERFLAG_FORMATION);
    cmdStrikeGroupsFormUp(&universe.orders, old);
    EXPECT_EQ(std::vector<GroupOrder*>{old}, ordersInList());
    EXPECT_EQ(13, old->ships->numShips);
}

} // namespace
