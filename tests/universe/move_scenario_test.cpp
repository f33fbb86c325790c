// The move scenario: a mixed group of player 0 (two collectors, five
// interceptors and a frigate) flies from its line to a spread of destinations
// on the far side of the map's centre, each ship stepped every tick as a move
// order steps it (navigate until it arrives, then brake to a stop).  The test
// prints where each ship started and ended.  Run twice with the game heap
// laid out differently, it must give the same universe after every tick.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/mem.h"
#include "core/rng.h"
#include "tests/support/test_universe.h"
#include "tests/support/universe_digest.h"
#include "universe/aiship.h"
#include "universe/aitrack.h"
#include "universe/bob.h"
#include "universe/type.h"
#include "universe/univ.h"
#include "universe/univtick.h"

namespace {

// Navigation flags and least speed of a ship flying under a move order.
constexpr uint32_t MOVE_FLAGS =
    NAV_TURN_FIRST | NAV_TRACK_HEADING | NAV_CAR_TURN | NAV_CHECK_OBSCURED | NAV_RETURN_AT_ONCE;
constexpr float MOVE_LEAST_SPEED = -20.0f;
constexpr int MOVE_TICKS = 1600;

struct Mover {
    Ship* ship;
    Vector3 start;
    Vector3 destination;
    bool arrived;
    bool stopped;
};

// One tick of a move order for one ship; true once it has arrived and stands still.
bool moveStep(Mover* mover)
{
    Ship* ship = mover->ship;
    ship->stabiliseAllowed = 0; // as the order layer does for the ships it steps
    if (!mover->arrived) {
        if (aitrackWithinCubeOfPoint(ship, &mover->destination, 50.0f) ||
            (aishipNavigateToPoint(ship, &mover->destination, MOVE_FLAGS, MOVE_LEAST_SPEED, nullptr) &
             AISHIP_ARRIVED) != 0) {
            mover->arrived = true;
        } else {
            return false;
        }
    }
    mover->stopped = aitrackHaltMotionAndZero(ship) != 0;
    return mover->stopped;
}

// The group of player 0 without its mothership, with destinations spread
// over a grid of 600 around the point (2000, 1500, 0).
std::vector<Mover> moveGroup(const TestUniverse& contents)
{
    std::vector<Mover> group;
    for (int index = 1; index < TEST_SHIPS_PER_PLAYER; ++index) {
        Ship* ship = contents.ships[size_t(index)];
        const int slot = index - 1;
        const Vector3 destination = {2000.0f + float(slot % 3 - 1) * 600.0f, 1500.0f + float(slot / 3 - 1) * 600.0f,
                                     0.0f};
        group.push_back({ship, ship->position, destination, false, false});
    }
    return group;
}

void clusteringSettings()
{
    univBobProperties = {0.00000001f, 0.0000001f, 2000.0f, 1000.0f, 12000.0f, 12000.0f, 1.0f, 1.0f, 100.0f};
}

// Runs the scenario in a fresh test universe; the digest after every tick.
std::vector<std::string> runMove(const std::vector<size_t>& heapPattern)
{
    std::vector<void*> held;
    for (size_t size : heapPattern) {
        held.push_back(memAlloc(size, size % 3 == 0 ? uint32_t(MEM_POOLED) : 0u));
    }
    testUniverseStart();
    rngAllReset();
    clusteringSettings();
    TestUniverse contents;
    testUniverseBuild(&contents);
    std::vector<Mover> group = moveGroup(contents);
    std::vector<std::string> digests;
    bool done = false;
    for (int tick = 0; tick < MOVE_TICKS && !done; ++tick) {
        done = true;
        for (Mover& mover : group) {
            done = moveStep(&mover) && done;
        }
        univTickUpdate(UNIV_TICK_SECONDS);
        digests.push_back(universeDigest());
    }
    testUniverseStop();
    for (void* block : held) {
        memRelease(block);
    }
    return digests;
}

float distanceBetween(const Vector3& a, const Vector3& b)
{
    const Vector3 d = {a.x - b.x, a.y - b.y, a.z - b.z};
    return float(mathFastSqrt(double(vecDot(&d, &d))));
}

} // namespace

TEST_F(TestUniverseFixture, AMixedGroupFliesToItsSpreadDestinationsAndStops)
{
    clusteringSettings();
    std::vector<Mover> group = moveGroup(contents);
    int ticks = 0;
    bool done = false;
    for (; ticks < MOVE_TICKS && !done; ++ticks) {
        done = true;
        for (Mover& mover : group) {
            done = moveStep(&mover) && done;
        }
        univTickUpdate(UNIV_TICK_SECONDS);
    }
    std::printf("the group stood at its destinations after %d ticks\n", ticks);
    for (const Mover& mover : group) {
        const Ship* ship = mover.ship;
        std::printf("%-18s ship %2u from (%7.1f, %7.1f, %6.1f) to (%7.1f, %7.1f, %6.1f), aimed at (%6.1f, %6.1f)\n",
                    typeShipTypeName(ship->shipType), unsigned(ship->shipId), mover.start.x, mover.start.y,
                    mover.start.z, ship->position.x, ship->position.y, ship->position.z, mover.destination.x,
                    mover.destination.y);
        EXPECT_TRUE(mover.arrived) << ship->shipId;
        EXPECT_TRUE(mover.stopped) << ship->shipId;
        EXPECT_LT(distanceBetween(ship->position, mover.destination), 100.0f) << ship->shipId;
        EXPECT_EQ(1, aitrackVelocityIsStill(ship)) << ship->shipId;
    }
    EXPECT_TRUE(done);
}

TEST(MoveScenario, TwoRunsWithDifferentHeapLayoutsAgreeOnEveryTick)
{
    const std::vector<std::string> a = runMove({});
    const std::vector<std::string> b = runMove({64, 5000, 96, 23, 300000, 720, 48, 8192, 36, 1500});
    ASSERT_EQ(a.size(), b.size());
    for (size_t tick = 0; tick < a.size(); ++tick) {
        ASSERT_EQ(a[tick], b[tick]) << "the runs part at tick " << tick + 1;
    }
    EXPECT_NE(a.front(), a.back()) << "the digest follows the motion";
}
