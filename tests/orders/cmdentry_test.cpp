// Order entry points: keeping, splitting and making orders, the attack-move,
// destination spread, hyperspace payment, builds and checks of outside values.
#include "orders_fixture.h"

#include <cmath>

#include "core/tweak.h"
#include "core/tweakfiles.h"
#include "core/calllog.h"
#include "ingame/cm.h"
#include "ingame/rm.h"
#include "orders/cmdentry.h"
#include "orders/formation.h"
#include "universe/univnew.h"

namespace {

const Vector3 origin = {0.0f, 0.0f, 0.0f};
const Vector3 far = {20000.0f, 0.0f, 0.0f};

// Adds nothing to OrdersTest but a suite name of its own; the hyperspace fixture below builds on
// it.
class EntryTest : public OrdersTest {};

// What happens to an order depends on how much of it is selected. An order whose ships are all
// named is changed in place; one that is only partly named loses those ships to a new order.
TEST_F(EntryTest, MoveKeepsSplitsAndMakesOrders)
{
    ShipList abc{interceptor(0), interceptor(1), interceptor(2)};
    cmdMoveShips(&universe.orders, abc, origin, far);
    // Kept for the whole test: the same object must survive the in-place change, the split and the
    // joint move.
    GroupOrder* old = interceptor(0)->order;

    // The whole group again: the order is changed in place.
    cmdMoveShips(&universe.orders, abc, origin, {0.0f, 9000.0f, 0.0f});
    ASSERT_EQ(1u, universe.orders.count);
    EXPECT_EQ(old, interceptor(2)->order);
    EXPECT_EQ(9000.0f, old->destination.y);

    // Part of it: those ships leave and get a new order at the tail.
    ShipList ab{interceptor(0), interceptor(1)};
    cmdMoveShips(&universe.orders, ab, origin, far);
    ASSERT_EQ(2u, universe.orders.count);
    EXPECT_EQ((std::vector<Ship*>{interceptor(2)}), entriesOf(old->ships));
    GroupOrder* split = interceptor(0)->order;
    // The two ships that left share one new order; they do not get one each.
    EXPECT_NE(old, split);
    EXPECT_EQ(split, interceptor(1)->order);
    EXPECT_EQ(split, ordersInList()[1]);

    // {A, B} and {C} moved together: both orders kept, none made.
    cmdMoveShips(&universe.orders, abc, origin, {0.0f, 0.0f, 500.0f});
    ASSERT_EQ(2u, universe.orders.count);
    EXPECT_EQ(old, interceptor(2)->order);
    EXPECT_EQ(split, interceptor(0)->order);
    // The selection covers both orders completely, so each is changed in place and both get the
    // new destination instead of being merged.
    EXPECT_EQ(500.0f, old->destination.z);
    EXPECT_EQ(500.0f, split->destination.z);
}

TEST_F(EntryTest, MoveOfAttackingCapitalShipsBecomesAnAttackMove)
{
    // One capital ship and two fighters in a single attack order. The move has to part them: the
    // frigate goes on attacking while it moves, the fighters just move.
    ShipList mixed{frigate(), interceptor(0), interceptor(1)};
    ShipList targets{enemy(0)};
    cmdAttackShips(&universe.orders, mixed, targets);
    GroupOrder* attack = frigate()->order;
    ASSERT_NE(nullptr, attack);
    // The formation is written straight into the order, without forming up the ships, so that the
    // fighters' new order can be seen to take over both the flag and the type.
    attack->flags |= ORDERFLAG_FORMATION;
    attack->formationType = CLAW_FORMATION;

    cmdMoveShips(&universe.orders, mixed, origin, far);
    EXPECT_EQ(attack, frigate()->order);
    EXPECT_EQ(ORDER_ATTACK, attack->type);
    EXPECT_NE(0, attack->flags & ORDERFLAG_MOVEATTACK);
    // The frigate stays in the original order object, and it is the fighters that leave for a new
    // one.
    EXPECT_EQ((std::vector<Ship*>{frigate()}), entriesOf(attack->ships));
    GroupOrder* fighters = interceptor(0)->order;
    ASSERT_NE(nullptr, fighters);
    EXPECT_EQ(fighters, interceptor(1)->order);
    EXPECT_EQ(ORDER_MOVE, fighters->type);
    EXPECT_NE(0, fighters->flags & ORDERFLAG_FORMATION);
    EXPECT_EQ(CLAW_FORMATION, fighters->formationType);

    // Once the attack-move has ended for its first ship, the next move is a plain move.
    frigate()->flags2 |= SHIP2_AttackMoveEnded;
    ShipList alone{frigate()};
    cmdMoveShips(&universe.orders, alone, origin, far);
    EXPECT_EQ(attack, frigate()->order);
    EXPECT_EQ(ORDER_MOVE, attack->type);
    EXPECT_EQ(0u, frigate()->flags2 & SHIP2_AttackMoveEnded);
    EXPECT_EQ(nullptr, attack->targets);
}

TEST_F(EntryTest, AttackChangeWithTheSameTargets)
{
    ShipList attackers{interceptor(0), interceptor(1)};
    ShipList ab{enemy(0), enemy(1)};
    ShipList ba{enemy(1), enemy(0)};
    cmdAttackShips(&universe.orders, attackers, ab);
    GroupOrder* order = interceptor(0)->order;
    // Remembered to tell a list left alone from one rebuilt with equal contents, which a
    // comparison of the entries could not show.
    SelectionList* targets = order->targets;
    // Set so that its clearing can be seen: even with unchanged targets, the change turns an
    // attack-move back into a plain attack.
    order->flags |= ORDERFLAG_MOVEATTACK;
    cmdAttackOrderChange(order, ab);
    EXPECT_EQ(targets, order->targets);
    EXPECT_EQ(0, order->flags & ORDERFLAG_MOVEATTACK);
    // The same two ships in the other order count as a different list, so the order takes over the
    // new sequence. The old list pointer is not used after this.
    cmdAttackOrderChange(order, ba);
    EXPECT_EQ((std::vector<Ship*>{enemy(1), enemy(0)}), entriesOf(order->targets));
}

// Attacking changes the type of a guard order but does not end the guarding: the protect flag and
// the list of charges stay beside the new targets.
TEST_F(EntryTest, GuardOrderThatAttacksKeepsItsCharges)
{
    ShipList guards{interceptor(0), interceptor(1)};
    ShipList charge{frigate()};
    GroupOrder* guard = cmdProtectShips(&universe.orders, guards, charge);
    ShipList targets{enemy(0)};
    cmdAttackOrderChange(guard, targets);
    EXPECT_EQ(ORDER_ATTACK, guard->type);
    EXPECT_NE(0, guard->flags & ORDERFLAG_PROTECT);
    ASSERT_NE(nullptr, guard->protectList);
    EXPECT_EQ((std::vector<Ship*>{frigate()}), entriesOf(guard->protectList));
}

TEST_F(EntryTest, AttackWithoutTargetsOrCapableShipsDoesNothing)
{
    const Vector3 at = {-5000.0f, -600.0f, 0.0f};
    // A ship that cannot attack. It is made here at its own position and then named as the only
    // attacker.
    Ship* probe = univNewShipLinked(Probe, R1, &at, 0, 2);
    ShipList unarmed{probe};
    ShipList targets{enemy(0)};
    ShipList none(1);
    cmdAttackShips(&universe.orders, unarmed, targets);
    // The call strips ships that cannot attack from the caller's own list, so a list handed in may
    // come back shorter, here from 1 to 0.
    EXPECT_EQ(0, unarmed.list->numShips);
    ShipList attackers{interceptor(0)};
    cmdAttackShips(&universe.orders, attackers, none);
    EXPECT_EQ(0u, universe.orders.count);
    // The function that makes the order refuses an empty target list by itself, so its result has
    // to be checked for null.
    EXPECT_EQ(nullptr, cmdAttackOrderNew(&universe.orders, attackers, none));
}

TEST_F(EntryTest, PassiveAttackOnMostlyHaltedShipsIsIgnored)
{
    ShipList three{interceptor(0), interceptor(1), interceptor(2)};
    ShipList targets{enemy(0)};
    // haltUntil is compared with this clock: 101 lies in the future, so ships 0 and 1 count as
    // halted, two of the three.
    universe.time = 100.0f;
    interceptor(0)->haltUntil = 101.0f;
    interceptor(1)->haltUntil = 101.0f;
    cmdPassiveAttackShips(&universe.orders, three, targets);
    EXPECT_EQ(0u, universe.orders.count);
    // Now one ship of three is halted, which is no longer most of them, and the same call is
    // accepted.
    interceptor(1)->haltUntil = 0.0f;
    cmdPassiveAttackShips(&universe.orders, three, targets);
    ASSERT_EQ(1u, universe.orders.count);
    GroupOrder* order = interceptor(0)->order;
    // A passive attack is told by its flag alone; the type stays ORDER_NONE, so code that looks
    // only at the type does not see it.
    EXPECT_EQ(ORDER_NONE, order->type);
    EXPECT_EQ(ORDERFLAG_PASSIVEATTACK, order->flags);
}

TEST_F(EntryTest, HaltMakesAndChangesHaltOrders)
{
    ShipList movers{interceptor(0), interceptor(1)};
    cmdMoveShips(&universe.orders, movers, origin, far);
    GroupOrder* order = interceptor(0)->order;
    // These ships already have an order that holds exactly them, so it is turned into a halt and
    // the pointer stays the same.
    cmdHaltShips(&universe.orders, movers);
    EXPECT_EQ(order, interceptor(0)->order);
    EXPECT_EQ(ORDER_HALT, order->type);
    // Ships halted without an order may not be given a passive attack for a while.
    ShipList idle{interceptor(2)};
    // A time other than 0, so the check shows that the delay is added to the current time and not
    // stored by itself.
    universe.time = 10.0f;
    cmdHaltShips(&universe.orders, idle);
    EXPECT_EQ(10.0f + TW_GLOBAL_PASSIVE_ATTACK_CANCEL_MODIFIER, interceptor(2)->haltUntil);
    EXPECT_EQ(ORDER_HALT, interceptor(2)->order->type);
}

// A group keeps its shape on a long move and draws together on a short one. Here the farthest ship
// stands 100 from the given centre: a move of 50 keeps 10 of that, one of 300 keeps 55, and 500 or
// more keeps it all.
TEST_F(EntryTest, DestinationSpread)
{
    struct Case {
        float moved;
        float kept; // share of the spread kept
    };
    const Case cases[] = {{50.0f, 0.1f}, {300.0f, 0.55f}, {500.0f, 1.0f}, {2000.0f, 1.0f}};
    for (const Case& c : cases) {
        // The ships are placed anew for each case, as the spread is worked out from where they
        // stand at the time of the call.
        interceptor(0)->position = {100.0f, 0.0f, 0.0f};
        interceptor(1)->position = {-100.0f, 0.0f, 0.0f};
        interceptor(2)->position = {0.0f, 50.0f, 0.0f};
        ShipList group{interceptor(0), interceptor(1), interceptor(2)};
        // The move runs along z, where all three ships stand at 0. The x and y of their
        // destinations therefore show the spread alone, and z must match the target exactly.
        const Vector3 to = {0.0f, 0.0f, c.moved};
        cmdShipsDestinationsSet(group, origin, to);
        EXPECT_NEAR(100.0f * c.kept, interceptor(0)->ownDestination.x, 1e-3f) << c.moved;
        EXPECT_NEAR(-100.0f * c.kept, interceptor(1)->ownDestination.x, 1e-3f) << c.moved;
        EXPECT_NEAR(50.0f * c.kept, interceptor(2)->ownDestination.y, 1e-3f) << c.moved;
        EXPECT_EQ(c.moved, interceptor(0)->ownDestination.z);
    }
}

// Every ship stands on the centre, so the size of the group is 0 and a share worked out by
// dividing by it would not be a number. Each ship must simply be sent to the target point.
TEST_F(EntryTest, DestinationSpreadOfShipsOnOnePoint)
{
    for (int i = 0; i < 3; i++) {
        interceptor(i)->position = {5.0f, 5.0f, 5.0f};
    }
    ShipList group{interceptor(0), interceptor(1), interceptor(2)};
    const float savedRatio = DISTMAXRATIO;
    // DISTMAXRATIO is a global setting. It is tried at two values and put back after the loop.
    for (float ratio : {5.0f, 1.0f}) {
        DISTMAXRATIO = ratio;
        cmdShipsDestinationsSet(group, {5.0f, 5.0f, 5.0f}, far);
        for (int i = 0; i < 3; i++) {
            EXPECT_EQ(far.x, interceptor(i)->ownDestination.x);
            // Checked on y, where the target is 0: an undefined offset would carry through to the
            // sum and show here.
            EXPECT_FALSE(std::isnan(interceptor(i)->ownDestination.y));
        }
    }
    DISTMAXRATIO = savedRatio;
}

// Replaces the interceptor's jump costs with round numbers, so the sums below can be worked out by
// hand and do not depend on the game's tuning.
class HyperspaceTest : public EntryTest {
protected:
    TweakShipTypeQuad saved{};
    void SetUp() override
    {
        EntryTest::SetUp();
        // Saved after the base set-up has run and restored before the base tear-down, so the table
        // is handed back as it was found.
        saved = tweakHyperspaceCosts[LightInterceptor];
        tweakHyperspaceCosts[LightInterceptor] = {{100.0f, 0.5f, 1000.0f, 1000.0f}, 1};
    }
    void TearDown() override
    {
        tweakHyperspaceCosts[LightInterceptor] = saved;
        EntryTest::TearDown();
    }
};

TEST_F(HyperspaceTest, CostTable)
{
    ShipList two{interceptor(0), interceptor(1)};
    // Up to a distance of 1000 each ship pays the flat 100, so two pay 200.
    EXPECT_EQ(200, cmdHyperspaceCostGet(500.0f, two));
    // Beyond 1000 each further unit adds 0.5: 100 + 0.5 * (2000 - 1000) = 600 per ship.
    EXPECT_EQ(2 * 600, cmdHyperspaceCostGet(2000.0f, two));
    // 100 + 0.5 * 99000 would be 49600 per ship, but the price stops at 1000.
    EXPECT_EQ(2 * 1000, cmdHyperspaceCostGet(100000.0f, two));
}

TEST_F(HyperspaceTest, UnaffordableJumpDoesNothing)
{
    // The jump costs 2 * 100 = 200, so the player is one unit short. The price is all or nothing:
    // no part of it is taken and no ship jumps.
    universe.players[0].resourceUnits = 199;
    ShipList two{interceptor(0), interceptor(1)};
    cmdHyperspaceShips(&universe.orders, two, origin, {500.0f, 0.0f, 0.0f});
    EXPECT_EQ(199, universe.players[0].resourceUnits);
    EXPECT_EQ(0u, universe.orders.count);
    // A payer beyond the game's players pays the same way: never below zero.
    universe.numPlayers = 0;
    cmdHyperspaceShips(&universe.orders, two, origin, {500.0f, 0.0f, 0.0f});
    EXPECT_EQ(199, universe.players[0].resourceUnits);
    // Puts the number of players back, since the code that follows the test body works on the same
    // universe.
    universe.numPlayers = 2;
}

TEST_F(HyperspaceTest, GroupsKeepTheirOffsets)
{
    universe.players[0].resourceUnits = 1000;
    interceptor(0)->position = {100.0f, 0.0f, 0.0f};
    interceptor(1)->position = {100.0f, 10.0f, 0.0f};
    // Far to the other side of the centre and without an order of its own, so it forms a second
    // group next to the pair moved below.
    interceptor(2)->position = {-300.0f, 0.0f, 0.0f};
    ShipList ab{interceptor(0), interceptor(1)};
    cmdMoveShips(&universe.orders, ab, origin, {100.0f, 0.0f, 0.0f});
    ShipList abc{interceptor(0), interceptor(1), interceptor(2)};
    // The shift is 800 along z. Each group adds it to its own place, so the pair arrives at x =
    // 100 and the single ship at x = -300 instead of all meeting at one point.
    cmdHyperspaceShips(&universe.orders, abc, origin, {0.0f, 0.0f, 800.0f});
    // 800 is within the flat range, so three ships pay 100 each and 700 remain.
    EXPECT_EQ(1000 - 3 * 100, universe.players[0].resourceUnits);
    GroupOrder* first = interceptor(0)->order;
    GroupOrder* second = interceptor(2)->order;
    ASSERT_NE(first, second);
    EXPECT_EQ(ORDER_HYPERSPACE, first->type);
    EXPECT_EQ(ORDER_HYPERSPACE, second->type);
    EXPECT_EQ(100.0f, first->destination.x);
    EXPECT_EQ(800.0f, first->destination.z);
    EXPECT_EQ(-300.0f, second->destination.x);
    EXPECT_EQ(800.0f, second->destination.z);
}

TEST_F(EntryTest, TimedBuildsComeOutOneAfterAnother)
{
    universe.players[0].resourceUnits = 100000;
    const ShipStatics* statics = univShipStatics(LightInterceptor, R1);
    for (int i = 0; i < 3; i++) {
        cmdBuildShipTimed(&universe.orders, LightInterceptor, R1, 0, ship(0));
    }
    const std::vector<GroupOrder*> orders = ordersInList();
    ASSERT_EQ(3u, orders.size());
    // Builds at one builder queue up: each starts when the one before it is done, so the third
    // ends three build times from now and not one.
    EXPECT_EQ(static_cast<int32_t>(universe.frame) + 3 * statics->buildTime, orders[2]->buildDoneFrame);
    // The whole price of all three is taken when they are ordered, before any of them is finished.
    EXPECT_EQ(100000 - 3 * statics->buildCost, universe.players[0].resourceUnits);
    EXPECT_EQ(3, cmdBuildsPendingCount(LightInterceptor, ship(0), 0));
}

TEST_F(EntryTest, UnaffordableOrBadBuildsChangeNothing)
{
    const ShipStatics* statics = univShipStatics(LightInterceptor, R1);
    ASSERT_GT(statics->buildCost, 0);
    // One unit below the price, the nearest amount that must still be refused.
    universe.players[0].resourceUnits = statics->buildCost - 1;
    cmdBuildShipTimed(&universe.orders, LightInterceptor, R1, 0, ship(0));
    // Player numbers on both sides of the valid range and then a negative ship type: none may
    // leave an order or change the funds.
    cmdBuildShipTimed(&universe.orders, LightInterceptor, R1, 7, ship(0));
    cmdBuildShipTimed(&universe.orders, LightInterceptor, R1, -1, ship(0));
    cmdBuildShipTimed(&universe.orders, -5, R1, 0, ship(0));
    EXPECT_EQ(0u, universe.orders.count);
    EXPECT_EQ(statics->buildCost - 1, universe.players[0].resourceUnits);
    // Making the ship directly has its own checks: an unknown player or a missing builder gives
    // null, which callers have to expect.
    EXPECT_EQ(nullptr, cmdBuiltShipCreate(&universe.orders, LightInterceptor, R1, 12, ship(0)));
    EXPECT_EQ(nullptr, cmdBuiltShipCreate(&universe.orders, LightInterceptor, R1, 0, nullptr));
}

TEST_F(EntryTest, BuiltShipLeavesAnAutoLaunchingMothership)
{
    // The player's setting is the only difference between the two builds. Off, the ship stays
    // without an order; on, the creation itself gives it a launch order from its builder.
    universe.players[0].autoLaunch = 0;
    Ship* kept = cmdBuiltShipCreate(&universe.orders, LightInterceptor, R1, 0, ship(0));
    ASSERT_NE(nullptr, kept);
    EXPECT_EQ(nullptr, kept->order);
    universe.players[0].autoLaunch = 1;
    Ship* launched = cmdBuiltShipCreate(&universe.orders, LightInterceptor, R1, 0, ship(0));
    ASSERT_NE(nullptr, launched);
    ASSERT_NE(nullptr, launched->order);
    EXPECT_EQ(ORDER_LAUNCH, launched->order->type);
    EXPECT_EQ(ship(0), launched->order->launchHost);
}

TEST_F(EntryTest, ResourceTransfers)
{
    struct Case {
        int32_t to, from, amount, kind;
        bool moves;
    };
    // The first case and the last are the only ones that move anything. The last sends exactly
    // what the player has, 1000, and is allowed; 1001 is not. The others fail on amount, kind, an
    // unknown player or a transfer to oneself.
    const Case cases[] = {
        {1, 0, 300, 0, true},    {1, 0, 0, 0, false},   {1, 0, -50, 0, false},  {1, 0, 300, 101, false},
        {1, 0, 300, 103, false}, {1, 0, 1001, 0, false}, {5, 0, 300, 0, false}, {1, -1, 300, 0, false},
        {0, 0, 300, 0, false},   {1, 0, 1000, 0, true},
    };
    for (const Case& c : cases) {
        // Reset for each case, so that a transfer allowed earlier does not change what the next
        // one can afford.
        universe.players[0].resourceUnits = 1000;
        universe.players[1].resourceUnits = 0;
        cmdResourcesTransfer(0, c.to, c.from, c.amount, c.kind);
        EXPECT_EQ(c.moves ? 1000 - c.amount : 1000, universe.players[0].resourceUnits) << c.amount << " " << c.kind;
        EXPECT_EQ(c.moves ? c.amount : 0, universe.players[1].resourceUnits) << c.amount << " " << c.kind;
    }
    // The receiver is marked as out of the game; an otherwise valid transfer of 10 is then
    // refused.
    universe.players[1].state = 1;
    universe.players[0].resourceUnits = 1000;
    cmdResourcesTransfer(0, 1, 0, 10, 0);
    EXPECT_EQ(1000, universe.players[0].resourceUnits);
}

TEST_F(EntryTest, TacticsOutsideTheirRangeAreRefused)
{
    ShipList ships{interceptor(0)};
    // Starts in the middle of the range 0 to 2, so a value that was clamped instead of refused
    // would show: -1 would give 0 and 3 would give 2.
    interceptor(0)->tactics = 1;
    for (int32_t bad : {-1, 3, 1000}) {
        cmdTacticsSet(&universe.orders, ships, bad);
        EXPECT_EQ(1, interceptor(0)->tactics);
    }
    cmdTacticsSet(&universe.orders, ships, 2);
    EXPECT_EQ(2, interceptor(0)->tactics);
}

// Each ship dies at a random moment within one time unit of the order. Two different times show
// that each ship has a draw of its own instead of sharing one.
TEST_F(EntryTest, ScuttleDrawsOnceFromTheUniverseStreamPerShip)
{
    ShipList ships{interceptor(0), interceptor(1)};
    universe.time = 50.0f;
    cmdScuttleShips(&universe.orders, ships);
    for (int i = 0; i < 2; i++) {
        EXPECT_GE(interceptor(i)->deathTime, 50.0f);
        EXPECT_LE(interceptor(i)->deathTime, 51.0f);
    }
    EXPECT_NE(interceptor(0)->deathTime, interceptor(1)->deathTime);
}

TEST_F(EntryTest, ParadeAroundTheMothership)
{
    // The mothership stands in the middle of the selection. It becomes what the others parade
    // around and is left out of the order, while the fighters keep their sequence.
    ShipList ships{interceptor(0), ship(0), interceptor(1)};
    cmdParadeShips(&universe.orders, ships);
    ASSERT_EQ(1u, universe.orders.count);
    GroupOrder* parade = interceptor(0)->order;
    EXPECT_EQ(ORDER_PARADE, parade->type);
    EXPECT_EQ((std::vector<Ship*>{interceptor(0), interceptor(1)}), entriesOf(parade->ships));
    EXPECT_EQ(nullptr, ship(0)->order);
    // No mothership is selected here, so there is nothing to parade around and the ship gets no
    // order.
    ShipList noHost{interceptor(2)};
    cmdParadeShips(&universe.orders, noHost);
    EXPECT_EQ(nullptr, interceptor(2)->order);
}

} // namespace

namespace {

TEST_F(EntryTest, FormationTypesOutsideTheTableAreRefused)
{
    ShipList pair{interceptor(0), interceptor(1)};
    // Besides numbers outside the table, the two special values NO_FORMATION and SAME_FORMATION
    // are refused: they name no shape that ships could take up.
    for (int32_t bad : {-1, int32_t(NO_FORMATION), int32_t(SAME_FORMATION), 99}) {
        formationShips(&universe.orders, pair, bad);
        EXPECT_EQ(0u, universe.orders.count) << bad;
    }
    formationShips(&universe.orders, pair, SPHERE_FORMATION);
    ASSERT_EQ(1u, universe.orders.count);
    EXPECT_EQ(SPHERE_FORMATION, interceptor(0)->order->formationType);
}

TEST_F(EntryTest, ResearchCommandsReachTheLabs)
{
    PlayerRecord* player = &universe.players[1];
    // Gives the player fresh research data and then one lab, number 0, the only one that the
    // commands below can reach.
    rmPlayerInit(player, 1, 0);
    rmLabAdd(player);
    // The arguments are operation, player, lab and technology. Operation 0 starts research on
    // technology 5 and operation 1 stops it, after which the topic is removed as well.
    cmdResearchCommand(0, 1, 0, 5);
    ASSERT_EQ(LAB_RESEARCHING, player->research.labs[0].state);
    EXPECT_EQ(5, player->research.labs[0].topic->technology);
    cmdResearchCommand(1, 1, 0, 5);
    EXPECT_EQ(LAB_IDLE, player->research.labs[0].state);
    EXPECT_EQ(0u, player->research.topics.count);
    // One bad value per call: an unknown operation, a player above and one below the range, and a
    // negative lab. The lab must stay idle through all of them.
    cmdResearchCommand(2, 1, 0, 5);
    cmdResearchCommand(0, 9, 0, 5);
    cmdResearchCommand(0, -1, 0, 5);
    cmdResearchCommand(0, 1, -3, 5);
    EXPECT_EQ(LAB_IDLE, player->research.labs[0].state) << "unknown operation, player or lab";
    EXPECT_EQ(0u, player->research.topics.count);
    // Clears the lab and its state again, so the player is left without research data from this
    // test.
    rmPlayerInit(player, 1, 0);
}

TEST_F(EntryTest, ConstructionJobsReachTheConstructionManagerForABuilderOfAPlayerInTheGame)
{
    cmInit();
    cmdConstructionJob(1, &universe.orders, 1, LightInterceptor, R1, 0, ship(0));
    ASSERT_EQ(1u, cmJobs.count);
    cmdConstructionJob(1, &universe.orders, 1, LightInterceptor, R1, 0, nullptr);
    cmdConstructionJob(1, &universe.orders, 1, LightInterceptor, R1, 9, ship(0));
    cmdConstructionJob(1, &universe.orders, 1, LightInterceptor, R1, -1, ship(0));
    // The builder is valid and belongs to player 1, so the player's state is the only reason for
    // the refusal. It is reset right after the call.
    universe.players[1].state = 1;
    cmdConstructionJob(1, &universe.orders, 1, LightInterceptor, R2, 1, enemy(0));
    universe.players[1].state = 0;
    EXPECT_EQ(1u, cmJobs.count) << "no builder, no such player, or the player is out";
    cmExit();
    // The same call that added a job at the start. Now that the manager is closed it must add
    // none, and the list stays at 0.
    cmdConstructionJob(1, &universe.orders, 1, LightInterceptor, R1, 0, ship(0));
    EXPECT_EQ(0u, cmJobs.count) << "without the construction manager the job is dropped";
}

} // namespace
