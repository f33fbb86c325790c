// The move scenario: a mixed group of player 0 (two collectors, five
// interceptors and a frigate) is given one move order from its line to a point
// on the far side of the map's centre; the universe tick steps the order,
// which spreads the ships over their own destinations, flies them there,
// brings them to a stop and is removed.  The test prints where each ship
// started and ended.  (The same move is one of the digest scenarios, whose
// runs must agree tick by tick.)
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "core/mem.h"
#include "orders/cmd.h"
#include "orders/cmdentry.h"
#include "orders/sellist.h"
#include "tests/support/test_universe.h"
#include "universe/aiship.h"
#include "universe/aitrack.h"
#include "universe/bob.h"
#include "universe/type.h"
#include "universe/univ.h"
#include "universe/univtick.h"

namespace {

constexpr int MOVE_TICKS = 1600;
constexpr int FIRST_MOVER = 1;
const Vector3 MOVE_TARGET = {2000.0f, 1500.0f, 0.0f};

struct Mover {
    Ship* ship;
    Vector3 start;
    Vector3 destination; // the ship's own share of the spread
};

// Gives the group of player 0 without its mothership one move order to
// MOVE_TARGET; each ship with the destination the order gave it.
std::vector<Mover> moveGroupOrder(const TestUniverse& contents)
{
    SelectionList* ships = selListAlloc(TEST_SHIPS_PER_PLAYER);
    Vector3 centre = {0.0f, 0.0f, 0.0f};
    for (int index = FIRST_MOVER; index < TEST_SHIPS_PER_PLAYER; ++index) {
        Ship* ship = contents.ships[size_t(index)];
        ships->ship[ships->numShips++] = ship;
        centre = {centre.x + ship->position.x, centre.y + ship->position.y, centre.z + ship->position.z};
    }
    const float share = 1.0f / float(ships->numShips);
    centre = {centre.x * share, centre.y * share, centre.z * share};
    cmdMoveShips(&universe.orders, ships, centre, MOVE_TARGET);
    std::vector<Mover> group;
    for (int32_t i = 0; i < ships->numShips; ++i) {
        Ship* ship = ships->ship[i];
        group.push_back({ship, ship->position, ship->ownDestination});
    }
    memRelease(ships);
    return group;
}

bool anyShipUnderOrder(const std::vector<Mover>& group)
{
    for (const Mover& mover : group) {
        if (mover.ship->order != nullptr) {
            return true;
        }
    }
    return false;
}

float distanceBetween(const Vector3& a, const Vector3& b)
{
    const Vector3 d = {a.x - b.x, a.y - b.y, a.z - b.z};
    return float(mathFastSqrt(double(vecDot(&d, &d))));
}

} // namespace

TEST_F(TestUniverseFixture, AMixedGroupFliesToItsSpreadDestinationsStopsAndItsOrderIsRemoved)
{
    testUniverseSampleBlobsSet();
    std::vector<Mover> group = moveGroupOrder(contents);
    ASSERT_FALSE(group.empty());
    const GroupOrder* order = group.front().ship->order;
    ASSERT_NE(nullptr, order);
    EXPECT_EQ(ORDER_MOVE, order->type);
    int ticks = 0;
    for (; ticks < MOVE_TICKS && anyShipUnderOrder(group); ++ticks) {
        univTickUpdate(UNIV_TICK_SECONDS);
    }
    std::printf("the move order was done after %d ticks\n", ticks);
    EXPECT_EQ(0u, universe.orders.count) << "the finished move order is removed";
    for (size_t i = 0; i < group.size(); ++i) {
        const Mover& mover = group[i];
        const Ship* ship = mover.ship;
        std::printf("%-18s ship %2u from (%7.1f, %7.1f, %6.1f) to (%7.1f, %7.1f, %6.1f), aimed at (%6.1f, %6.1f)\n",
                    typeShipTypeName(ship->shipType), unsigned(ship->shipId), mover.start.x, mover.start.y,
                    mover.start.z, ship->position.x, ship->position.y, ship->position.z, mover.destination.x,
                    mover.destination.y);
        EXPECT_EQ(nullptr, ship->order) << ship->shipId;
        EXPECT_LT(distanceBetween(ship->position, mover.destination), 100.0f) << ship->shipId;
        EXPECT_EQ(1, aitrackVelocityIsStill(ship)) << ship->shipId;
        for (size_t j = 0; j < i; ++j) {
            EXPECT_GT(distanceBetween(mover.destination, group[j].destination), 100.0f)
                << "ships " << ship->shipId << " and " << group[j].ship->shipId << " share a destination";
        }
    }
}
