// The hyperspace transit of single ships on the test universe: ships sent
// out leave through their windows (the first at once, the others after the
// drawn wait) into the pending list, repaired in a campaign, and come back
// in formation at the point; instant departures, vanishing ships, riders
// that go with their host, gate departures, the in-delay, dead ships and the
// release of the pending list.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

#include "../support/test_universe.h"
#include "core/list.h"
#include "core/tweakfiles.h"
#include "core/mem.h"
#include "net/net.h"
#include "orders/cmd.h"
#include "orders/sellist.h"
#include "script/hyperspacewindow.h"
#include "script/sp.h"
#include "universe/attach.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"
#include "universe/univdeath.h"
#include "universe/univnew.h"

namespace {

// Drives ship transits by hand: a test sends ships out, moves the clock and the hyperspace lists
// with stepUntil, and reads each ship's record to see how far it is. A departing ship goes from
// scheduled through leaving to out and waits in the pending list; an arrival takes it back to
// idle. TearDown resets the in-delay and singlePlayerGame, so a test may set both freely.
class Transit : public TestUniverseFixture {
protected:
    void SetUp() override
    {
        TestUniverseFixture::SetUp();
        keptSinglePlayer = singlePlayerGame;
        universe.curPlayer = &universe.players[0];
        spHyperspaceInDelay = 0.0f;
    }
    void TearDown() override
    {
        singlePlayerGame = keptSinglePlayer;
        spHyperspaceInDelay = 0.0f;
        TestUniverseFixture::TearDown();
    }
    Ship* ship(int index) const { return contents.ships[size_t(index)]; }
    static ShipHyperspaceRecord& record(const Ship* ship) { return *spShipHyperspaceRecord(ship); }
    static SelectionList* listOf(std::initializer_list<Ship*> ships)
    {
        SelectionList* list = selListAlloc(int32_t(ships.size()));
        for (Ship* s : ships) {
            list->ship[list->numShips++] = s;
        }
        return list;
    }
    // Lists steps, a tick apart, until the test holds or the steps run out;
    // the number of steps.
    template <typename Done>
    static int stepUntil(Done done, int most = 2000)
    {
        // The condition is tested before the first step, so one that already holds costs 0 steps.
        // Running out is not reported: the caller has to check the state itself. The default limit
        // of 2000 steps is 125 seconds of game time.
        int steps = 0;
        while (!done() && steps < most) {
            universe.time += 1.0f / 16.0f;
            spHyperspaceListsStep();
            ++steps;
        }
        return steps;
    }
    static bool inUniverse(const Ship* ship)
    {
        for (const ListNode* node = universe.ships.head; node != nullptr; node = node->next) {
            if (node->object == ship) {
                return true;
            }
        }
        return false;
    }
    static bool pending(const Ship* ship)
    {
        for (const ListNode* node = spPendingList.head; node != nullptr; node = node->next) {
            if (node->object == ship) {
                return true;
            }
        }
        return false;
    }
    // The ship's place from the reference along its heading, right and up.
    static Vector3 placeFrom(const Ship* reference, const Ship* ship)
    {
        // The dot products take the rotation's third, second and first columns, so the result
        // follows the reference's own axes and stays the same when the whole formation turns. With
        // an identity rotation and a difference of (300, -200, 100) it is (100, -200, 300).
        const Vector3 d = vecSub(ship->position, reference->position);
        const Matrix3& r = reference->rotation;
        return {d.x * r.m13 + d.y * r.m23 + d.z * r.m33, d.x * r.m12 + d.y * r.m22 + d.z * r.m32,
                d.x * r.m11 + d.y * r.m21 + d.z * r.m31};
    }
    int32_t keptSinglePlayer = 0;
};

TEST_F(Transit, ShipsLeaveThroughTheirWindowsAndComeBackInFormation)
{
    singlePlayerGame = 1;
    Ship* lead = ship(8);
    Ship* wing = ship(3);
    wing->position = vecAdd(lead->position, {300.0f, -200.0f, 100.0f});
    const Vector3 place = placeFrom(lead, wing);
    wing->health = 1.0f;
    SelectionList* both = listOf({lead, wing});
    spShipsHyperspaceOut(both);

    EXPECT_EQ(SP_TRANSIT_SCHEDULED, record(lead).transitStep);
    EXPECT_EQ(0.0f, record(lead).departWait) << "the reference leaves at once";
    // The wing's wait falls between 3.0 and 3.2 seconds, which at a sixteenth of a second a step
    // is about 48 to 52 steps; the limit of 200 steps further down leaves time for the windows as
    // well.
    EXPECT_GE(record(wing).departWait, 3.0f);
    EXPECT_LT(record(wing).departWait, 3.2f);
    for (const Ship* s : {lead, wing}) {
        EXPECT_NE(0u, s->flags2 & SHIP2_Hyperspacing);
        EXPECT_TRUE(spShipLeavingByHyperspace(s));
    }
    spShipsHyperspaceOut(both);
    EXPECT_EQ(2, spOutList.list->numShips) << "ships already leaving are not sent twice";

    // One step without moving the clock: the lead, with a wait of 0, is already due and the wing
    // is not.
    spHyperspaceListsStep();
    EXPECT_EQ(HS_WINDOW_OPEN_LEAVE, record(lead).windowState);
    EXPECT_EQ(SP_TRANSIT_LEAVING, record(lead).transitStep);
    EXPECT_EQ(HS_WINDOW_NONE, record(wing).windowState) << "the wing waits for its time";
    const int steps = stepUntil([&] { return pending(lead) && pending(wing); });
    EXPECT_LT(steps, 200);
    for (const Ship* s : {lead, wing}) {
        EXPECT_EQ(SP_TRANSIT_OUT, record(s).transitStep);
        EXPECT_NE(0u, s->flags & SOF_Hyperspace);
        EXPECT_FALSE(inUniverse(s));
    }
    EXPECT_EQ(0, spOutList.list->numShips);
    EXPECT_EQ(univShipStaticsOf(wing)->maxhealth, wing->health) << "repaired in a campaign";

    const Vector3 point = {1000.0f, 2000.0f, -500.0f};
    // The first ship in the list is the reference and lands on the point itself; the other takes
    // its old place relative to it. The angle is in degrees and is kept behind the point's three
    // coordinates, as arrivalPoint[3].
    spShipsHyperspaceInAt(both, &point, 90.0f);
    EXPECT_EQ(1, spShipHyperspaceInTransit(lead));
    EXPECT_EQ(90.0f, record(wing).arrivalPoint[3]);
    spHyperspaceListsStep();
    EXPECT_TRUE(inUniverse(lead)) << "placed back at once";
    EXPECT_EQ(HS_WINDOW_OPEN_ARRIVE, record(lead).windowState) << "forced: the window opens at once";
    // Waits on the pending list and not on inUniverse, because the lead is back in the universe
    // from the first step, while its window is only opening.
    stepUntil([&] { return !pending(lead) && !pending(wing); });
    for (const Ship* s : {lead, wing}) {
        EXPECT_EQ(SP_TRANSIT_IDLE, record(s).transitStep);
        EXPECT_EQ(0, spShipHyperspaceInTransit(s));
        EXPECT_EQ(0u, s->flags2 & SHIP2_Hyperspacing);
        EXPECT_EQ(0u, s->flags & (SOF_Hyperspace | SOF_Hidden));
        EXPECT_FALSE(spShipLeavingByHyperspace(s));
    }
    EXPECT_FLOAT_EQ(point.x, lead->position.x);
    EXPECT_FLOAT_EQ(point.y, lead->position.y);
    EXPECT_FLOAT_EQ(point.z, lead->position.z);
    EXPECT_NEAR(0.0f, lead->rotation.m13, 1e-6f);
    EXPECT_NEAR(1.0f, std::abs(lead->rotation.m23), 1e-6f) << "heading turned a quarter from +x";
    const Vector3 after = placeFrom(lead, wing);
    EXPECT_NEAR(place.x, after.x, 0.01f);
    EXPECT_NEAR(place.y, after.y, 0.01f);
    EXPECT_NEAR(place.z, after.z, 0.01f);
    memRelease(both);
}

TEST_F(Transit, InstantAndVanishingShipsAndTheInDelay)
{
    const Vector3 at = {0.0f, 9000.0f, 0.0f};
    Ship* instant = univNewShipLinked(LightInterceptor, R1, &at, 0, 0);
    Ship* vanishing = univNewShipLinked(LightInterceptor, R1, &at, 0, 0);
    Ship* delayed = ship(4);
    instant->special = 0x80;
    // 0x80 alone puts a ship in the pending list before the send call returns; with 0x40 as well
    // it gets there too, but the next step frees it.
    vanishing->special = 0x40 | 0x80;
    spHyperspaceInDelay = 5.0f;
    // The delayed ship comes first, so as the reference it has no drawn wait of its own and its
    // stepTime is exactly now + 5.
    SelectionList* three = listOf({delayed, instant, vanishing});
    const float now = universe.time;
    spShipsHyperspaceOut(three);
    EXPECT_TRUE(pending(instant)) << "no window";
    EXPECT_EQ(0, instant->special & 0x80) << "the flag is used up";
    EXPECT_EQ(SP_TRANSIT_OUT, record(instant).transitStep);
    EXPECT_EQ(1, spOutList.list->numShips);
    EXPECT_FLOAT_EQ(now + 5.0f, record(delayed).stepTime);

    const uint32_t before = spPendingList.count;
    // From here on vanishing points to freed memory, so only the count can tell that it went; the
    // selection list still holds the pointer and is just released.
    spHyperspaceListsStep();
    EXPECT_EQ(before - 1, spPendingList.count) << "a vanishing ship is freed out of hyperspace";
    EXPECT_TRUE(pending(instant));
    memRelease(three);
}

TEST_F(Transit, RidersGoWithTheirHostAndGoFirstThroughAGate)
{
    Ship* host = ship(8);
    Ship* rider = ship(5);
    attachShipTo(rider, host);
    SelectionList* one = listOf({host});
    spShipsHyperspaceOut(one);
    ASSERT_EQ(2, spOutList.list->numShips);
    // Only the host was asked for; its rider is added behind it by the send call. Through a gate,
    // further down, the order is the reverse.
    EXPECT_EQ(host, spOutList.list->ship[0]);
    EXPECT_EQ(rider, spOutList.list->ship[1]);
    EXPECT_EQ(record(host).stepTime, record(rider).stepTime) << "a rider takes its host's time";
    stepUntil([&] { return spOutList.list->numShips == 0; });
    EXPECT_TRUE(pending(host));
    EXPECT_TRUE(pending(rider));
    spPendingRelease(1, 1);
    memRelease(one);

    Ship* gateHost = ship(1);
    Ship* gateRider = ship(6);
    attachShipTo(gateRider, gateHost);
    // With a delay of 5 seconds in force, a stepTime earlier than now + 5 shows that the gate
    // departure passed the delay over.
    spHyperspaceInDelay = 5.0f;
    SelectionList* gate = listOf({gateHost});
    spShipsGateOut(gate);
    ASSERT_EQ(2, spOutList.list->numShips);
    EXPECT_EQ(gateRider, spOutList.list->ship[0]) << "the rider first";
    for (const Ship* s : {gateHost, gateRider}) {
        EXPECT_EQ(1, record(s).throughGate);
        EXPECT_LT(record(s).stepTime, universe.time + 5.0f) << "no in-delay through a gate";
    }
    memRelease(gate);
}

TEST_F(Transit, ADeadShipLeavesTheListsAndTheReleaseTakesTheFriendsShips)
{
    Ship* leaving = ship(3);
    Ship* out = ship(4);
    // An index past TEST_SHIPS_PER_PLAYER belongs to another player, while SetUp made player 0 the
    // local one; the release below tells the two ships apart by that.
    Ship* enemy = ship(TEST_SHIPS_PER_PLAYER + 3);
    for (Ship* s : {out, enemy}) {
        s->special = 0x80;
    }
    SelectionList* all = listOf({leaving, out, enemy});
    spShipsHyperspaceOut(all);
    ASSERT_EQ(1, spOutList.list->numShips);
    spForgetDeadShip(leaving);
    EXPECT_EQ(0, spOutList.list->numShips);
    EXPECT_FALSE(spShipLeavingByHyperspace(leaving));

    ASSERT_TRUE(pending(out));
    ASSERT_TRUE(pending(enemy));
    spPendingRelease(0, 0);
    EXPECT_FALSE(pending(out));
    EXPECT_EQ(SP_TRANSIT_IDLE, record(out).transitStep) << "kept, back to idle";
    EXPECT_TRUE(pending(enemy)) << "not the local player's friend";
    spForgetDeadShip(enemy);
    EXPECT_EQ(0u, spPendingList.count);
    univFreeShip(out); // both are out of the universe
    univFreeShip(enemy);
    memRelease(all);
}

} // namespace

TEST_F(Transit, InANetworkGameAYoungHyperspaceOrderHoldsItsShipAtTheCrossing)
{
    // TearDown does not cover this setting or netMultiplayerGame, so the test puts both back
    // itself at the end.
    const float keptWait = TW_HYPERSPACE_TELEGRAPH_WAIT_TIME;
    const int32_t keptNet = netMultiplayerGame;
    singlePlayerGame = 0;
    netMultiplayerGame = 1;
    TW_HYPERSPACE_TELEGRAPH_WAIT_TIME = 2.0f;
    Ship* jumper = ship(8);
    const Vector3 start = jumper->position;
    SelectionList* one = listOf({jumper});
    spShipsHyperspaceOut(one);
    stepUntil([&] { return pending(jumper); });
    spShipsHyperspaceInAt(one, &start, 0.0f);
    GroupOrder order{};
    order.type = ORDER_HYPERSPACE;
    stepUntil([&] { return record(jumper).windowState == HS_WINDOW_CROSS_ARRIVE; });
    ASSERT_EQ(HS_WINDOW_CROSS_ARRIVE, record(jumper).windowState);
    // The order is attached only once the window is at the crossing, and its time is set to now,
    // so its age starts at 0 and the earlier steps ran without a hold.
    jumper->order = &order;
    order.hyperspaceTime = universe.time;
    const float crossedAt = universe.time;
    const float progress = record(jumper).windowProgress;
    // Steps of 1/16 second end this wait after 31 steps, at 1.9375 seconds, just inside the hold
    // of 2; the next wait ends at 34 steps, 2.125 seconds, just past it.
    stepUntil([&] { return universe.time - crossedAt > 1.9f; });
    EXPECT_EQ(HS_WINDOW_CROSS_ARRIVE, record(jumper).windowState) << "held while the order is young";
    EXPECT_EQ(progress, record(jumper).windowProgress);
    stepUntil([&] { return universe.time - crossedAt > 2.1f; });
    // Either change will do, since the window can move on within the same state.
    EXPECT_TRUE(record(jumper).windowState != HS_WINDOW_CROSS_ARRIVE || record(jumper).windowProgress != progress)
        << "the window goes on once the order is old enough";

    // The order lives on this function's stack, so the ship must let go of it before the test
    // ends.
    jumper->order = nullptr;
    TW_HYPERSPACE_TELEGRAPH_WAIT_TIME = keptWait;
    netMultiplayerGame = keptNet;
    stepUntil([&] { return !pending(jumper); });
    EXPECT_FALSE(pending(jumper));
    memRelease(one);
}
