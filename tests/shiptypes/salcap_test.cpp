// Salvage corvettes on the real tick: a capture end to end (two corvettes on
// a frigate with two salvage points, towed to the mothership and queued by
// its health), the conversion of derelicts and of ships worth resource
// units, the retrofit queue, the tow speed, the prize rules, new orders to a
// towing corvette, the host dying under a tow, and the junk-yard tug that
// holds its prize and never delivers it.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "../support/fatal_exit.h"
#include "ai/aivar.h"
#include "core/debug.h"
#include "core/mem.h"
#include "core/tweakfiles.h"
#include "ingame/ping.h"
#include "orders/cmd.h"
#include "orders/cmdentry.h"
#include "orders/sellist.h"
#include "orders/tactics.h"
#include "shiptypes/carrier.h"
#include "shiptypes/mothership.h"
#include "shiptypes/salcap.h"
#include "shiptypes/salcapsteer.h"
#include "shiptypes_fixture.h"
#include "universe/attach.h"
#include "universe/univdeath.h"
#include "universe/univtick.h"

namespace {

// Developer output kept for the look at a report.
std::string reports;
// The output hook is a plain function with no context argument, so the text is gathered in a
// variable of this file. A test clears it before it installs the hook.
void reportKeep(int, const char* text)
{
    reports += text;
}

// Player 0 does the salvaging in most tests. Only the end-to-end cases play a whole capture; the
// others write the salvage state, prize and counts straight into SalCapData and then run one call
// or a few ticks from there.
class Salvage : public ShipTypesFixture {
protected:
    // The three tuning values are globals, so they are kept and then replaced by the numbers the
    // expected times rest on: at least 10 s and at most 60 s of retrofit. The base set-up comes
    // first because it creates the motherships.
    void SetUp() override
    {
        ShipTypesFixture::SetUp();
        keptMin = SALVAGE_MIN_RETROFIT_TIME;
        keptMax = SALVAGE_MAX_RETROFIT_TIME;
        keptTolerance = TW_R1_DOOR_DOCK_TOLERANCE;
        SALVAGE_MIN_RETROFIT_TIME = 10.0f;
        SALVAGE_MAX_RETROFIT_TIME = 60.0f;
        TW_R1_DOOR_DOCK_TOLERANCE = 150.0f;
        mothership = contents.motherships[0];
        tick();
    }
    // Some tests call TearDown and SetUp themselves to start each case in a fresh game. The order
    // matters: a second SetUp without the restore here would keep the test's 10 and 60 as if they
    // were the original values.
    void TearDown() override
    {
        SALVAGE_MIN_RETROFIT_TIME = keptMin;
        SALVAGE_MAX_RETROFIT_TIME = keptMax;
        TW_R1_DOOR_DOCK_TOLERANCE = keptTolerance;
        ShipTypesFixture::TearDown();
    }
    static void tick() { univTickUpdate(UNIV_TICK_SECONDS); }
    // The cast lets tests write the salvage state as well as read it.
    static SalCapData* data(Ship* ship) { return const_cast<SalCapData*>(salCapDataGet(ship)); }
    static SalvageStatus* points(const Ship* ship) { return static_cast<SalvageStatus*>(ship->salvageStatus); }
    // Gives the order by the same entry as the game, cmdSpecialShips. Both lists belong to this
    // helper and are released once the command returns.
    static void special(std::initializer_list<Ship*> ships, std::initializer_list<UnivObject*> targets)
    {
        SelectionList* s = selListAlloc(int32_t(ships.size()));
        for (Ship* ship : ships) {
            s->ship[s->numShips++] = ship;
        }
        SelectionList* t = selListAlloc(int32_t(targets.size()));
        for (UnivObject* target : targets) {
            // List entries are Ship pointers whatever the object is, so a derelict goes in by a
            // cast. Fields that only ships have must not be read from such an entry.
            t->ship[t->numShips++] = static_cast<Ship*>(target);
        }
        cmdSpecialShips(&universe.orders, s, t);
        memRelease(s);
        memRelease(t);
    }
    // A corvette that has latched onto a small prize and carries it home:
    // the state of the capture step with the prize attached to it.
    Ship* carrying(Ship* prize)
    {
        Ship* corvette = make(SalCapCorvette, R1, {prize->position.x - 80.0f, prize->position.y, 0.0f}, 0);
        // The special order is a real one; everything after it is set by hand, without flying the
        // approach.
        special({corvette}, {prize});
        SalCapData* d = data(corvette);
        d->prize = prize;
        d->salCapState = SALCAP_CAPTURE;
        prize->salvagerCount[0] = 1;
        // The prize is the attached object and the corvette its host, so attachRecord is asked
        // about the prize.
        attachShipTo(prize, corvette);
        // These marks, together with the count of 1 above, are what a release has to undo; the
        // order test below checks each of them.
        prize->flags &= ~SOF_Selectable;
        prize->flags |= SOF_Salvaged;
        corvette->flags2 |= SHIP2_Towing;
        return corvette;
    }

    Ship* mothership = nullptr;
    float keptMin = 0.0f, keptMax = 0.0f, keptTolerance = 0.0f;
};

TEST_F(Salvage, TwoCorvettesCaptureAFrigateAndTheMothershipQueuesItByItsHealth)
{
    // The mothership waits in open space, away from its fleet.
    place(mothership, {-14000.0f, -9000.0f, 0.0f});
    const Vector3 at = {-5000.0f, -9000.0f, 0.0f};
    Ship* frigate = make(AdvanceSupportFrigate, R2, at, 1);
    frigate->flags2 |= SHIP2_NoRetaliate;
    // Already worn down: the first corvette to latch goes on to the tow and
    // waits there for the second.
    frigate->health = 0.4f * univShipStaticsOf(frigate)->maxhealth;
    // The conversion takes the frigate out of the game, so the loop looks it up by id before each
    // use of the pointer.
    const uint16_t frigateId = frigate->shipId;
    // The corvettes start 1500 and 3500 units away on opposite sides, so they latch at different
    // times and the wait of the first can be seen.
    Ship* near = make(SalCapCorvette, R1, {at.x - 1500.0f, at.y, 0.0f}, 0);
    Ship* far = make(SalCapCorvette, R1, {at.x + 3500.0f, at.y, 0.0f}, 0);
    ASSERT_NE(nullptr, points(frigate));
    // Counts the corvettes still missing: 2 at the start and 0 once both have latched.
    ASSERT_EQ(2, points(frigate)->numNeededForSalvage);
    special({near, far}, {frigate});

    bool waited = false;
    bool towedAtFullSpeed = false;
    float lastHealth = frigate->health;
    const float maxHealth = univShipStaticsOf(frigate)->maxhealth;
    int ticks = 0;
    // The limit of 6400 ticks keeps a capture that gets stuck from hanging the test; the assertion
    // after the loop then fails.
    for (; ticks < 16 * 400 && univShipFromId(frigateId, true) != nullptr; ++ticks) {
        // Read before the tick, so after the loop it holds the health the frigate had going into
        // the tick that converted it.
        lastHealth = frigate->health;
        const SalvageStatus* status = points(frigate);
        for (Ship* corvette : {near, far}) {
            // State 13 with corvettes still missing is the wait: the prize must not be towed yet.
            if (data(corvette)->salCapState == 13 && status->numNeededForSalvage > 0) {
                waited = true;
                EXPECT_EQ(0u, frigate->flags3 & SHIP3_TowedThisTick) << "nobody tows before all have latched";
            }
        }
        // Checked once, on the first tick where both hold the frigate: the prize's own speed limit
        // is then the tow speed, so prize and corvettes agree.
        if (data(near)->salCapState == 13 && status->numNeededForSalvage == 0 && !towedAtFullSpeed) {
            towedAtFullSpeed = true;
            EXPECT_FLOAT_EQ(tacticsMaxVelocityGet(frigate), salCapTowSpeedGet(near));
        }
        if (data(near)->salCapState == 16) {
            EXPECT_EQ(0u, frigate->flags & SOF_Selectable) << "captured";
            EXPECT_NE(0u, frigate->flags & SOF_Salvaged);
        }
        tick();
    }
    ASSERT_EQ(nullptr, univShipFromId(frigateId, true)) << "converted within " << ticks << " ticks";
    EXPECT_TRUE(waited) << "the first to latch waited for the second";
    EXPECT_TRUE(towedAtFullSpeed);
    const HostPrizes* queue = hostPrizesOf(mothership);
    // Two corvettes brought the frigate in, but it makes a single entry.
    ASSERT_EQ(1, queue->retrofitCount);
    EXPECT_EQ(AdvanceSupportFrigate, queue->retrofitType[0]);
    EXPECT_EQ(R2, queue->retrofitRace[0]);
    // The time is the lost share of health times the most, but not below the least. At 40 percent
    // health that is 60 * 0.6 = 36 s.
    const float expected = std::fmax(SALVAGE_MAX_RETROFIT_TIME * (1.0f - lastHealth / maxHealth),
                                     SALVAGE_MIN_RETROFIT_TIME);
    EXPECT_NEAR(expected - UNIV_TICK_SECONDS, queue->retrofitTime[0], 1e-3f) << "counted down once since";
    // The places for prizes being taken in are empty again once the ship has moved on to the
    // retrofit queue.
    for (const UnivObject* slot : queue->prizes) {
        EXPECT_EQ(nullptr, slot);
    }
    for (Ship* corvette : {near, far}) {
        EXPECT_EQ(nullptr, data(corvette)->prize);
        EXPECT_EQ(0u, corvette->flags & SOF_Attached);
    }
}

// A towed wreck at the carrier's dock point: the dock step hands it to the
// carrier, which stays its host while the carrier takes it in; a salvager
// that dies before the hand-over takes that back, and a host that leaves is
// forgotten.
TEST_F(Salvage, AWreckKeepsTheHostItIsHandedToUntilTakenIn)
{
    // The names below are indexed by the value of this enum, so both must keep the same order.
    enum class End { TakenIn, SalvagerDies, HostLeaves };
    const char* const names[] = {"taken in", "the salvager dies", "the host leaves"};
    for (const End end : {End::TakenIn, End::SalvagerDies, End::HostLeaves}) {
        SCOPED_TRACE(names[int(end)]);
        // Each case ends with the wreck, the salvager or the carrier changed for good, so each
        // starts in a new game. Pointers into the contents are fetched only after SetUp.
        TearDown();
        SetUp();
        Derelict* wreck = contents.shipwreck;
        Ship* carrier = make(Carrier, R1, {wreck->position.x + 6000.0f, wreck->position.y, wreck->position.z}, 0);
        Ship* corvette = make(SalCapCorvette, R1, {wreck->position.x, wreck->position.y + 300.0f, wreck->position.z}, 0);
        special({corvette}, {wreck});
        SalCapData* d = data(corvette);
        // Puts the corvette at the end of a tow without flying it: prize, host, dock point and
        // count are set to fit state 17.
        d->prize = wreck;
        d->host = carrier;
        d->hostDockPoint = salCapHostDockPointChoose(corvette, wreck, carrier);
        d->salCapState = 17;
        wreck->salvagerCount[0] = 1;
        Vector3 point;
        Vector3 heading;
        salCapDockPointWorld(carrier, d->hostDockPoint, &point, &heading);
        // The wreck is placed 2000 units out from the dock point along its heading, where a single
        // tick moves the salvager on to state 18.
        wreck->position = vecAdd(point, vecScaled(heading, 2000.0f));
        tick();
        ASSERT_EQ(18, d->salCapState);
        EXPECT_EQ(carrier, wreck->dockHostRef) << "handed over at the dock step";
        switch (end) {
        case End::TakenIn:
            // The second tick completes the hand-over: the wreck moves into the carrier's first
            // place and the salvager drops it, but the wreck's reference to its host stays.
            tick();
            EXPECT_EQ(wreck, hostPrizesOf(carrier)->prizes[0]);
            EXPECT_EQ(nullptr, d->prize) << "the salvager has let go";
            EXPECT_EQ(carrier, wreck->dockHostRef) << "while the carrier takes it in";
            break;
        case End::SalvagerDies:
            // The death handler is called directly, before that second tick, while the salvager is
            // still the one holding the wreck.
            salCapDied(corvette);
            EXPECT_EQ(nullptr, wreck->dockHostRef);
            break;
        case End::HostLeaves:
            // Here the carrier already has the wreck in its list when it goes, so its departure
            // has to clear the reference.
            tick();
            univDestroyShipNow(carrier);
            EXPECT_EQ(nullptr, wreck->dockHostRef);
            break;
        }
    }
}

TEST_F(Salvage, ADerelictGivesExactly250UnitsAndAResearchShipSeventyPercentOfItsCost)
{
    Ship* carrier = make(Carrier, R1, {0.0f, 8000.0f, 0.0f}, 0);
    // Read after the carrier is made, so the differences below come from the conversions alone.
    const int32_t units = universe.players[0].resourceUnits;
    const int32_t collected = universe.stats[0].ruCollected;
    salCapPrizeConvert(contents.shipwreck, carrier);
    EXPECT_EQ(units + 250, universe.players[0].resourceUnits);
    EXPECT_EQ(collected + 250, universe.stats[0].ruCollected);
    // The derelict is checked through its dead flag, while the research ship below is looked up by
    // id because it leaves the game.
    EXPECT_NE(0u, contents.shipwreck->flags & SOF_Dead) << "the derelict dies";
    EXPECT_EQ(0, hostPrizesOf(carrier)->retrofitCount);

    Ship* research = make(ResearchShip, R2, {0.0f, 8400.0f, 0.0f}, 1);
    const uint16_t researchId = research->shipId;
    // The share is cut down to a whole number: a cost of 555 gives 388, not 388.5. The 250 units
    // of the derelict stay in the sums below.
    const int32_t worth = int32_t(0.7f * float(univShipStaticsOf(research)->buildCost));
    salCapPrizeConvert(research, carrier);
    EXPECT_EQ(units + 250 + worth, universe.players[0].resourceUnits);
    EXPECT_EQ(collected + 250 + worth, universe.stats[0].ruCollected);
    EXPECT_EQ(0, hostPrizesOf(carrier)->retrofitCount) << "never a queue entry";
    EXPECT_EQ(nullptr, univShipFromId(researchId, true)) << "the ship left the game";
}

// The technology is out once the latched work passes "getTechTime": the
// prize's anomaly ping goes with it, other pings stay.
TEST_F(Salvage, RemovingTheTechnologyRemovesThePrizesPing)
{
    Ship* corvette = make(SalCapCorvette, R1, {contents.shipwreck->position.x - 80.0f, contents.shipwreck->position.y, 0.0f}, 0);
    special({corvette}, {contents.shipwreck});
    SalCapData* d = data(corvette);
    d->prize = contents.shipwreck;
    d->salCapState = 9;
    // Half a tick short of the full time, so the single tick below is enough to pass it.
    d->techTime = salCapStatics(corvette)->getTechTime - UNIV_TICK_SECONDS / 2.0f;
    pingAnomalyAdd("Anomaly", contents.shipwreck);
    const Vector3 elsewhere = {0.0f, 9000.0f, 0.0f};
    // A ping at a bare point, tied to no object; it shows that only the prize's ping is taken
    // away.
    pingPointAdd("Elsewhere", &elsewhere);
    tick();
    EXPECT_EQ(10, d->salCapState) << "backing off with the technology";
    int32_t prizePings = 0, others = 0;
    // The conditional picks one of the two counters, and the increment applies to the one picked.
    for (Ping* ping = pingFirst(); ping != nullptr; ping = pingNext(ping)) {
        (std::string(pingLabel(ping)) == "Anomaly" ? prizePings : others)++;
    }
    EXPECT_EQ(0, prizePings);
    EXPECT_EQ(1, others);
    // The second ping is still there, so it is removed before another test looks at the list.
    pingAllRemove();
}

TEST_F(Salvage, TheRetrofitTimeFollowsHealthAndAFullQueueLosesThePrizeWithAReport)
{
    Ship* carrier = make(Carrier, R1, {0.0f, 8000.0f, 0.0f}, 0);
    // The time is 60 * (1 - health), raised to 10 where it is less: half health gives 30 s, and
    // 0.9 gives 6 s and so 10.
    const struct {
        float health; // share of the maximum
        float time;
    } rows[] = {
        {1.0f, 10.0f},           // full health: the least time
        {0.9f, 10.0f},           // 6 s by damage: still the least
        {0.5f, 30.0f},
        {0.01f, 60.0f * 0.99f},  // nearly destroyed: almost the most
    };
    HostPrizes* queue = hostPrizesOf(carrier);
    for (const auto& row : rows) {
        Ship* prize = make(LightCorvette, R2, {0.0f, 8800.0f, 0.0f}, 1);
        prize->health = row.health * univShipStaticsOf(prize)->maxhealth;
        // New entries go to the end, so the count before the call is the index of the new one.
        const int32_t entry = queue->retrofitCount;
        salCapRetrofitQueueAdd(carrier, prize);
        ASSERT_EQ(entry + 1, queue->retrofitCount) << row.health;
        EXPECT_NEAR(row.time, queue->retrofitTime[entry], 1e-3f) << row.health;
        EXPECT_EQ(LightCorvette, queue->retrofitType[entry]);
        EXPECT_EQ(prize->colourScheme, queue->retrofitColour[entry]);
    }
    // The count is set by hand to its highest value instead of adding 49 ships. The rows above
    // filled only a few of these entries, so no tick may run on the queue after this.
    queue->retrofitCount = HOST_RETROFIT_PLACES - 1;
    Ship* lost = make(LightCorvette, R2, {0.0f, 9200.0f, 0.0f}, 1);
    reports.clear();
    // The hook is in place for this one call only, so the captured text comes from the refused
    // prize.
    DebugOutputs outputs;
    outputs.messageOut = reportKeep;
    debugOutputsSet(outputs);
    salCapRetrofitQueueAdd(carrier, lost);
    debugOutputsSet(DebugOutputs{});
    EXPECT_EQ(HOST_RETROFIT_PLACES - 1, queue->retrofitCount) << "49 places at most";
    EXPECT_NE(std::string::npos, reports.find("retrofit queue")) << "reported";
}

TEST_F(Salvage, TheTowSpeedIsThePrizesTopSpeedByTheShareOfHeldPoints)
{
    Ship* frigate = make(AdvanceSupportFrigate, R2, {0.0f, 8000.0f, 0.0f}, 1);
    Ship* corvette = make(SalCapCorvette, R1, {0.0f, 8400.0f, 0.0f}, 0);
    EXPECT_FLOAT_EQ(corvette->statics->maxvelocity, salCapTowSpeedGet(corvette)) << "no prize: its own speed";
    data(corvette)->prize = frigate;
    // Read before the free points are changed, as the full speed each share is taken from.
    const float full = tacticsMaxVelocityGet(frigate);
    // The share is held points over all points. The frigate has two, so one free point gives half
    // the speed and two free points stop the tow.
    const struct {
        int32_t free;
        float share;
    } rows[] = {{0, 1.0f}, {1, 0.5f}, {2, 0.0f}};
    for (const auto& row : rows) {
        points(frigate)->numSalvagePointsFree = row.free;
        EXPECT_FLOAT_EQ(full * row.share, salCapTowSpeedGet(corvette)) << row.free << " free";
    }
    // For a derelict the speed comes from its statics, not from the tactics that a ship's speed
    // depends on.
    data(corvette)->prize = contents.shipwreck;
    static_cast<SalvageStatus*>(contents.shipwreck->salvageStatus)->numSalvagePointsFree = 0;
    EXPECT_FLOAT_EQ(contents.shipwreck->statics->maxvelocity, salCapTowSpeedGet(corvette)) << "a derelict's statics";
    // This prize was set without the counts and marks of a real capture, so it is taken off before
    // the game is torn down.
    data(corvette)->prize = nullptr;
}

TEST_F(Salvage, PrizeRulesRefuseSomeTypesBusySalvagersAndSecondTakersOfTechnology)
{
    Ship* corvette = make(SalCapCorvette, R1, {0.0f, 8000.0f, 0.0f}, 0);
    Ship* enemySalvager = make(SalCapCorvette, R2, {0.0f, 8400.0f, 0.0f}, 1);
    SelectionList* list = selListAlloc(1);
    list->numShips = 1;
    // Each call puts another target into the single entry; the result is 1 if the corvette may
    // take it and 0 if it is refused.
    const auto filter = [&](UnivObject* target) {
        list->ship[0] = static_cast<Ship*>(target);
        return salCapTargetsFilter(corvette, list);
    };
    EXPECT_EQ(0, filter(contents.motherships[1])) << "a mothership";
    EXPECT_EQ(0, filter(contents.asteroids[0])) << "no ship or derelict";
    EXPECT_EQ(1, filter(contents.ships[TEST_SHIPS_PER_PLAYER + 3])) << "an interceptor";
    // The same enemy salvager is tried twice and only its state differs, so the state alone
    // decides.
    data(enemySalvager)->salCapState = SALCAP_CLOSE_ON_POINT;
    EXPECT_EQ(1, filter(enemySalvager)) << "a salvager still on its way";
    data(enemySalvager)->salCapState = 8;
    EXPECT_EQ(0, filter(enemySalvager)) << "a salvager at work";
    EXPECT_EQ(1, filter(contents.shipwreck)) << "a salvageable derelict with two points";
    // The count is kept per player and here stands for player 0's salvagers. Two on a wreck with
    // two points leave no place for a third.
    contents.shipwreck->salvagerCount[0] = 2;
    EXPECT_EQ(0, filter(contents.shipwreck)) << "both points chosen by the player's salvagers";
    // With one salvager on two points the wreck would still be open; the technology flag alone
    // makes the answer 0.
    contents.shipwreck->salvagerCount[0] = 1;
    contents.shipwreck->special2 |= OBJ_HasTechnology;
    EXPECT_EQ(0, filter(contents.shipwreck)) << "technology: one salvager of a player only";
    contents.shipwreck->salvagerCount[0] = 0;
    EXPECT_EQ(1, filter(contents.shipwreck));
    memRelease(list);
}

TEST_F(Salvage, AFullPrizeMakesTheSalvagerWaitNearItUntilAPointFrees)
{
    Derelict* wreck = contents.shipwreck;
    // The count is raised by hand with no salvagers behind it, which makes the wreck look full to
    // the corvette.
    wreck->salvagerCount[0] = 2;
    Ship* corvette = make(SalCapCorvette, R1, {wreck->position.x - 800.0f, wreck->position.y, wreck->position.z}, 0);
    special({corvette}, {wreck});
    // The checks run on each of the 80 ticks, so a prize taken for a moment and dropped again
    // would show.
    for (int i = 0; i < 16 * 5; ++i) {
        tick();
        ASSERT_EQ(0, data(corvette)->salCapState) << "waits without a prize";
        ASSERT_EQ(nullptr, data(corvette)->prize);
    }
    EXPECT_EQ(2, wreck->salvagerCount[0]) << "the count is not raised by a full prize";
    ASSERT_NE(nullptr, corvette->order);
    EXPECT_EQ(ORDER_SPECIAL, corvette->order->type) << "still on the order";
    // Lowering the count opens one place. The corvette then counts itself in, which brings the
    // number back to 2.
    wreck->salvagerCount[0] = 1;
    tick();
    tick();
    EXPECT_EQ(wreck, data(corvette)->prize) << "taken as soon as a point frees";
    EXPECT_EQ(2, wreck->salvagerCount[0]);
}

TEST_F(Salvage, AMoveOrderKeepsACarriedPrizeAndAnAttackOrderReleasesIt)
{
    Ship* prize = contents.ships[TEST_SHIPS_PER_PLAYER + 4];
    Ship* corvette = carrying(prize);
    SelectionList* one = selListOfOne(corvette);
    // This goes through the real move command, so it also covers the call from there into the
    // salvage module.
    cmdMoveShips(&universe.orders, one, corvette->position, {0.0f, 0.0f, 0.0f});
    ASSERT_NE(nullptr, attachRecord(prize));
    EXPECT_EQ(corvette, attachRecord(prize)->host) << "kept through the move order";
    EXPECT_EQ(prize, salCapTargetGet(corvette));
    EXPECT_EQ(0u, prize->flags & SOF_Selectable);

    // The attack entry drops ships that cannot attack before it tells the
    // salvage module; the module's own rule is asked directly.
    Ship* carrier = make(Carrier, R1, {0.0f, 8000.0f, 0.0f}, 0);
    SelectionList* withPrize = selListOfOne(prize);
    SelectionList* without = selListOfOne(contents.ships[TEST_SHIPS_PER_PLAYER + 5]);
    // The dock host is given only for dock orders and the targets only for special and attack
    // orders. Docking keeps the prize when the host is a carrier, not when it is a frigate.
    const struct {
        const char* what;
        uint16_t order;
        Ship* dockHost;
        SelectionList* targets;
        bool keeps;
    } rows[] = {
        {"hyperspace", ORDER_HYPERSPACE, nullptr, nullptr, true},
        {"dock with a carrier", ORDER_DOCK, carrier, nullptr, true},
        {"dock with a frigate", ORDER_DOCK, contents.ships[8], nullptr, false},
        {"special on the prize", ORDER_SPECIAL, nullptr, withPrize, true},
        {"special on another ship", ORDER_SPECIAL, nullptr, without, false},
        {"launch", ORDER_LAUNCH, nullptr, nullptr, false},
        {"attack", ORDER_ATTACK, nullptr, without, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        salCapOrderChanged(one, row.order, row.dockHost, row.targets);
        EXPECT_EQ(row.keeps, attachRecord(prize) != nullptr);
        EXPECT_EQ(row.keeps, salCapTargetGet(corvette) == prize);
        // A kept prize is still attached and serves the next row as it is; only a release needs a
        // new start.
        if (row.keeps) {
            continue;
        }
        // A release must undo everything that carrying() set on the prize and on the corvette.
        EXPECT_NE(0u, prize->flags & SOF_Selectable) << "its owner still plays: selectable again";
        EXPECT_EQ(0u, prize->flags & SOF_Salvaged);
        EXPECT_EQ(0, prize->salvagerCount[0]);
        EXPECT_EQ(0u, corvette->flags2 & SHIP2_Towing);
        // A new corvette latches onto the same prize, and the list must name that one: the old
        // corvette no longer carries anything. This also runs after the last row, so the list
        // released at the end is valid.
        memRelease(one);
        corvette = carrying(prize);
        one = selListOfOne(corvette);
    }
    memRelease(withPrize);
    memRelease(without);
    memRelease(one);
}

TEST_F(Salvage, WhenTheHostDiesTheTowRestartsWithAnotherHostOrHalts)
{
    for (const bool another : {true, false}) {
        SCOPED_TRACE(another ? "another carrier" : "no other host");
        TearDown();
        SetUp();
        Ship* frigate = make(AdvanceSupportFrigate, R2, {0.0f, 8000.0f, 0.0f}, 1);
        Ship* corvette = make(SalCapCorvette, R1, {0.0f, 8100.0f, 0.0f}, 0);
        // The second case has no carrier, which leaves the salvager without another host to turn
        // to.
        Ship* carrier = another ? make(Carrier, R1, {2000.0f, 8000.0f, 0.0f}, 0) : nullptr;
        special({corvette}, {frigate});
        SalCapData* d = data(corvette);
        d->prize = frigate;
        // The tow is under way to the mothership, with the corvette counted on the frigate.
        d->host = mothership;
        d->salCapState = 17;
        frigate->salvagerCount[0] = 1;
        // The death fan-out tells the salvager of its host, flagged dying.
        mothership->flags |= SOF_Dead;
        // Calls the salvager's handler directly. The dead flag is set only around it, because the
        // mothership stays in the game and must be alive again for the rest of the test.
        salCapForgetShip(corvette, mothership);
        mothership->flags &= ~SOF_Dead;
        EXPECT_EQ(nullptr, d->host);
        ASSERT_NE(nullptr, corvette->order);
        if (another) {
            // Back in the capture step the corvette keeps its prize and starts the tow anew, now
            // under a dock order.
            EXPECT_EQ(SALCAP_CAPTURE, d->salCapState) << "choose the host again";
            EXPECT_EQ(ORDER_DOCK, corvette->order->type) << "with the carrier " << carrier->shipId;
        } else {
            EXPECT_EQ(ORDER_HALT, corvette->order->type);
            // With nowhere to go the corvette gives up its claim, so the count drops from 1 to 0
            // and the point is open to others.
            EXPECT_EQ(0, frigate->salvagerCount[0]);
        }
    }
}

TEST_F(Salvage, AStateWithoutAStepStopsTheGame)
{
    Ship* corvette = make(SalCapCorvette, R1, {0.0f, 8000.0f, 0.0f}, 0);
    SelectionList* targets = selListOfOne(contents.ships[TEST_SHIPS_PER_PLAYER + 3]);
    SalCapData* d = data(corvette);
    d->prize = targets->ship[0];
    d->salCapState = 12;
    // The call runs in a child process, so its exit does not end the test run. The state in this
    // process is still 12 afterwards and is put back by hand below.
    EXPECT_EXIT(salCapSpecialTargets(corvette, targets), testFatalExit(), "Unknown SalCap AI State 12");
    d->prize = nullptr;
    d->salCapState = 0;
    memRelease(targets);
}

TEST_F(Salvage, AJunkYardTugCapturesAndHoldsItsPrizeButNeverDelivers)
{
    // The tug's statics are marked as needed and loaded here, before the tug is made from them.
    univShipStatics(JunkYardDawg, Traders)->loadFlags |= STATICS_NEEDED;
    univStaticsLoadMarked(false);
    // The script variables are global. Emptying them first makes sure that the value read below
    // was set by this capture.
    aivarFreeAll();
    const Vector3 at = {-5000.0f, -9000.0f, 0.0f};
    // The sides are swapped in this test: the prize belongs to player 0 and the tug to player 1.
    Ship* prize = make(AdvanceSupportFrigate, R1, at, 0);
    prize->flags2 |= SHIP2_NoRetaliate;
    prize->health = 0.4f * univShipStaticsOf(prize)->maxhealth;
    Ship* tug = make(JunkYardDawg, Traders, {at.x + 1200.0f, at.y, 0.0f}, 1);
    // The tug carries the same salvage data as a corvette, so the same helpers work on it.
    ASSERT_NE(nullptr, data(tug));
    special({tug}, {prize});
    int ticks = 0;
    for (; ticks < 16 * 200 && (prize->flags3 & SHIP3_HeldByTug) == 0; ++ticks) {
        tick();
    }
    ASSERT_NE(0u, prize->flags3 & SHIP3_HeldByTug) << "held within " << ticks << " ticks";
    EXPECT_EQ(1, aivarRead(aivarLookup("DawgHasBone")));
    EXPECT_EQ(0u, prize->flags & SOF_Selectable);
    EXPECT_NE(0u, tug->flags2 & SHIP2_Towing);
    EXPECT_EQ(nullptr, data(tug)->host) << "a tug looks for no host";
    // Long after: the prize is still held by the tug, in no host and no queue.
    const uint16_t prizeId = prize->shipId;
    // The loop variable hides the function of the same name, so the call has to be qualified.
    for (int tick = 0; tick < 16 * 120; ++tick) {
        Salvage::tick();
    }
    // The id still leads to the same ship, which a conversion would have taken out of the game.
    ASSERT_EQ(prize, univShipFromId(prizeId, true));
    EXPECT_NE(0u, prize->flags3 & SHIP3_HeldByTug);
    EXPECT_EQ(0u, prize->flags2 & SHIP2_PrizeReceiving);
    EXPECT_EQ(0, prize->owner->index) << "never converted";
    EXPECT_EQ(0, hostPrizesOf(mothership)->retrofitCount);
    aivarFreeAll();
}

TEST_F(Salvage, AJunkYardTugKeepsADerelictInItsCaptureStep)
{
    univShipStatics(JunkYardDawg, Traders)->loadFlags |= STATICS_NEEDED;
    univStaticsLoadMarked(false);
    Derelict* wreck = contents.shipwreck;
    const Vector3 at = wreck->position;
    Ship* tug = make(JunkYardDawg, Traders, {at.x + 1200.0f, at.y, at.z}, 1);
    special({tug}, {wreck});
    // Waits for the capture step to be reached, up to 3200 ticks; the assertion below fails if it
    // was not.
    for (int tick = 0; tick < 16 * 200 && data(tug)->salCapState != SALCAP_CAPTURE; ++tick) {
        Salvage::tick();
    }
    ASSERT_EQ(SALCAP_CAPTURE, data(tug)->salCapState);
    // Another 960 ticks, during which a step that led on to a delivery would have time to show.
    for (int tick = 0; tick < 16 * 60; ++tick) {
        Salvage::tick();
    }
    EXPECT_EQ(SALCAP_CAPTURE, data(tug)->salCapState) << "it holds the derelict for good";
    EXPECT_EQ(wreck, data(tug)->prize);
    EXPECT_EQ(0u, wreck->flags & SOF_Dead) << "never converted";
    // The tug still has an order, so it is holding the wreck and has not merely been left idle in
    // that state.
    EXPECT_NE(nullptr, tug->order);
}

} // namespace
