// Docking on the test universe: which hosts take which ships, the nearest
// host with its busy penalty, the reason a selection docks, the entry point's
// refusals, and ships docking on the real tick: a damaged fighter inside a
// mothership, a support frigate's latch, docking at once, and a retirement.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "../support/stream_draws.h"
#include "../support/tweak_kept.h"
#include "core/calllog.h"
#include "core/tweakfiles.h"
#include "orders/cmdentry.h"
#include "orders/dock.h"
#include "orders/dockproc.h"
#include "orders_fixture.h"
#include "universe/univdeath.h"
#include "universe/univnew.h"
#include "universe/univtick.h"

namespace {

// Fixture for tests that need live ships. The accessors fetch ships by a fixed index in the base
// fixture's universe. Ships added with newShip carry no cleanup of their own, so a test that
// reuses a host over several rounds takes them out or clears their orders itself.
class Docking : public OrdersTest {
protected:
    // A member rather than a local, so it spans exactly one test: gtest builds a new fixture
    // object for each TEST_F. The tests that overwrite CARRIERMOTHERDOCK_DELAY_FLYINSIDE and
    // TW_RETIRE_MONEYBACK_RATIO do not write the old values back themselves.
    TweakTableKept dockKept{dockTweakTable};
    Ship* mothership() { return ship(0); }
    Ship* collector() { return ship(1); }
    Ship* newShip(int32_t type, Vector3 position, uint16_t player = 0)
    {
        // The race follows the owning player, so passing player 1 changes both the owner and the
        // race the ship is built for.
        return univNewShipLinked(type, universe.players[player].race, &position, player, 2);
    }
    static void ticks(int count)
    {
        for (int i = 0; i < count; ++i) {
            univTickUpdate(UNIV_TICK_SECONDS);
        }
    }
    // Ticks until the test holds or the limit passes; the ticks run.
    template <typename Until> static int ticksUntil(int limit, Until until)
    {
        // The test is asked before each tick, so a condition that already holds returns 0. After
        // the last allowed tick it is not asked again, so a result equal to the limit means it was
        // not seen to hold; callers check for success with run < limit. Being asked once per tick
        // also lets a caller record passing states inside the test.
        int run = 0;
        while (run < limit && !until()) {
            univTickUpdate(UNIV_TICK_SECONDS);
            run++;
        }
        return run;
    }
    // The const is cast away so that a test can change what a host accepts. Statics describe a
    // ship type and race, not one ship, so a write can reach beyond the ship passed in. The tests
    // therefore put each changed field back at their end.
    static ShipStatics* staticsOf(Ship* ship) { return const_cast<ShipStatics*>(univShipStaticsOf(ship)); }
    void TearDown() override
    {
        // Done here because TearDown also runs when an ASSERT has left the test early, which may
        // happen while the auto-launch case still has the option at 1.
        universe.players[0].autoLaunch = 0;
        OrdersTest::TearDown();
    }
};

TEST_F(Docking, HostsTakeTheShipsTheirStaticsAndOwnersAllow)
{
    Ship* asf = newShip(AdvanceSupportFrigate, {-5000.0f, -800.0f, 0.0f});
    Ship* enemyMothership = ship(9);
    struct Case {
        const char* name;
        Ship* host;
        Ship* docker;
        uint32_t flags;
        uint32_t hostFlags;
        uint32_t hostFlags2;
        int32_t accepted;
    };
    // The rows work in contrasts. The four host states each spoil the pairing that the first row
    // accepts, and the two enemy rows differ only in SHIP2_AnyoneMayDock. The last row is the
    // counterpart of the retirement checks further down, where the statics flag is set and the
    // same pair is accepted.
    const Case cases[] = {
        {"a fighter at its mothership", mothership(), interceptor(0), DOCK_FOR_REPAIR, 0, 0, 1},
        {"a collector at its mothership", mothership(), collector(), DOCK_TO_DELIVER, 0, 0, 1},
        {"a frigate: no receive flag for other ships", mothership(), frigate(), DOCK_FOR_REPAIR, 0, 0, 0},
        {"a collector takes no ships", collector(), interceptor(0), DOCK_FOR_REPAIR, 0, 0, 0},
        {"a dying host", mothership(), interceptor(0), DOCK_FOR_REPAIR, SOF_Dead, 0, 0},
        {"a disabled host", mothership(), interceptor(0), DOCK_FOR_REPAIR, SOF_Disabled, 0, 0},
        {"a host being salvaged", mothership(), interceptor(0), DOCK_FOR_REPAIR, SOF_Salvaged, 0, 0},
        {"a host in hyperspace", mothership(), interceptor(0), DOCK_FOR_REPAIR, SOF_Hyperspace, 0, 0},
        {"an enemy host", enemyMothership, interceptor(0), DOCK_FOR_REPAIR, 0, 0, 0},
        {"an enemy host open to anyone", enemyMothership, interceptor(0), DOCK_FOR_REPAIR, 0, SHIP2_AnyoneMayDock, 1},
        {"a support frigate takes a fighter", asf, interceptor(0), DOCK_FOR_REPAIR, 0, 0, 1},
        {"no retirement without the flag", mothership(), interceptor(0), DOCK_TO_RETIRE, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // Both flag words are saved whole and written back after the check. Eight of the twelve
        // rows use the same mothership, so a leftover SOF_Dead, for example, would make later rows
        // fail or pass for the wrong reason.
        const uint32_t flags = c.host->flags;
        const uint32_t flags2 = c.host->flags2;
        c.host->flags |= c.hostFlags;
        c.host->flags2 |= c.hostFlags2;
        EXPECT_EQ(c.accepted, dockHostAccepts(c.docker, c.host, c.flags)) << c.name;
        c.host->flags = flags;
        c.host->flags2 = flags2;
    }

    // Retirement: a mothership only for the big ships, never a ship of the
    // host's own type.
    staticsOf(mothership())->canReceiveShipsForRetire = 1;
    staticsOf(asf)->canReceiveShipsForRetire = 1;
    EXPECT_EQ(1, dockHostAccepts(interceptor(0), mothership(), DOCK_TO_RETIRE));
    EXPECT_EQ(1, dockHostAccepts(interceptor(0), asf, DOCK_TO_RETIRE));
    // The support frigate has its retire flag set and has just accepted an interceptor, so only
    // the type of the docking ship can cause this refusal.
    EXPECT_EQ(0, dockHostAccepts(mothership(), asf, DOCK_TO_RETIRE)) << "a mothership needs a mothership";
    EXPECT_EQ(0, dockHostAccepts(mothership(), mothership(), DOCK_TO_RETIRE)) << "its own type";
    staticsOf(mothership())->canReceiveShipsForRetire = 0;
    staticsOf(asf)->canReceiveShipsForRetire = 0;

    // A fuel pod takes the swarmers only.
    asf->shipType = P2FuelPod;
    // One ship is tried under two types against the same host, so nothing but the type separates
    // the refusal from the acceptance. Both types are put back afterwards because the ships live
    // on until the fixture is torn down.
    Ship* swarmer = interceptor(1);
    EXPECT_EQ(0, dockHostAccepts(swarmer, asf, DOCK_FOR_FUEL));
    swarmer->shipType = P2Swarmer;
    EXPECT_EQ(1, dockHostAccepts(swarmer, asf, DOCK_FOR_FUEL));
    swarmer->shipType = LightInterceptor;
    asf->shipType = AdvanceSupportFrigate;
}

TEST_F(Docking, TheNearestHostPaysForItsBusyBaysAndSomeHostsAreNeverChosen)
{
    Ship* fighter = interceptor(0);
    fighter->position = {0.0f, 0.0f, 0.0f};
    mothership()->position = {4000.0f, 0.0f, 0.0f};
    // The fighter sits at the origin, so each host's x is its distance. The busy mothership costs
    // 4000 + 4000 = 8000. The support frigate loses at 8001 and wins at 7999, which pins the
    // penalty to within one unit.
    Ship* asf = newShip(AdvanceSupportFrigate, {-8001.0f, 0.0f, 0.0f});
    // The mothership takes two ships at a time; three have chosen it.
    staticsOf(mothership())->canHandleNumShipsDocking = 2;
    static_cast<DockStatus*>(mothership()->dockStatus)->busyCount = 3;
    EXPECT_EQ(mothership(), dockHostNearestFind(fighter, DOCK_FOR_REPAIR)) << "4000 + 2 x 2000 beats 8001";
    asf->position.x = -7999.0f;
    EXPECT_EQ(asf, dockHostNearestFind(fighter, DOCK_FOR_REPAIR));
    static_cast<DockStatus*>(mothership()->dockStatus)->busyCount = 0;
    staticsOf(mothership())->canHandleNumShipsDocking = 4;

    // A host that docks itself is no host; a far junk yard is never one.
    GroupOrder* own = cmdOrderNew(&universe.orders, ShipList{mothership()}, ORDER_DOCK, 0);
    // The order is attached by hand, without going through dockShips. With its bays idle again the
    // mothership at 4000 would beat the support frigate at 7999, so finding the frigate shows that
    // a docking host is skipped and not merely made dearer.
    mothership()->order = own;
    EXPECT_EQ(asf, dockHostNearestFind(fighter, DOCK_FOR_REPAIR));
    cmdOrderRemove(own);
    asf->shipType = JunkYardHQ;
    // The mothership is moved out to 90000 so that distance alone would favour the junk yard in
    // both checks. At 13000 it is still passed over and at 11000 it is taken, so the limit is a
    // cut-off and not a penalty. The mothership has no such limit, as it is found at 90000.
    asf->position.x = -13000.0f;
    mothership()->position.x = 90000.0f;
    EXPECT_EQ(mothership(), dockHostNearestFind(fighter, DOCK_FOR_REPAIR)) << "beyond 12000";
    asf->position.x = -11000.0f;
    EXPECT_EQ(asf, dockHostNearestFind(fighter, DOCK_FOR_REPAIR));
    asf->shipType = AdvanceSupportFrigate;

    // Collectors take deliveries from nobody by the search; nothing served: no host.
    staticsOf(collector())->canReceiveResources = 1;
    // Both receive flags are set so that missing statics cannot explain why the collector is
    // passed over. The search has to exclude it by itself, even with the mothership as far out as
    // 90000.
    staticsOf(collector())->canReceiveSomething = 1;
    collector()->position = {10.0f, 0.0f, 0.0f};
    EXPECT_EQ(mothership(), dockHostNearestFind(ship(2), DOCK_TO_DELIVER));
    staticsOf(collector())->canReceiveResources = 0;
    staticsOf(collector())->canReceiveSomething = 0;
    EXPECT_EQ(nullptr, dockHostNearestFind(fighter, DOCK_TO_RETIRE)) << "no host takes retired ships";
}

TEST_F(Docking, TheReasonASelectionDocksFor)
{
    const float fullHealth = staticsOf(interceptor(0))->maxhealth;
    const float fullFuel = staticsOf(interceptor(0))->maxfuel;
    struct Case {
        const char* name;
        std::vector<Ship*> ships;
        float health;
        float fuel;
        uint32_t reason;
    };
    // Health and fuel are fractions of each ship's own maximum. Halving one of them gives that
    // single reason. The collector row sets both to a tenth and still expects the same mask as the
    // healthy row, so a collector in the selection outweighs the damage.
    const Case cases[] = {
        {"capital ships only", {mothership(), ship(9)}, 1.0f, 1.0f, DOCK_FOR_FUEL_AND_REPAIR},
        {"a collector among them", {interceptor(0), collector()}, 0.1f, 0.1f, DOCK_FOR_FUEL | DOCK_FOR_REPAIR},
        {"healthy and fuelled", {interceptor(0), interceptor(1)}, 1.0f, 1.0f, DOCK_FOR_FUEL | DOCK_FOR_REPAIR},
        {"damaged", {interceptor(0), interceptor(1)}, 0.5f, 1.0f, DOCK_FOR_REPAIR},
        {"low on fuel", {interceptor(0), interceptor(1)}, 1.0f, 0.5f, DOCK_FOR_FUEL},
        {"both", {interceptor(0), interceptor(1)}, 0.5f, 0.5f, DOCK_FOR_FUEL_AND_REPAIR},
    };
    for (const Case& c : cases) {
        // The count given here is only room for the ships. The loop below fills the slots and
        // raises numShips itself, so the list has to start out empty.
        ShipList list(int32_t(c.ships.size()));
        for (Ship* s : c.ships) {
            list.list->ship[list.list->numShips++] = s;
            s->health = univShipStaticsOf(s)->maxhealth * c.health;
            s->fuel = univShipStaticsOf(s)->maxfuel * c.fuel;
        }
        EXPECT_EQ(c.reason, dockReasonGet(list)) << c.name;
    }
    interceptor(0)->health = fullHealth;
    interceptor(0)->fuel = fullFuel;
}

TEST_F(Docking, TheEntryPointRefusesWhatNoShipCanDo)
{
    // Capital ships do not dock.
    ShipList capital{mothership(), ship(9)};
    // The result is the number of ships that were given a dock order, so 0 together with an empty
    // order list means that the call left nothing behind.
    EXPECT_EQ(0, dockShips(&universe.orders, capital, DOCK_FOR_REPAIR, nullptr));
    EXPECT_TRUE(ordersInList().empty());
    // No given host: no ship got an order, none is counted.
    ShipList fighters{interceptor(0), interceptor(1)};
    // The mothership would take these fighters if it were searched for. The 0 shows that a null
    // host under DOCK_WITH_GIVEN_HOST is not replaced by a search.
    EXPECT_EQ(0, dockShips(&universe.orders, fighters, DOCK_WITH_GIVEN_HOST | DOCK_FOR_REPAIR, nullptr));
    EXPECT_TRUE(ordersInList().empty());
    EXPECT_EQ(nullptr, interceptor(0)->order);
    // A given host that docks itself refuses.
    GroupOrder* own = cmdOrderNew(&universe.orders, ShipList{mothership()}, ORDER_DOCK, 0);
    mothership()->order = own;
    EXPECT_EQ(0, dockShips(&universe.orders, fighters, DOCK_WITH_GIVEN_HOST | DOCK_FOR_REPAIR, mothership()));
    cmdOrderRemove(own);
    // The given host refuses ships it does not take (the frigate).
    ShipList mixed{interceptor(0), frigate()};
    selListKeepCapital(mixed); // only the frigate is left
    // The mothership's retire flag is not set until further down, so at this point it takes no
    // ship for retirement, whichever ship is left in the list.
    EXPECT_EQ(0, dockShips(&universe.orders, mixed, DOCK_WITH_GIVEN_HOST | DOCK_TO_RETIRE, mothership()));
    // Retirement keeps capital ships and drops research ships.
    Ship* research = newShip(ResearchShip, {-5000.0f, -3000.0f, 0.0f});
    ShipList retiring{frigate(), research};
    staticsOf(mothership())->canReceiveShipsForRetire = 1;
    // Two ships go in and one is counted: the frigate. No host is given, so the search has to find
    // the mothership, which it can do only now that its retire flag is set.
    EXPECT_EQ(1, dockShips(&universe.orders, retiring, DOCK_TO_RETIRE, nullptr));
    EXPECT_EQ(ORDER_DOCK, frigate()->order->type);
    EXPECT_EQ(mothership(), frigate()->dockHost);
    EXPECT_EQ(nullptr, research->order);
    staticsOf(mothership())->canReceiveShipsForRetire = 0;
}

// A damaged fighter docks inside its mothership: the bay is freed while it
// still flies in, it is repaired inside and stays there while auto-launch is
// off; with auto-launch on, or with more fighters inside than the host keeps,
// it comes out again.
TEST_F(Docking, ADamagedFighterIsRepairedInsideItsMothershipAndLaunchedByTheRules)
{
    testUniverseSampleBlobsSet();
    // Sets how long the fighter flies inside before its bay is given up. The loop below sees that
    // moment as dockPointIndex turning into DOCK_POINT_FREED_EARLY.
    CARRIERMOTHERDOCK_DELAY_FLYINSIDE = 2.0f;
    struct Case {
        const char* name;
        uint32_t autoLaunch;
        int16_t maxFighters;
        bool launched;
    };
    // The second row changes only auto-launch and the third only the limit, so each launch has a
    // single cause. With a limit of 0 the one fighter inside is already one too many.
    const Case cases[] = {
        {"auto-launch off", 0, 30, false},
        {"auto-launch on", 1, 30, true},
        {"more fighters inside than kept", 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each round needs a ship of its own: a fighter that stays inside is freed at the end of
        // its round, and a launched one is left flying.
        Ship* fighter = newShip(LightInterceptor, {-5000.0f, 0.0f, 3000.0f});
        const float maxhealth = univShipStaticsOf(fighter)->maxhealth;
        fighter->health = maxhealth * 0.3f;
        universe.players[0].autoLaunch = c.autoLaunch;
        const int16_t kept = staticsOf(mothership())->maxDockableFighters;
        staticsOf(mothership())->maxDockableFighters = c.maxFighters;
        ShipList one{fighter};
        ASSERT_EQ(1, dockShips(&universe.orders, one, DOCK_FOR_REPAIR, nullptr));
        EXPECT_EQ(mothership(), fighter->dockHost);
        // The host counts the fighter as soon as the order is given, before any tick has run. The
        // count must be back at 0 when the order ends, or the host would look busy to later
        // searches.
        EXPECT_EQ(1, static_cast<DockStatus*>(mothership()->dockStatus)->busyCount);
        bool freedEarly = false;
        bool wasInside = false;
        const uint16_t id = fighter->shipId;
        // The two flags stick once they are set, because both states can be over by the time the
        // order ends. The wait ends in one of two ways: a fighter that stays inside has no order
        // at all, and a launched one has an order of another type.
        const int run = ticksUntil(16 * 200, [&] {
            freedEarly = freedEarly || fighter->dockPointIndex == DOCK_POINT_FREED_EARLY;
            wasInside = wasInside || univShipHoldsShip(fighter, mothership());
            return fighter->order == nullptr || fighter->order->type != ORDER_DOCK;
        });
        std::printf("%s: %d ticks, inside %d, freed early %d\n", c.name, run, int(wasInside), int(freedEarly));
        ASSERT_LT(run, 16 * 200) << "the dock order ends";
        EXPECT_TRUE(freedEarly) << "the bay is freed after the fly-inside delay";
        EXPECT_TRUE(wasInside);
        // Compared exactly, so repair has to stop right at the maximum; starting from 0.3 of it,
        // neither a small overshoot nor a remainder is accepted.
        EXPECT_EQ(maxhealth, fighter->health);
        EXPECT_EQ(0, static_cast<DockStatus*>(mothership()->dockStatus)->busyCount);
        const bool inside = univShipHoldsShip(fighter, mothership()) != 0;
        EXPECT_EQ(!c.launched, inside);
        if (inside) {
            EXPECT_EQ(nullptr, fighter->order);
            EXPECT_EQ(mothership(), univShipHoldingShip(fighter));
            // The ship has to leave its host before it is freed, or the mothership would go on
            // holding a ship that no longer exists. It also keeps the next round's count of
            // fighters inside from starting at one.
            dockShipTakeOut(fighter, mothership());
            univFreeShip(fighter);
        } else {
            EXPECT_EQ(ORDER_PARADE, fighter->order->type) << "a launched ship rejoins its host";
            EXPECT_EQ(&universe.ships, fighter->shipsNode.list);
            // The old id still leads to the same object, so the ship was kept while it was inside
            // and not replaced by a new one at launch.
            EXPECT_EQ(fighter, univShipFromId(id, true));
            // Drops the parade order so that the next round does not start with an old order still
            // tied to the mothership.
            cmdRemoveShipsFromOrders(&universe.orders, one);
        }
        staticsOf(mothership())->maxDockableFighters = kept;
        // Every dock point must have been given back. A user left behind would make that point
        // look taken in the following rounds.
        for (int32_t i = 0; i < static_cast<DockStatus*>(mothership()->dockStatus)->numDockPoints; i++) {
            EXPECT_EQ(0, static_cast<DockStatus*>(mothership()->dockStatus)->points[i].users) << i;
        }
    }
}

TEST_F(Docking, ASupportFrigateLatchesAFighterRepairsItAndLetsItGo)
{
    testUniverseSampleBlobsSet();
    Ship* asf = newShip(AdvanceSupportFrigate, {-5000.0f, -1500.0f, 0.0f});
    Ship* fighter = interceptor(0);
    fighter->health = univShipStaticsOf(fighter)->maxhealth * 0.5f;
    ShipList one{fighter};
    // The support frigate is named as the host, so the nearest-host search and its distances play
    // no part in this test.
    ASSERT_EQ(1, dockShips(&universe.orders, one, DOCK_FOR_REPAIR | DOCK_WITH_GIVEN_HOST, asf));
    bool latched = false;
    // A latch lasts only for part of the docking, so it is recorded on the way and not read at the
    // end.
    const int run = ticksUntil(16 * 120, [&] {
        latched = latched || dockShipLatched(fighter) != 0;
        return fighter->order == nullptr || fighter->order->type != ORDER_DOCK;
    });
    ASSERT_LT(run, 16 * 120);
    EXPECT_TRUE(latched);
    EXPECT_EQ(univShipStaticsOf(fighter)->maxhealth, fighter->health);
    // Both links to the host must be gone once the dock order is over. The fighter still has an
    // order, but it is now a guarding one, unlike the parade order that follows a launch from a
    // mothership.
    EXPECT_EQ(nullptr, fighter->dockHost);
    EXPECT_EQ(nullptr, fighter->dockData);
    ASSERT_NE(nullptr, fighter->order);
    EXPECT_TRUE(fighter->order->flags & ORDERFLAG_PROTECT) << "it guards its host afterwards";
    EXPECT_EQ(1u, fighter->order->protectState & 0x1);
}

TEST_F(Docking, DockingInstantlyTakesShipsInOrLatchesThemInTheSameTick)
{
    Ship* fighter = interceptor(0);
    ShipList one{fighter};
    ASSERT_EQ(1, dockShips(&universe.orders, one, DOCK_INSTANTLY | DOCK_PERMANENTLY, nullptr));
    // dockShips only gives the order; the docking itself happens in the tick. A single tick has to
    // be enough, with no approach flight.
    ticks(1);
    EXPECT_EQ(nullptr, fighter->order) << "the dock order ended for it: it stays inside";
    EXPECT_TRUE(univShipHoldsShip(fighter, mothership()));
    dockShipTakeOut(fighter, mothership());
    univFreeShip(fighter);

    Ship* asf = newShip(AdvanceSupportFrigate, {-5000.0f, -1500.0f, 0.0f});
    Ship* other = interceptor(1);
    ShipList two{other};
    ASSERT_EQ(1, dockShips(&universe.orders, two, DOCK_INSTANTLY | DOCK_FOR_REPAIR | DOCK_WITH_GIVEN_HOST, asf));
    ticks(1);
    // The same flag ends differently by host: the mothership takes the ship inside, while the
    // support frigate holds it on a latch and refers to it from outside.
    EXPECT_EQ(DOCK_LATCH_HELD, other->dockState);
    EXPECT_EQ(asf, other->dockHostRef);
}

TEST_F(Docking, ARetiredShipRefundsTheHostsOwnerAndLeavesNothingBehind)
{
    testUniverseSampleBlobsSet();
    TW_RETIRE_MONEYBACK_RATIO = 0.5f;
    // The host belongs to player 1 and the retiring ship to player 0, so the test can tell which
    // of the two is paid. SHIP2_AnyoneMayDock is what lets a foreign ship in.
    Ship* asf = newShip(AdvanceSupportFrigate, {-5000.0f, -1500.0f, 0.0f}, 1);
    asf->flags2 |= SHIP2_AnyoneMayDock;
    staticsOf(asf)->canReceiveShipsForRetire = 1;
    Ship* retiring = interceptor(0);
    retiring->position = {-5000.0f, -1200.0f, 0.0f};
    // The id is kept because the ship object is gone at the end; from then on only a lookup by id
    // can tell whether the ship still exists.
    const uint16_t id = retiring->shipId;
    // Both players are recorded so that growth common to the two can be subtracted. If each
    // regrows 10 units while player 1 is refunded 28, the check compares 38 - 10 = 28.
    const int32_t before[2] = {universe.players[0].resourceUnits, universe.players[1].resourceUnits};
    const int32_t gained[2] = {universe.stats[0].totalGained, universe.stats[1].totalGained};
    const int32_t generated[2] = {universe.stats[0].ruGenerated, universe.stats[1].ruGenerated};
    ShipList one{retiring};
    ASSERT_EQ(1, dockShips(&universe.orders, one, DOCK_TO_RETIRE | DOCK_WITH_GIVEN_HOST, asf));
    ticksUntil(16 * 120, [&] { return univShipFromId(id, true) == nullptr; });
    EXPECT_EQ(nullptr, univShipFromId(id, true));
    // lround takes halves away from zero, so a build cost of 55 at a ratio of 0.5 would give 27.5
    // and a refund of 28.
    const int32_t refund = int32_t(std::lround(float(univShipStatics(LightInterceptor, R1)->buildCost) * 0.5f));
    // (both players' units regrow alike meanwhile)
    EXPECT_EQ(refund, (universe.players[1].resourceUnits - before[1]) - (universe.players[0].resourceUnits - before[0]))
        << "the host's owner is paid";
    // and its statistics count the refund as gained and generated
    EXPECT_EQ(refund, universe.stats[1].totalGained - gained[1]);
    // Regrown units do not count as gained, so these totals can be compared directly. Generated
    // units do need the other player's growth subtracted, as the next check does.
    EXPECT_EQ(0, universe.stats[0].totalGained - gained[0]);
    EXPECT_EQ(refund, (universe.stats[1].ruGenerated - generated[1]) - (universe.stats[0].ruGenerated - generated[0]));
    for (ListNode* node = universe.ships.head; node != nullptr; node = node->next) {
        // Only the address is compared. The ship has been destroyed, so the pointer must not be
        // followed.
        EXPECT_NE(static_cast<void*>(retiring), node->object);
    }
    EXPECT_TRUE(ordersInList().empty());
    staticsOf(asf)->canReceiveShipsForRetire = 0;
}

TEST_F(Docking, HaltingADockingShipEndsItsServiceAtOnce)
{
    Ship* fighter = interceptor(0);
    fighter->health = univShipStaticsOf(fighter)->maxhealth * 0.1f;
    // The service step is called directly, without an order or a tick. It returns 0 while there is
    // still work to do, as with this fighter at a tenth of its health, and 1 when the service is
    // over, here because of the abort mark and not because the repair is done.
    EXPECT_EQ(0, dockServiceStep(fighter, mothership()));
    fighter->dockAbortService = 1;
    EXPECT_EQ(1, dockServiceStep(fighter, mothership()));
    // Delivering: the units go to the owner and count as gained and
    // collected, for the player and the game.
    collector()->carriedResources = 120;
    const int32_t before = universe.players[0].resourceUnits;
    // A copy by value, not a reference, so it keeps the old numbers while the live statistics move
    // on.
    const GameStatsPlayer stats = universe.stats[0];
    const int32_t collected = universe.collectedTotal;
    dockServiceStep(collector(), mothership());
    // The whole load is handed over in one step. No tick runs in between, so no regrowth can blur
    // the exact sum.
    EXPECT_EQ(before + 120, universe.players[0].resourceUnits);
    EXPECT_EQ(0, collector()->carriedResources);
    EXPECT_EQ(stats.totalGained + 120, universe.stats[0].totalGained);
    EXPECT_EQ(stats.ruCollected + 120, universe.stats[0].ruCollected);
    EXPECT_EQ(collected + 120, universe.collectedTotal);
    // Delivered units count as collected and not as generated, the opposite of a retirement
    // refund.
    EXPECT_EQ(stats.ruGenerated, universe.stats[0].ruGenerated);
    dockServiceStep(collector(), mothership());
    EXPECT_EQ(stats.ruCollected + 120, universe.stats[0].ruCollected) << "nothing carried, nothing counted";
}

TEST_F(Docking, LaunchPointsByHostAndShip)
{
    const ShipStatics* r1 = univShipStatics(Mothership, R1);
    const ShipStatics* r2 = univShipStatics(Mothership, R2);
    // A point set is a list of indexes ended by a negative value. The indexes mean something only
    // for the host they were chosen for, so the host's statics have to be passed along with the
    // list.
    auto names = [](const ShipStatics* host, const int8_t* list) {
        std::vector<std::string> out;
        for (; *list >= 0; ++list) {
            out.emplace_back(host->dockStaticInfo->dockstaticpoints[*list].name);
        }
        return out;
    };
    using Names = std::vector<std::string>;
    EXPECT_EQ((Names{"Out", "Out1"}), names(r1, dockPointSetGet(univShipStatics(LightInterceptor, R1), r1)));
    // Works on a copy, so the changed field does not reach the real frigate. The unchanged frigate
    // uses the fighters' points and the copy gets the frigate point, so isCapitalShip decides and
    // not the ship type.
    ShipStatics capitalFrigate = *univShipStatics(StandardFrigate, R1);
    capitalFrigate.isCapitalShip = 1;
    EXPECT_EQ((Names{"Out", "Out1"}), names(r1, dockPointSetGet(univShipStatics(StandardFrigate, R1), r1)));
    EXPECT_EQ((Names{"Frigate"}), names(r1, dockPointSetGet(&capitalFrigate, r1)));
    EXPECT_EQ((Names{"Big"}), names(r1, dockPointSetGet(univShipStatics(Mothership, R1), r1)));
    EXPECT_EQ((Names{"Out", "Out1"}), names(r1, dockPointSetGet(univShipStatics(ResearchShip, R1), r1)))
        << "a research ship is no capital ship";
    EXPECT_EQ((Names{"Out0", "Out1"}), names(r2, dockPointSetGet(univShipStatics(LightInterceptor, R2), r2)));
    EXPECT_EQ((Names{"Big"}), names(r2, dockPointSetGet(&capitalFrigate, r2)));
    EXPECT_EQ((Names{"Big"}), names(r2, dockPointSetGet(univShipStatics(Mothership, R2), r2)));
    // The same type is treated differently by the two hosts: the R1 mothership sends a research
    // ship out through the fighters' points, the R2 one through its big one.
    EXPECT_EQ((Names{"Big"}), names(r2, dockPointSetGet(univShipStatics(ResearchShip, R2), r2)));
    // Entry sets of the motherships.
    EXPECT_EQ((Names{"In", "In1"}), names(r1, dockEntrySetGet(2)));
    EXPECT_EQ((Names{"Big"}), names(r1, dockEntrySetGet(8)));
    EXPECT_EQ((Names{"Frigate"}), names(r1, dockEntrySetGet(10)));
    EXPECT_EQ((Names{"In0", "In1"}), names(r2, dockEntrySetGet(3)));
    // Latch sets are numbered apart from entry sets: number 3 gives the Res points here and the In
    // points just above.
    EXPECT_EQ((Names{"Res0", "Res1"}), names(r2, dockLatchSetGet(3)));
}

TEST_F(Docking, ALaunchWithSeveralFreePointsDrawsOnceAndTheDoorOnlyWhenClosed)
{
    Ship* fighter = interceptor(0);
    const int8_t* outs = dockPointSetGet(univShipStaticsOf(fighter), univShipStaticsOf(mothership()));
    // Counts from here on and is never reset, so the second check for 1 means that the second
    // choice drew nothing. A needless draw would shift the values that later users of the stream
    // get.
    StreamDraws draws;
    const int32_t chosen = dockLaunchPointChoose(outs, mothership(), fighter);
    EXPECT_TRUE(chosen == outs[0] || chosen == outs[1]);
    EXPECT_EQ(1, draws.count());
    // One candidate left: no draw.
    static_cast<DockStatus*>(mothership()->dockStatus)->points[outs[0]].users = 1;
    // One user is enough to rule a point out, which leaves a single candidate to return.
    EXPECT_EQ(outs[1], dockLaunchPointChoose(outs, mothership(), fighter));
    EXPECT_EQ(1, draws.count());
    static_cast<DockStatus*>(mothership()->dockStatus)->points[outs[0]].users = 0;
    // The first race's "Big" point only with the door closed.
    const int8_t* big = dockEntrySetGet(8);
    mothership()->animState[3] = 9;
    // The answer is -1 when no point can be used, so a caller has to test it before using it as an
    // index. Only the animation state differs from the next check, where the value 10 opens up the
    // point.
    EXPECT_EQ(-1, dockLaunchPointChoose(big, mothership(), frigate()));
    mothership()->animState[3] = 10;
    EXPECT_EQ(big[0], dockLaunchPointChoose(big, mothership(), frigate()));
    EXPECT_TRUE(frigate()->flags2 & SHIP2_MayUseDoor);
}

} // namespace
