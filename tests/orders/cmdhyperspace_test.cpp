// The hyperspace jump of a group (stopping, leaving with pings spread over the
// group, transit, arrival), hosts that may not jump while ships dock with
// them or launch from them, and the launch of a ship from its host.
#include <cmath>

#include "core/calllog.h"
#include "core/tweakfiles.h"
#include "ingame/ping.h"
#include "orders/cmdexec.h"
#include "orders/cmdhyperspace.h"
#include "orders_fixture.h"
#include "script/sp.h"
#include "universe/bob.h"
#include "universe/univnew.h"

namespace {

// The host's launch procedure while a test runs: the result it gives.
int32_t launchResult = 0;
// Ignores both ships and returns whatever the test has put into launchResult: 0 for a launch still
// going on, 1 for one that is done.
int32_t testLaunch(Ship*, Ship*)
{
    return launchResult;
}

// Holds the jump tests together: it fixes the two time settings, builds orders, steps the order
// list and reads back pings and arrival records. A test either ticks a jump through its states or
// writes hyperspaceState and hyperspaceTime to enter one directly.
class Hyperspace : public OrdersTest {
protected:
    // The collision blob that ships out in space belong to.
    Blob space{};
    float savedDispersal = 0.0f;
    float savedWait = 0.0f;
    void SetUp() override
    {
        OrdersTest::SetUp();
        savedDispersal = TW_PING_MAX_DISPERSAL;
        savedWait = TW_MULTIPLAYER_HYPERSPACE_WAIT_IN_ETHER_TIME;
        TW_PING_MAX_DISPERSAL = 2.0f;
        TW_MULTIPLAYER_HYPERSPACE_WAIT_IN_ETHER_TIME = 3.0f;
        // Starting well above zero lets a test place the start of a stage in the past, as with 100
        // - 3 = 97 for three seconds elapsed.
        universe.time = 100.0f;
    }
    void TearDown() override
    {
        TW_PING_MAX_DISPERSAL = savedDispersal;
        TW_MULTIPLAYER_HYPERSPACE_WAIT_IN_ETHER_TIME = savedWait;
        // The blob is a member of this fixture, so ships that point to it must let go before it is
        // destroyed. This has to come before the base class's teardown, while the list of ships
        // can still be walked.
        for (ListNode* node = universe.ships.head; node != nullptr; node = node->next) {
            Ship* each = static_cast<Ship*>(node->object);
            if (each->blob == &space) {
                each->blob = nullptr;
            }
        }
        // The launch tests set these two globals, and left set they would change how later tests
        // wait for jumps.
        singlePlayerGame = 0;
        spHyperspaceState = 0;
        OrdersTest::TearDown();
    }
    GroupOrder* order(std::initializer_list<Ship*> ships, uint16_t type)
    {
        ShipList list(ships);
        GroupOrder* made = cmdOrderNew(&universe.orders, list, type, 0);
        cmdShipsOrderSet(made, 1);
        return made;
    }
    // A support frigate of player 0 out beside the fleet.
    Ship* supportFrigate()
    {
        const Vector3 position = {-5000.0f, -400.0f, 0.0f};
        return univNewShipLinked(AdvanceSupportFrigate, R1, &position, 0, 2);
    }
    GroupOrder* jump(std::initializer_list<Ship*> ships)
    {
        GroupOrder* made = order(ships, ORDER_HYPERSPACE);
        made->destination = {20000.0f, 0.0f, 0.0f};
        return made;
    }
    // One universe tick of the order list.
    void tick()
    {
        // One sixteenth of a second has an exact float value, so the times compared in these tests
        // don't drift. Just the clock, the frame and the orders advance: pings are not evaluated
        // here, and the tests set vanishing and arrival by hand.
        universe.time += 1.0f / 16.0f;
        universe.frame += 1;
        cmdOrdersExecute(&universe.orders);
    }
    // Compares addresses without reading the order, so it can be asked about one that has been
    // deleted.
    bool inList(const GroupOrder* wanted)
    {
        for (GroupOrder* order : ordersInList()) {
            if (order == wanted) {
                return true;
            }
        }
        return false;
    }
    // Copies the pointers in list order, which the tests rely on when they match the i-th ping
    // with the i-th ship. The pointers are of no use once the pings are removed.
    static std::vector<Ping*> pings()
    {
        std::vector<Ping*> all;
        for (Ping* ping = pingFirst(); ping != nullptr; ping = pingNext(ping)) {
            all.push_back(ping);
        }
        return all;
    }
    // The record's first element is the x of the arrival point and its fourth the yaw in degrees.
    static float arrivalYaw(const Ship* ship)
    {
        return spShipHyperspaceRecord(ship)->arrivalPoint[3];
    }
};

// Follows hyperspaceState from 0 (stopping) over 1 (leaving) and 2 (in transit) to 3 (arriving).
// The meaning of hyperspaceTime changes on the way: in state 1 it is when the leaving began, in
// state 2 when the ships will arrive.
TEST_F(Hyperspace, AGroupStopsLeavesCrossesAndArrivesThenRests)
{
    Ship* a = interceptor(0);
    Ship* b = interceptor(1);
    // Both ships start out not selectable, so that the flag seen later can be credited to their
    // arrival.
    a->flags &= ~uint32_t(SOF_Selectable);
    b->flags &= ~uint32_t(SOF_Selectable);
    GroupOrder* made = jump({a, b});

    // Stopping: it waits while a ship still moves, then the ships leave.
    b->velocity = {200.0f, 0.0f, 0.0f};
    tick();
    tick();
    EXPECT_EQ(0, made->hyperspaceState);
    EXPECT_EQ(1, a->motionBits);
    // A search that finds nothing returns the length of the log, so equality here means that the
    // call has not been made.
    EXPECT_EQ(callLogCount(), callLogFind("spShipsHyperspaceOut"));
    b->velocity = {0.0f, 0.0f, 0.0f};
    tick();
    ASSERT_EQ(1, made->hyperspaceState);
    EXPECT_EQ(universe.time, made->hyperspaceTime);
    EXPECT_LT(callLogFind("spShipsHyperspaceOut"), callLogCount());

    // Leaving: until the first ship has vanished; the pings spread over the group.
    tick();
    EXPECT_EQ(1, made->hyperspaceState);
    // A sixteenth of a second out of a dispersal of two is 0.03125, which rounds to 0. The lower
    // limit of one ship then lets the first ping and keeps the second waiting.
    EXPECT_EQ(1, a->hyperspacePinged);
    EXPECT_EQ(0, b->hyperspacePinged);
    // The test marks the first ship as vanished itself. The second has neither vanished nor
    // pinged, and still the group moves on to transit.
    a->flags |= SOF_Hyperspace;
    tick();
    ASSERT_EQ(2, made->hyperspaceState);
    // The mark is used again for the arriving pings, so it must be cleared between the two stages.
    EXPECT_EQ(0, a->hyperspacePinged);
    EXPECT_FLOAT_EQ(universe.time + 3.0f, made->hyperspaceTime);

    // In transit for the wait in the ether.
    const float arrival = made->hyperspaceTime;
    // Three seconds are 48 ticks. This loop runs the first 47 and stops when the next one would
    // reach the arrival time; that tick, on which the time equals it, starts the arrival.
    while (universe.time + 1.0f / 16.0f < arrival) {
        tick();
        ASSERT_EQ(2, made->hyperspaceState);
    }
    // Emptied so that the call found below is known to come from the tick that ends the transit.
    callLogClear();
    tick();
    ASSERT_EQ(3, made->hyperspaceState);
    EXPECT_LT(callLogFind("spShipsHyperspaceInAt"), callLogCount());
    EXPECT_EQ(1, spShipHyperspaceInTransit(a));
    EXPECT_EQ(20000.0f, spShipHyperspaceRecord(a)->arrivalPoint[0]);

    // Arriving: each ship that has arrived becomes selectable; done when all have.
    spShipHyperspaceRecord(a)->arriving = 0; // its arrival is over
    tick();
    EXPECT_EQ(3, made->hyperspaceState);
    EXPECT_EQ(ORDER_HYPERSPACE, made->type);
    EXPECT_NE(0u, a->flags & SOF_Selectable);
    EXPECT_EQ(0u, b->flags & SOF_Selectable);
    spShipHyperspaceRecord(b)->arriving = 0;
    tick();
    EXPECT_EQ(ORDER_NONE, made->type);
    EXPECT_NE(0u, b->flags & SOF_Selectable);
    EXPECT_EQ(0, a->hyperspacePinged);
    EXPECT_EQ(0, b->hyperspacePinged);
    tick();
    EXPECT_FALSE(inList(made)) << "a finished jump carrying nothing is deleted on the next tick";
}

// Starts directly in the arriving state. The ship has no arrival under way and so counts as
// arrived, which ends the jump in one tick. The formation flag then keeps the order in the list,
// where the plain group of the test before was deleted.
TEST_F(Hyperspace, AFormationJumpFinishesAsARestingFormation)
{
    GroupOrder* made = jump({interceptor(0)});
    made->flags = ORDERFLAG_FORMATION;
    made->hyperspaceState = 3;
    made->hyperspaceTime = universe.time;
    tick();
    EXPECT_TRUE(inList(made));
    EXPECT_EQ(ORDER_NONE, made->type);
    EXPECT_EQ(ORDERFLAG_FORMATION, made->flags);
}

// The elapsed time divided by the dispersal is rounded before it is applied to the number of
// ships, so the ten ships go from one ping straight to ten and not up one by one.
TEST_F(Hyperspace, PingsSpreadOverTheGroupWithTheDispersalTime)
{
    struct Case {
        float dispersal;
        float elapsed;
        size_t pinged;
    };
    const Case cases[] = {
        {2.0f, 0.0f, 1},  {2.0f, 1.0f, 1},   // round(0.5) is 0: the limit of one ship
        {2.0f, 1.5f, 10}, {2.0f, 3.0f, 10},  // round(0.75) and round(1.5) give every ship
        {0.0f, 0.0f, 10},                    // no dispersal: every ship at once
    };
    for (const Case& c : cases) {
        TW_PING_MAX_DISPERSAL = c.dispersal;
        GroupOrder* made = jump({ship(0), ship(1), ship(2), ship(3), ship(4), ship(5), ship(6), ship(7), ship(8),
                                 ship(9)});
        made->hyperspaceState = 1;
        // The start of the leaving is set back by the elapsed time. For 1.5 seconds that is 98.5,
        // and 1.5 / 2 = 0.75 rounds to 1, the whole group.
        made->hyperspaceTime = universe.time - c.elapsed;
        EXPECT_EQ(0, cmdHyperspaceStep(made));
        const std::vector<Ping*> made_pings = pings();
        ASSERT_EQ(c.pinged, made_pings.size()) << c.dispersal << " " << c.elapsed;
        for (size_t i = 0; i < made_pings.size(); i++) {
            EXPECT_EQ(ship(int(i)), made_pings[i]->owner);
            EXPECT_EQ(PING_HYPERSPACE, made_pings[i]->kind);
            EXPECT_EQ(&cmdHyperspaceOutPingEval, made_pings[i]->evaluate);
            EXPECT_EQ(1, ship(int(i))->hyperspacePinged);
        }
        EXPECT_EQ(1, made->hyperspaceState) << "the first ship has not vanished";
        cmdOrderRemove(made);
        pingAllRemove();
        // The mark is on the ship and outlasts its ping. Left set, it would keep the ship from
        // being given a new ping in the next row.
        for (int i = 0; i < 10; i++) {
            ship(i)->hyperspacePinged = 0;
        }
    }
}

TEST_F(Hyperspace, ArrivingShipsGetPingsThatEndOnceTheyHaveArrived)
{
    GroupOrder* made = jump({interceptor(0), interceptor(1)});
    made->hyperspaceState = 2;
    made->hyperspaceTime = universe.time;
    cmdHyperspaceStep(made);
    ASSERT_EQ(3, made->hyperspaceState);
    // The two seconds equal the dispersal set in SetUp, so the share is 1 and both ships are given
    // their pings in one step.
    universe.time += 2.0f;
    cmdHyperspaceStep(made);
    const std::vector<Ping*> arriving = pings();
    ASSERT_EQ(2u, arriving.size());
    EXPECT_EQ(&cmdHyperspaceInPingEval, arriving[0]->evaluate);
    // Just the first ship's arrival is ended, so the evaluation must drop its ping and keep the
    // other one.
    spShipHyperspaceRecord(interceptor(0))->arriving = 0;
    universe.time += 1.0f;
    pingsEvaluate();
    const std::vector<Ping*> left = pings();
    ASSERT_EQ(1u, left.size());
    EXPECT_EQ(interceptor(1), left[0]->owner);
}

// The heading is the third column of the rotation matrix. The yaw is counted from the x axis
// towards y over the full circle, so a heading along negative y gives 270 and not -90.
TEST_F(Hyperspace, TheGroupArrivesFacingAlongTheFirstShipsHeading)
{
    struct Case {
        Vector3 heading;
        float yaw;
    };
    const Case cases[] = {
        {{1.0f, 0.0f, 0.0f}, 0.0f},
        {{0.0f, 1.0f, 0.0f}, 90.0f},
        {{-1.0f, 0.0f, 0.0f}, 180.0f},
        {{0.0f, -1.0f, 0.0f}, 270.0f},
        {{1.0000001f, 0.0f, 0.0f}, 0.0f}, // an x component past 1 is limited, not a not-a-number
    };
    Ship* first = interceptor(0);
    for (const Case& c : cases) {
        GroupOrder* made = jump({first, interceptor(1)});
        first->rotation.m13 = c.heading.x;
        first->rotation.m23 = c.heading.y;
        first->rotation.m33 = c.heading.z;
        made->hyperspaceState = 2;
        made->hyperspaceTime = universe.time;
        cmdHyperspaceStep(made);
        EXPECT_EQ(3, made->hyperspaceState);
        EXPECT_NEAR(c.yaw, arrivalYaw(first), 1e-4f) << c.heading.x << " " << c.heading.y;
        // The second ship's rotation is not touched by the test: the group takes over the yaw of
        // its first ship.
        EXPECT_EQ(arrivalYaw(first), arrivalYaw(interceptor(1)));
        cmdOrderRemove(made);
    }
}

// Goes through the reasons for a host to be busy one at a time, each checked with the reason
// present and again once it is gone. Which reasons count depends on the type of the host.
TEST_F(Hyperspace, HostsAreBusyWhileShipsDockWithThemOrLaunchFromThem)
{
    Ship* asf = supportFrigate();
    asf->blob = &space;
    Ship* docker = interceptor(0);

    GroupOrder* dock = order({docker}, ORDER_DOCK);
    docker->dockHost = asf;
    struct StateCase {
        uint8_t dockState;
        int32_t busy;
    };
    // Of the eight dock states, 1, 4, 5 and 6 leave the host free to jump; the others hold it.
    const StateCase states[] = {{0, 1}, {1, 0}, {2, 1}, {3, 1}, {4, 0}, {5, 0}, {6, 0}, {7, 1}};
    for (const StateCase& c : states) {
        docker->dockState = c.dockState;
        EXPECT_EQ(c.busy, cmdShipBusyWithDockers(asf)) << int(c.dockState);
    }
    docker->dockHost = nullptr;
    cmdOrderRemove(dock);
    EXPECT_EQ(0, cmdShipBusyWithDockers(asf));

    // A launch from the frigate holds it only while the frigate is out in space.
    GroupOrder* fromFrigate = order({interceptor(1)}, ORDER_LAUNCH);
    fromFrigate->launchHost = asf;
    EXPECT_EQ(1, cmdShipBusyWithDockers(asf));
    asf->blob = nullptr;
    EXPECT_EQ(0, cmdShipBusyWithDockers(asf));
    asf->blob = &space;
    cmdOrderRemove(fromFrigate);

    // A mothership is held only by a ship already on its way out.
    Ship* mothership = ship(0);
    Ship* leaving = interceptor(2);
    GroupOrder* fromMothership = order({leaving}, ORDER_LAUNCH);
    fromMothership->launchHost = mothership;
    // Unlike the support frigate, a mothership is not held by a launch order as such. The ship
    // must belong to a blob, which is set on the next line.
    EXPECT_EQ(0, cmdShipBusyWithDockers(mothership));
    leaving->blob = &space;
    EXPECT_EQ(1, cmdShipBusyWithDockers(mothership));

    // Other types never wait.
    frigate()->blob = &space;
    // The order and its ship, still out in space, are the same as for the mothership, and this
    // host is in space as well. What differs is the type of the host.
    fromMothership->launchHost = frigate();
    EXPECT_EQ(0, cmdShipBusyWithDockers(frigate()));
}

TEST_F(Hyperspace, AnAdvanceSupportFrigateWaitsToJumpWhileAFighterDocksWithIt)
{
    Ship* asf = supportFrigate();
    Ship* docker = interceptor(0);
    order({docker}, ORDER_DOCK);
    docker->dockHost = asf;
    docker->dockState = 2;
    GroupOrder* made = jump({asf});
    for (int i = 0; i < 20; i++) {
        // The step is called directly, so the docking order doesn't run and the dock state stays
        // as set. Twenty calls show that the wait doesn't run out by itself.
        cmdHyperspaceStep(made);
    }
    EXPECT_EQ(0, made->hyperspaceState);
    // State 6 is one of those that don't hold the host, so the very next step lets the frigate
    // leave.
    docker->dockState = 6;
    cmdHyperspaceStep(made);
    EXPECT_EQ(1, made->hyperspaceState);
    docker->dockHost = nullptr;
}

TEST_F(Hyperspace, PingsOfAShipBeingRemovedEndWithIt)
{
    GroupOrder* made = jump({interceptor(0), interceptor(1)});
    made->hyperspaceState = 1;
    made->hyperspaceTime = universe.time - 2.0f;
    cmdHyperspaceStep(made);
    made->hyperspaceState = 3;
    made->hyperspaceTime = universe.time - 2.0f;
    // With the marks cleared, the second step gives both ships an arriving ping beside the leaving
    // ping they already have, four in all.
    interceptor(0)->hyperspacePinged = 0;
    interceptor(1)->hyperspacePinged = 0;
    cmdHyperspaceStep(made);
    ASSERT_EQ(4u, pings().size());

    pingOwnerDied(interceptor(0));
    std::vector<Ping*> left = pings();
    ASSERT_EQ(2u, left.size()) << "both the leaving and the arriving ping of the ship end";
    for (Ping* ping : left) {
        EXPECT_EQ(interceptor(1), ping->owner);
    }
    // Another object leaving ends nothing, and the remaining pings still
    // follow their own ship.
    pingOwnerDied(enemy(0));
    EXPECT_EQ(2u, pings().size());
    interceptor(1)->flags |= SOF_Hyperspace;
    ShipList arriving({interceptor(1)});
    // Gives the ship an arrival under way. Without it the arriving ping would end in the same
    // evaluation, as it does for a ship that has arrived, and the test couldn't tell the two kinds
    // apart.
    spShipsHyperspaceInAt(arriving, &made->destination, 0.0f);
    universe.time += 1.0f;
    pingsEvaluate();
    left = pings();
    ASSERT_EQ(1u, left.size()) << "the leaving ping ends once its ship has vanished";
    EXPECT_EQ(&cmdHyperspaceInPingEval, left[0]->evaluate);
}

// Replaces the launch procedure of the mothership type, so that each test decides through
// launchResult when a launch is finished.
class Launch : public Hyperspace {
protected:
    ShipStatics* hostStatics = nullptr;
    int32_t (*hostLaunch)(Ship*, Ship*) = nullptr;
    void SetUp() override
    {
        Hyperspace::SetUp();
        hostStatics = univShipStatics(Mothership, R1);
        hostLaunch = hostStatics->launchFunction;
        hostStatics->launchFunction = testLaunch;
        launchResult = 1;
    }
    void TearDown() override
    {
        // The statics are shared by the ships of the type, so the real procedure goes back before
        // the base class takes the universe down.
        hostStatics->launchFunction = hostLaunch;
        Hyperspace::TearDown();
    }
    GroupOrder* launch(Ship* launched)
    {
        GroupOrder* made = order({launched}, ORDER_LAUNCH);
        made->launchHost = ship(0);
        return made;
    }
};

// A launch is done when the host's procedure says so and no jump holds it. Outside the campaign a
// jump of the host holds a ship that has no blob yet, but not one already out. In the campaign
// just the campaign's own jump counts: it holds even a ship in space, while a jump order of the
// host is ignored.
TEST_F(Launch, TheLaunchWaitsForTheHostsProcedureAndForJumps)
{
    Ship* launched = interceptor(0);
    Ship* host = ship(0);
    struct Case {
        const char* name;
        int32_t campaign;
        int32_t campaignJump;
        bool hostJumps;
        bool inBlob;
        int32_t procedure;
        int32_t done;
    };
    const Case cases[] = {
        {"procedure done", 0, 0, false, false, 1, 1},
        {"procedure still launching", 0, 0, false, false, 0, 0},
        {"host jumping, ship inside", 0, 0, true, false, 1, 0},
        {"host jumping, ship already out", 0, 0, true, true, 1, 1},
        {"campaign jump", 1, 1, false, true, 1, 0},
        {"campaign without a jump, host jumping", 1, 0, true, false, 1, 1},
    };
    for (const Case& c : cases) {
        singlePlayerGame = c.campaign;
        spHyperspaceState = c.campaignJump;
        launchResult = c.procedure;
        launched->blob = c.inBlob ? &space : nullptr;
        GroupOrder* hostJump = c.hostJumps ? jump({host}) : nullptr;
        GroupOrder* made = launch(launched);
        callLogClear();
        EXPECT_EQ(c.done, cmdLaunchStepOne(made)) << c.name;
        // The launch must be closed exactly when the step reports it as done, so a row that waits
        // also fails if the end was called too early.
        EXPECT_EQ(c.done != 0, callLogFind("dockShipLaunchEnd") < callLogCount()) << c.name;
        // The step leaves the order in the list even when it returns 1, so each row removes its
        // own.
        cmdOrderRemove(made);
        if (hostJump != nullptr) {
            cmdOrderRemove(hostJump);
        }
    }
}

// The first tick shows that the order waits while the procedure returns 0. The second finishes it,
// and the ship then holds a new parade order in place of the deleted one.
TEST_F(Launch, AFinishedLaunchIsDeletedAndTheShipRejoinsItsHost)
{
    Ship* launched = interceptor(0);
    GroupOrder* made = launch(launched);
    launchResult = 0;
    tick();
    EXPECT_TRUE(inList(made));
    EXPECT_EQ(made, launched->order);

    launchResult = 1;
    callLogClear();
    tick();
    EXPECT_FALSE(inList(made));
    ASSERT_NE(nullptr, launched->order);
    EXPECT_EQ(ORDER_PARADE, launched->order->type) << "the ship parades around its host";
    const size_t ended = callLogFind("dockShipLaunchEnd");
    const size_t rejoined = callLogFind("paradeOrderNew");
    const size_t told = callLogFind("aiplayerShipLaunched");
    // The three comparisons form a chain that ends below the length of the log. A missing call
    // would be found at that length, so the chain proves both that all three were made and their
    // order.
    EXPECT_LT(ended, rejoined);
    EXPECT_LT(rejoined, told);
    EXPECT_LT(told, callLogCount());
}

// launchResult is 1 here, so a step would have finished the launch at once. That the order is
// unchanged after the tick shows that it was passed over.
TEST_F(Launch, AFormationLaunchOrderIsNotStepped)
{
    GroupOrder* made = launch(interceptor(0));
    made->flags = ORDERFLAG_FORMATION;
    tick();
    EXPECT_TRUE(inList(made));
    EXPECT_EQ(ORDER_LAUNCH, made->type);
}

} // namespace
