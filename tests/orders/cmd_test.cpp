// Order records and the order list: removal rules, reasons, clean-ups, the
// list's order and deletion while the list is walked.
#include "orders_fixture.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "core/tweak.h"
#include "orders/cmdentry.h"
#include "orders/cmdnetlog.h"
#include "orders/dock.h"
#include "universe/univnew.h"
#include "orders/formation.h"
#include "orders/parade.h"
#include "render/camcmd.h"
#include "script/sp.h"
#include "tests/support/digest_scenarios.h"
#include "universe/univstats.h"

namespace {

// Passed as the point a move starts from. Paired with far it describes a shift of 20000 along x
// alone, so a ship's ownDestination.x is clearly nonzero after such a move.
const Vector3 origin = {0.0f, 0.0f, 0.0f};
const Vector3 far = {20000.0f, 0.0f, 0.0f};

// Ships leave in two calls so that both outcomes show: an order that still holds ships lives on
// with a shorter list, and one that loses its last ship is deleted.
TEST_F(OrdersTest, LastShipLeavingDeletesTheOrder)
{
    ShipList abc{interceptor(0), interceptor(1), interceptor(2)};
    cmdMoveShips(&universe.orders, abc, origin, far);
    ASSERT_EQ(1u, universe.orders.count);
    // Taken before the removal, because the leaving ship's own order pointer is null afterwards
    // and could no longer lead to the list.
    GroupOrder* order = interceptor(0)->order;
    ShipList a{interceptor(0)};
    cmdRemoveShipsFromOrders(&universe.orders, a);
    // The list was 0, 1, 2. The last entry fills the freed slot, so what remains reads 2, 1 and
    // the order of the ships is not kept.
    EXPECT_EQ((std::vector<Ship*>{interceptor(2), interceptor(1)}), entriesOf(order->ships));
    EXPECT_EQ(nullptr, interceptor(0)->order);
    ShipList bc{interceptor(1), interceptor(2)};
    cmdRemoveShipsFromOrders(&universe.orders, bc);
    // The order is gone here, so the checks read the list's count and the ship's pointer and leave
    // the old order pointer alone.
    EXPECT_EQ(0u, universe.orders.count);
    EXPECT_EQ(nullptr, interceptor(1)->order);
}

// Only the orders that hold one of the ships change: the one between them
// keeps its list as it was, entry for entry.
TEST_F(OrdersTest, RemovalTouchesOnlyTheOrdersHoldingTheShips)
{
    ShipList first{interceptor(0), interceptor(1), interceptor(2)};
    ShipList middle{interceptor(3), interceptor(4)};
    ShipList last{frigate()};
    cmdMoveShips(&universe.orders, first, origin, far);
    cmdMoveShips(&universe.orders, middle, origin, far);
    cmdMoveShips(&universe.orders, last, origin, far);
    ASSERT_EQ(3u, universe.orders.count);
    GroupOrder* firstOrder = interceptor(0)->order;
    GroupOrder* middleOrder = interceptor(3)->order;
    // A copy of the entries, not a pointer to the list: comparing the live list with itself would
    // prove nothing.
    const std::vector<Ship*> middleBefore = entriesOf(middleOrder->ships);
    // The ships are named against the order of the list, the last order's ship first. The
    // frigate's order is emptied and goes; the first order only shrinks.
    ShipList leaving{frigate(), interceptor(0)};
    cmdRemoveShipsFromOrders(&universe.orders, leaving);
    EXPECT_EQ((std::vector<GroupOrder*>{firstOrder, middleOrder}), ordersInList());
    EXPECT_EQ((std::vector<Ship*>{interceptor(2), interceptor(1)}), entriesOf(firstOrder->ships));
    EXPECT_EQ(middleBefore, entriesOf(middleOrder->ships));
    EXPECT_EQ(middleOrder, interceptor(4)->order);
    EXPECT_EQ(nullptr, frigate()->order);
    EXPECT_EQ(nullptr, interceptor(0)->order);
}

// A formation can outlive its leader, but its type then depends on what kind of ship led it. Each
// case forms a pair, makes the leader leave and reads the type that the remaining order carries.
TEST_F(OrdersTest, FormationLeaderLeaving)
{
    struct Case {
        int32_t type;
        int32_t leaderType;
        int32_t after;
    };
    // The first two cases keep their type when an interceptor leaves the lead. The third differs
    // from the second only in the leader's type, and that alone turns the wall into a custom
    // formation.
    const Case cases[] = {
        {DELTA_FORMATION, LightInterceptor, DELTA_FORMATION},
        {WALL_FORMATION, LightInterceptor, WALL_FORMATION},
        {WALL_FORMATION, TargetDrone, CUSTOM_FORMATION},
    };
    for (const Case& c : cases) {
        ShipList pair{interceptor(0), interceptor(1)};
        formationShips(&universe.orders, pair, c.type);
        GroupOrder* order = interceptor(0)->order;
        ASSERT_NE(nullptr, order);
        // The formation chooses its leader.
        Ship* first = order->ships->ship[0];
        Ship* second = order->ships->ship[1];
        // The leader only poses as the case's type during the removal. The real type is put back
        // at once, since the next case forms up the same two ships.
        const int32_t savedType = first->shipType;
        first->shipType = c.leaderType;
        ShipList leader{first};
        cmdRemoveShipsFromOrders(&universe.orders, leader);
        first->shipType = savedType;
        ASSERT_EQ(1u, universe.orders.count);
        EXPECT_EQ((std::vector<Ship*>{second}), entriesOf(order->ships));
        EXPECT_EQ(c.after, order->formationType);
        // Both ends of the link are checked: the leaver's formationOrder is cleared, while the
        // ship that stays still points at the same order object.
        EXPECT_EQ(nullptr, first->formationOrder);
        EXPECT_EQ(order, second->formationOrder);
        // Empties the order so that the next case starts from an empty list, which the count of 1
        // above relies on.
        ShipList rest{second};
        cmdRemoveShipsFromOrders(&universe.orders, rest);
        EXPECT_EQ(0u, universe.orders.count);
    }
}

TEST_F(OrdersTest, CloakedTargetStaysForPlayersThatDetectIt)
{
    ShipList targets{enemy(0)};
    ShipList ours{interceptor(0)};
    ShipList theirs{enemy(1)};
    ShipList friendly{interceptor(1)};
    // Two separate calls give two orders with the same target, so the cloaking can take it from
    // one and leave it in the other.
    cmdAttackShips(&universe.orders, ours, targets);
    cmdAttackShips(&universe.orders, friendly, targets);
    GroupOrder* detecting = interceptor(0)->order;
    GroupOrder* blind = interceptor(1)->order;
    // With a single shared order the two checks at the end would read the same target list and
    // contradict each other.
    ASSERT_NE(detecting, blind);
    // Only player 0 detects the cloaked ship; the second order is made player 1's.
    enemy(0)->seenByPlayers = 1u << 0;
    // The owner is changed only around the call. Bit 0 of seenByPlayers is set and bit 1 is not,
    // so an order of player 0 keeps the target and one of player 1 loses it.
    interceptor(1)->owner = &universe.players[1];
    cmdShipCloakedRemove(enemy(0));
    interceptor(1)->owner = &universe.players[0];
    EXPECT_EQ(1, detecting->targets->numShips);
    // The emptied order and its target list still exist after the call; only the number of targets
    // has dropped to 0.
    EXPECT_EQ(0, blind->targets->numShips);
}

// One ship is both builder and parade host, so two orders depend on it without holding it. Leaving
// by detachment must spare both; only its death may touch them.
TEST_F(OrdersTest, ShipLeavingTheGameKeepsOrdersThatDependOnIt)
{
    Ship* host = ship(0);
    // Enough to pay for the build, as a build that cannot be paid makes no order and the count of
    // 2 below would fail.
    universe.players[0].resourceUnits = 100000;
    cmdBuildShipTimed(&universe.orders, LightInterceptor, R1, 0, host);
    ParadeData* parade = nullptr;
    cmdParadeJoin(&universe.orders, interceptor(0), host);
    parade = static_cast<ParadeData*>(interceptor(0)->order->parade);
    ASSERT_EQ(host, parade->host);
    ASSERT_EQ(2u, universe.orders.count);

    // Same host, milder event: both orders stay and the parade keeps its type. The death further
    // down is what separates the two calls.
    cmdShipDetachedRemove(host);
    EXPECT_EQ(2u, universe.orders.count);
    EXPECT_EQ(ORDER_PARADE, interceptor(0)->order->type);

    cmdShipDiedRemove(&universe.orders, host);
    // The build order is gone with its builder; the parade became a halt.
    ASSERT_EQ(1u, universe.orders.count);
    // The parading ship is still alive, so its order is converted instead of deleted, and the
    // parade data that named the dead host is dropped with it.
    EXPECT_EQ(ORDER_HALT, interceptor(0)->order->type);
    EXPECT_EQ(nullptr, interceptor(0)->order->parade);
}

// Capture and death are run on the same target in turn: the list of two stays at two after the
// capture and falls to one after the death.
TEST_F(OrdersTest, CapturedTargetStaysASpecialTargetUntilItDies)
{
    ShipList specialists{interceptor(0)};
    ShipList targets{enemy(0), enemy(1)};
    cmdSpecialShips(&universe.orders, specialists, targets);
    GroupOrder* special = interceptor(0)->order;
    ASSERT_NE(nullptr, special);
    ASSERT_EQ(ORDER_SPECIAL, special->type);
    cmdShipCapturedRemove(enemy(0));
    EXPECT_EQ(2, special->specialTargets->numShips);
    cmdShipDiedRemove(&universe.orders, enemy(0));
    EXPECT_EQ((std::vector<Ship*>{enemy(1)}), entriesOf(special->specialTargets));
}

TEST_F(OrdersTest, CapturedShipsAndUnseenCloakedEnemiesLeaveTheCameraFocus)
{
    // camCmdMain is shared by the whole program, so the test starts it from a reset state and
    // closes it at the end.
    camCmdReset(&camCmdMain);
    ShipList focus{interceptor(0), enemy(0), enemy(1)};
    camCmdFocusNear(&camCmdMain, focus);
    // Points at the list inside the current camera entry, so the later checks see it edited in
    // place, from 3 ships to 2 and then to 1.
    const SelectionList* current = camCmdMain.currentEntry->focus;
    ASSERT_EQ(3, current->numShips);
    // The two enemies differ only in this mask: no bit set for the first, the bit of player 0 for
    // the second. That is what decides which one leaves the focus when both cloak.
    enemy(0)->seenByPlayers = 0;
    enemy(1)->seenByPlayers = 1u << 0;
    cmdShipCloakedRemove(enemy(0));
    cmdShipCloakedRemove(enemy(1));
    cmdShipCloakedRemove(interceptor(0));
    EXPECT_EQ(2, current->numShips) << "the unseen enemy goes, the seen one and our own ship stay";
    EXPECT_FALSE(selListHasShip(current, enemy(0)));
    // Cloaking left this ship in the focus, but capture takes it out, which leaves the seen enemy
    // as the only entry.
    cmdShipCapturedRemove(interceptor(0));
    EXPECT_EQ((std::vector<Ship*>{enemy(1)}), entriesOf(current));
    camCmdClose(&camCmdMain);
}

// The guards are alive and unharmed, but the only ship they protect dies. With no charge left the
// order has no purpose and is deleted, and the guards are set free.
TEST_F(OrdersTest, DeathEndsAnEmptiedGuardOrder)
{
    ShipList guards{interceptor(0), interceptor(1)};
    ShipList charge{frigate()};
    GroupOrder* guard = cmdProtectShips(&universe.orders, guards, charge);
    ASSERT_NE(nullptr, guard);
    // Compared as a whole, not bit by bit: a new guard order carries this one flag and no other.
    EXPECT_EQ(ORDERFLAG_PROTECT, guard->flags);
    cmdShipDiedRemove(&universe.orders, frigate());
    EXPECT_EQ(0u, universe.orders.count);
    EXPECT_EQ(nullptr, interceptor(0)->order);
}

TEST_F(OrdersTest, DataCleanupKeepsFlyOnOnlyAfterAnAttack)
{
    ShipList attackers{interceptor(0)};
    ShipList targets{enemy(0)};
    cmdAttackShips(&universe.orders, attackers, targets);
    GroupOrder* attack = interceptor(0)->order;
    // Set by hand on an attack here and on a move below, so the order's type is the only thing
    // that can decide whether the flag outlives the clean-up.
    attack->flags |= ORDERFLAG_FLYON;
    cmdOrderDataCleanup(attack);
    EXPECT_NE(0, attack->flags & ORDERFLAG_FLYON);
    EXPECT_EQ(nullptr, attack->targets);

    ShipList movers{interceptor(1)};
    cmdMoveShips(&universe.orders, movers, origin, far);
    GroupOrder* move = interceptor(1)->order;
    move->flags |= ORDERFLAG_FLYON;
    cmdOrderDataCleanup(move);
    EXPECT_EQ(0, move->flags & ORDERFLAG_FLYON);
    // Cleaning a move also resets the ships' own destinations: the x set by the move to far is
    // back at 0.
    EXPECT_EQ(0.0f, interceptor(1)->ownDestination.x);
}

// The launch is given last and still comes first: the list goes from move, halt to launch, move,
// halt.
TEST_F(OrdersTest, NewOrdersAtTheTailLaunchOrdersAtTheHead)
{
    ShipList first{interceptor(0)};
    ShipList second{interceptor(1)};
    cmdMoveShips(&universe.orders, first, origin, far);
    cmdHaltShips(&universe.orders, second);
    Ship* built = cmdBuiltShipCreate(&universe.orders, LightInterceptor, R1, 0, frigate());
    ASSERT_NE(nullptr, built);
    ShipList inside{built};
    cmdLaunchShips(&universe.orders, inside, frigate());
    const std::vector<GroupOrder*> orders = ordersInList();
    ASSERT_EQ(3u, orders.size());
    EXPECT_EQ(ORDER_LAUNCH, orders[0]->type);
    EXPECT_EQ(frigate(), orders[0]->launchHost);
    EXPECT_EQ(ORDER_MOVE, orders[1]->type);
    EXPECT_EQ(ORDER_HALT, orders[2]->type);
    // A launch of a ship already launching changes nothing.
    cmdLaunchShips(&universe.orders, inside, frigate());
    EXPECT_EQ(3u, universe.orders.count);
}

// The orders holding any of the ships, by the plain walk of the whole list.
std::vector<GroupOrder*> ordersHoldingByWalk(const SelectionList* ships)
{
    std::vector<GroupOrder*> holding;
    for (GroupOrder* order = cmdOrderFirst(&universe.orders); order != nullptr; order = cmdOrderNext(order)) {
        // The test is made once per order, so an order that holds several of the ships is listed
        // once.
        if (selListsOverlap(ships, order->ships)) {
            holding.push_back(order);
        }
    }
    return holding;
}

// Stepping through the ships' own orders visits what the plain walk visits,
// in list order, whatever the order of the ships and wherever the launch
// orders went; an order deleted on the way is passed over, and one that a
// step makes for one of the ships is still visited.
TEST_F(OrdersTest, TheShipsOrdersAreSteppedInListOrder)
{
    // With the launch at the head the list becomes launch, move of 0 and 1, halt of 2, move of 3
    // and 4, move of the frigate. The indexes into all below follow this order.
    ShipList a{interceptor(0), interceptor(1)};
    ShipList b{interceptor(2)};
    ShipList c{interceptor(3), interceptor(4)};
    ShipList d{frigate()};
    cmdMoveShips(&universe.orders, a, origin, far);
    cmdHaltShips(&universe.orders, b);
    cmdMoveShips(&universe.orders, c, origin, far);
    cmdMoveShips(&universe.orders, d, far, origin);
    Ship* built = cmdBuiltShipCreate(&universe.orders, LightInterceptor, R1, 0, frigate());
    ASSERT_NE(nullptr, built);
    ShipList inside{built};
    cmdLaunchShips(&universe.orders, inside, frigate());
    ASSERT_EQ(ORDER_LAUNCH, ordersInList()[0]->type);
    // Collects the orders visited and runs atEach on each one. A null order starts the stepping;
    // after that the order just visited is handed back in, even if atEach has deleted it, so the
    // steps must lie between walk begin and walk end.
    auto stepped = [](const SelectionList* ships, auto atEach) {
        std::vector<GroupOrder*> visited;
        cmdOrderWalkBegin();
        for (GroupOrder* order = cmdShipsOrderNext(ships, nullptr); order != nullptr;
             order = cmdShipsOrderNext(ships, order)) {
            visited.push_back(order);
            atEach(order);
        }
        cmdOrderWalkEnd();
        return visited;
    };
    const auto nothing = [](GroupOrder*) {};
    // Six ships for five orders, in mixed order: 3 and 4 share an order that must be visited once,
    // and the first move is reached through ship 1 alone.
    ShipList scattered{frigate(), interceptor(3), interceptor(1), built, interceptor(2), interceptor(4)};
    const std::vector<GroupOrder*> all = ordersHoldingByWalk(scattered);
    ASSERT_EQ(5u, all.size());
    EXPECT_EQ(all, stepped(scattered, nothing));
    ShipList some{frigate(), interceptor(0)};
    EXPECT_EQ(ordersHoldingByWalk(some), stepped(some, nothing));
    // This ship belongs to no order, so the very first step already returns null.
    ShipList free{ship(1)};
    EXPECT_EQ(std::vector<GroupOrder*>{}, stepped(free, nothing));

    // Both pointers are taken while the ships still belong to these orders; the halt is deleted
    // below and its ship then gets another order.
    GroupOrder* halt = interceptor(2)->order;
    GroupOrder* lastMove = frigate()->order;
    // Entry 2 of all is the halt. It is removed while entry 0 is visited, so the stepping must go
    // from entry 1 straight to entry 3.
    EXPECT_EQ((std::vector<GroupOrder*>{all[0], all[1], all[3], all[4]}),
              stepped(scattered, [&](GroupOrder* order) {
                  if (order == all[0]) {
                      cmdOrderRemove(halt);
                  }
              }));
    // The halted ship is given a move of its own at the tail while the first
    // move is stepped: its new order comes last.
    ShipList again{interceptor(2)};
    // Gives the ship an order again after its first halt was deleted. It goes behind the frigate's
    // move, so the list is now launch, move, move, move, halt.
    cmdHaltShips(&universe.orders, again);
    const std::vector<GroupOrder*> moved = stepped(scattered, [&](GroupOrder* order) {
        if (order == all[1]) {
            cmdMoveShips(&universe.orders, again, far, origin);
        }
    });
    ASSERT_EQ(5u, moved.size());
    EXPECT_EQ(lastMove, moved[3]);
    EXPECT_EQ(interceptor(2)->order, moved[4]);
    EXPECT_EQ(ordersInList().back(), moved[4]);
}

// What the stepping above stands on: through every scenario's ticks each ship
// that a live order holds points at that order.
TEST(OrderLinks, EveryShipOfAnOrderPointsAtItThroughTheScenarios)
{
    // Counts the links checked. Without it the test would also pass if no scenario ever put a ship
    // into an order.
    size_t held = 0;
    for (const DigestScenario& scenario : digestScenarios()) {
        SCOPED_TRACE(scenario.name);
        digestScenarioRun(scenario, {}, [&](int tick) {
            for (GroupOrder* order = cmdOrderFirst(&universe.orders); order != nullptr; order = cmdOrderNext(order)) {
                // The ship list is read without a null check. An order awaiting deletion has a
                // null list, but the stepping passes over such orders.
                for (int32_t i = 0; i < order->ships->numShips; i++) {
                    EXPECT_EQ(order, order->ships->ship[i]->order) << "tick " << tick << ", order type " << order->type;
                    ++held;
                }
            }
            return !HasFailure();
        });
    }
    EXPECT_LT(0u, held) << "the scenarios give orders";
}

// An order deleted while another order's step is running stays readable (and
// skipped) until the walk ends, and is freed then.
TEST_F(OrdersTest, DeletionWhileTheListIsWalked)
{
    ShipList a{interceptor(0)};
    ShipList b{interceptor(1)};
    ShipList c{interceptor(2)};
    cmdMoveShips(&universe.orders, a, origin, far);
    cmdMoveShips(&universe.orders, b, origin, far);
    cmdMoveShips(&universe.orders, c, origin, far);
    GroupOrder* first = interceptor(0)->order;
    GroupOrder* second = interceptor(1)->order;
    std::vector<GroupOrder*> visited;
    // From here until the walk ends a deleted order is only marked. The loop needs this, because
    // it asks for the next order after the current one has been deleted by its own step.
    cmdOrderWalkBegin();
    for (GroupOrder* order = cmdOrderFirst(&universe.orders); order != nullptr; order = cmdOrderNext(order)) {
        visited.push_back(order);
        if (order == first) {
            // The step of the first order kills the ships of itself and of the next one.
            cmdShipDiedRemove(&universe.orders, interceptor(1));
            // The current order goes second, so when the loop moves on, both it and its neighbour
            // are already marked and the third order must still be found.
            cmdShipDiedRemove(&universe.orders, interceptor(0));
            EXPECT_EQ(1u, second->deletePending);
            EXPECT_EQ(nullptr, second->ships);
        }
    }
    // Marked orders still count as part of the list: 3 here although two are deleted, and 1 once
    // the walk has ended.
    EXPECT_EQ(3u, universe.orders.count);
    MemHeapReport before{};
    // The two reports enclose nothing but the end of the walk, so the drop of two blocks is
    // exactly the two marked orders being freed.
    memHeapReportGet(0, &before);
    cmdOrderWalkEnd();
    MemHeapReport after{};
    memHeapReportGet(0, &after);
    EXPECT_EQ(before.usedBlocks - 2, after.usedBlocks);
    EXPECT_EQ(nullptr, memHeapCheck());
    // The freed order's pointer is only compared as a value here, not read through.
    EXPECT_EQ((std::vector<GroupOrder*>{first, interceptor(2)->order}), visited);
    EXPECT_EQ(1u, universe.orders.count);
    EXPECT_EQ(interceptor(2)->order, ordersInList()[0]);
}

// Three orders tell the rule apart: a parade of player 0, a parade of the enemy and a move of
// player 0. While a mission jump is pending only the first is kept.
TEST_F(OrdersTest, OrderListFreeKeepsTheCurrentPlayersParadesOnAMissionJump)
{
    cmdParadeJoin(&universe.orders, interceptor(0), ship(0));
    cmdParadeJoin(&universe.orders, enemy(0), ship(9));
    ShipList movers{interceptor(1)};
    cmdMoveShips(&universe.orders, movers, origin, far);
    spNextMissionPending = 1;
    cmdOrderListFree(&universe.orders);
    // The flag is global and is put back at once, so the second call is an ordinary free that
    // empties the list completely.
    spNextMissionPending = 0;
    ASSERT_EQ(1u, universe.orders.count);
    EXPECT_EQ(interceptor(0)->order, ordersInList()[0]);
    EXPECT_EQ(nullptr, enemy(0)->order);
    cmdOrderListFree(&universe.orders);
    EXPECT_EQ(0u, universe.orders.count);
}

// The lowered limit is 1 fighter. One inside is not over it, two are; after that each exception is
// switched on alone to show that it turns the answer back to 0.
TEST_F(OrdersTest, HostOverCapacity)
{
    Ship* host = ship(0);
    auto* inside = static_cast<ShipsInside*>(host->shipsInside);
    ASSERT_NE(nullptr, inside);
    ShipStatics* statics = univShipStatics(Mothership, R1);
    const int16_t savedFighters = statics->maxDockableFighters;
    // The statics are shared by all ships of this type and race. Everything from here on uses
    // EXPECT, which carries on after a failure, so the restoring lines at the end are reached.
    statics->maxDockableFighters = 1;
    ListNode nodes[2] = {};
    listAppend(&inside->ships, &nodes[0], interceptor(0));
    EXPECT_EQ(0, cmdHostOverCapacity(host, interceptor(1)));
    listAppend(&inside->ships, &nodes[1], interceptor(1));
    EXPECT_EQ(1, cmdHostOverCapacity(host, interceptor(1)));
    // The same full host, asked about a frigate: the excess of fighters does not count against it.
    EXPECT_EQ(0, cmdHostOverCapacity(host, frigate()));
    interceptor(1)->flags2 |= SHIP2_StayDocked;
    EXPECT_EQ(0, cmdHostOverCapacity(host, interceptor(1)));
    interceptor(1)->flags2 &= ~SHIP2_StayDocked;
    spHyperspaceState = 1;
    EXPECT_EQ(0, cmdHostOverCapacity(host, interceptor(1)));
    spHyperspaceState = 0;
    // The nodes are local to this test, so the host's list must let go of them before the function
    // returns.
    listSetEmpty(&inside->ships);
    statics->maxDockableFighters = savedFighters;
}

TEST(CommandLayerTweaks, SquaredKeysAreSquaredByTheirParser)
{
    const TweakEntry* row = tweakTableFind(cmdTweakTable, "WINGMAN_JOIN_MAX_DIST");
    ASSERT_NE(nullptr, row);
    const float saved = WINGMAN_JOIN_MAX_DIST;
    // A writable array, since the parser takes the text as a plain char pointer. The file gives a
    // distance of 200 and the variable receives 200 * 200 = 40000.
    char value[] = "200";
    row->parser(nullptr, value, row->variable, row->size);
    EXPECT_EQ(40000.0f, WINGMAN_JOIN_MAX_DIST);
    WINGMAN_JOIN_MAX_DIST = saved;
    // A key with an index in brackets is found as one whole name.
    ASSERT_NE(nullptr, tweakTableFind(cmdTweakTable, "FIGHTER_PAIR_CHECK_RATE[Aggressive]"));
}

} // namespace

// The network log's order records, byte for byte; with the log closed
// nothing is written.
TEST_F(OrdersTest, NetlogRecordsOfShipsAndTargets)
{
    // Turns each value into two bytes, low byte first, and drops what lies above 16 bits: 0xFFFE
    // becomes FE FF.
    auto bytesOf = [](std::initializer_list<uint32_t> words16) {
        std::vector<uint8_t> bytes;
        for (uint32_t word : words16) {
            bytes.push_back(uint8_t(word));
            bytes.push_back(uint8_t(word >> 8));
        }
        return bytes;
    };
    ShipList ships{interceptor(0), interceptor(1)};
    // The asteroid and the wreck travel in a list of ship pointers. The record must therefore take
    // the kind and the matching id from each object itself.
    ShipList targets{enemy(0), reinterpret_cast<Ship*>(contents.asteroids[0]),
                     reinterpret_cast<Ship*>(contents.shipwreck)};
    // With no log open the three calls below must leave no trace; the log opened afterwards starts
    // empty.
    univSyncLogFile = nullptr;
    cmdNetlogShipIds(7, ships);
    cmdNetlogShipId(nullptr);
    cmdNetlogTargetIds(7, targets);
    FILE* log = std::tmpfile();
    ASSERT_NE(nullptr, log);
    univSyncLogFile = log;
    cmdNetlogShipIds(-2, ships);
    cmdNetlogShipId(interceptor(1));
    cmdNetlogShipId(nullptr);
    cmdNetlogTargetIds(0x10005, targets);
    cmdNetlogShipIds(3, nullptr);
    univSyncLogFile = nullptr;
    std::vector<uint8_t> written(256);
    // C requires a repositioning between writing to a stream and reading from it, so this does
    // more than go back to the start.
    std::rewind(log);
    // The expected records come to 20 words, 40 bytes. The buffer of 256 leaves room for surplus
    // bytes, which would then show up in the comparison.
    written.resize(std::fread(written.data(), 1, written.size(), log));
    std::fclose(log);
    std::vector<uint8_t> expected;
    // The leading number takes 32 bits, low word first: -2 gives FFFE FFFF and 0x10005 gives 5, 1.
    // The ship count takes one word but the target count two. A null ship is written as FFFF, and
    // a null list as a count of 0.
    for (const std::vector<uint8_t>& part :
         {bytesOf({0xFFFE, 0xFFFF, 2, interceptor(0)->shipId, interceptor(1)->shipId}),
          bytesOf({interceptor(1)->shipId}), bytesOf({0xFFFF}),
          bytesOf({5, 1, 3, 0, OBJ_ShipType, enemy(0)->shipId, OBJ_AsteroidType, contents.asteroids[0]->resourceId,
                   OBJ_DerelictType, contents.shipwreck->derelictId}),
          bytesOf({3, 0, 0})}) {
        expected.insert(expected.end(), part.begin(), part.end());
    }
    EXPECT_EQ(expected, written);
}
