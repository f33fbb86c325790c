// Group arrival: mixed groups of player 0 (resource collectors, light
// interceptors and standard frigates) in a line or a square, 150 to 1,000
// apart, in open space or beside the mothership, each under one move order
// long enough to keep the group's shape (five times its radius or more).
// Every order must be done, and every ship at rest, within the time its
// distance and speed allow; where the destinations leave room for the ships
// every ship must end inside its arrival cube.  Ships that have arrived rest
// at their own destinations; a ship still under way must not be held off its
// own by them for good.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/mem.h"
#include "orders/cmdentry.h"
#include "orders/sellist.h"
#include "tests/support/test_universe.h"
#include "universe/aitrack.h"
#include "universe/shipstatics.h"
#include "universe/type.h"
#include "universe/univ.h"
#include "universe/univnew.h"
#include "universe/univtick.h"

namespace {

// Half-size of the arrival cube of a move order.
constexpr float ARRIVAL_CUBE = 50.0f;
// Time beyond cruising at top speed: the approach, which slows to a tenth of
// the remaining distance per second (about 35 s from top speed to the cube),
// and the turn to the destination before the flight.
constexpr float APPROACH_SECONDS = 45.0f;
const Vector3 GROUP_START = {-10000.0f, -3000.0f, 0.0f};
const Vector3 MOVE = {20000.0f, 0.0f, 0.0f};

enum class Layout { Line, Square };
enum class Beside { Nothing, Start, Destination };

struct ArrivalCase {
    const char* name;
    const char* ships; // c collector, i interceptor, f frigate, in line order
    float spacing;
    Layout layout;
    Beside mothershipBeside;
    // Every destination leaves room, so every ship ends inside its cube; in
    // the other cases some ships lack room beside a neighbour (a frigate's
    // avoid radius is 208, a collector's 73), or the destination of a ship
    // behind in a column counts as covered by the ship ahead, and they rest
    // short of it.
    bool everyShipInItsCube;
};

const ArrivalCase ARRIVAL_CASES[] = {
    {"FrigateBetweenTwoInterceptors", "ifi", 250.0f, Layout::Line, Beside::Nothing, true},
    {"Mixed150", "cciiifiif", 150.0f, Layout::Line, Beside::Nothing, false},
    {"Mixed250", "cciiifiif", 250.0f, Layout::Line, Beside::Nothing, false},
    {"Mixed400", "cciiifiif", 400.0f, Layout::Line, Beside::Nothing, true},
    {"Mixed600", "cciiifiif", 600.0f, Layout::Line, Beside::Nothing, true},
    {"Mixed1000", "cciiifiif", 1000.0f, Layout::Line, Beside::Nothing, true},
    {"Mixed1000InASquare", "cciiifiif", 1000.0f, Layout::Square, Beside::Nothing, false},
    {"Mixed250LeavingTheMothership", "cciiifiif", 250.0f, Layout::Line, Beside::Start, false},
    {"Mixed400BesideTheMothership", "cciiifiif", 400.0f, Layout::Line, Beside::Destination, true},
};

struct Mover {
    Ship* ship;
    Vector3 start;
    Vector3 destination;
};

int32_t shipTypeOf(char letter)
{
    switch (letter) {
    case 'c': return ResourceCollector;
    case 'i': return LightInterceptor;
    default: return StandardFrigate;
    }
}

Vector3 placeOf(const ArrivalCase& c, int index)
{
    if (c.layout == Layout::Line) {
        return {GROUP_START.x, GROUP_START.y + float(index) * c.spacing, 0.0f};
    }
    return {GROUP_START.x + float(index % 3) * c.spacing, GROUP_START.y + float(index / 3) * c.spacing, 0.0f};
}

float distanceBetween(const Vector3& a, const Vector3& b)
{
    return std::sqrt(vecDistanceSquared(a, b));
}

bool insideCube(const Vector3& position, const Vector3& centre)
{
    return std::fabs(position.x - centre.x) <= ARRIVAL_CUBE && std::fabs(position.y - centre.y) <= ARRIVAL_CUBE &&
           std::fabs(position.z - centre.z) <= ARRIVAL_CUBE;
}

class GroupArrival : public ::testing::TestWithParam<ArrivalCase> {
protected:
    void SetUp() override
    {
        testUniverseStart();
        testUniverseSampleBlobsSet();
    }
    void TearDown() override { testUniverseStop(); }
};

} // namespace

TEST_P(GroupArrival, EveryShipArrivesAndRestsInTime)
{
    const ArrivalCase& c = GetParam();
    SelectionList* list = selListAlloc(16);
    Vector3 centre = {0.0f, 0.0f, 0.0f};
    for (int index = 0; c.ships[index] != '\0'; ++index) {
        const Vector3 place = placeOf(c, index);
        Ship* ship = univNewShipLinked(shipTypeOf(c.ships[index]), R1, &place, 0, 2);
        list->ship[list->numShips++] = ship;
        centre = vecAdd(centre, place);
    }
    centre = vecScaled(centre, 1.0f / float(list->numShips));
    const Vector3 target = vecAdd(centre, MOVE);
    Vector3 mothershipAt = {60000.0f, 0.0f, 0.0f};
    if (c.mothershipBeside == Beside::Start) {
        mothershipAt = {centre.x + 2000.0f, centre.y, 0.0f};
    } else if (c.mothershipBeside == Beside::Destination) {
        mothershipAt = {target.x + 3000.0f, target.y, 0.0f};
    }
    universe.players[0].mothership = univNewShipLinked(Mothership, R1, &mothershipAt, 0, 2);

    cmdMoveShips(&universe.orders, list, centre, target);
    std::vector<Mover> group;
    float seconds = 0.0f;
    for (int32_t i = 0; i < list->numShips; ++i) {
        Ship* ship = list->ship[i];
        group.push_back({ship, ship->position, ship->ownDestination});
        const float flight = distanceBetween(ship->position, ship->ownDestination) /
                                 univShipStaticsOf(ship)->maxvelocity +
                             APPROACH_SECONDS;
        seconds = std::max(seconds, flight);
    }
    memRelease(list);
    const int ticks = int(seconds / UNIV_TICK_SECONDS);
    int tick = 0;
    for (; tick < ticks && universe.orders.count > 0; ++tick) {
        univTickUpdate(UNIV_TICK_SECONDS);
    }
    EXPECT_EQ(0u, universe.orders.count) << "the move is not done after " << ticks << " ticks";
    for (const Mover& mover : group) {
        const Ship* ship = mover.ship;
        const std::string who = std::string(typeShipTypeName(ship->shipType)) + " " + std::to_string(ship->shipId);
        const float off = distanceBetween(ship->position, mover.destination);
        std::printf("%-26s ends %6.1f from its destination\n", who.c_str(), off);
        EXPECT_EQ(nullptr, ship->order) << who;
        EXPECT_EQ(1, aitrackIsStill(ship)) << who;
        if (c.everyShipInItsCube) {
            EXPECT_TRUE(insideCube(ship->position, mover.destination)) << who << " ends " << off << " away";
        }
    }
    std::printf("the move was done after %d of %d ticks\n", tick, ticks);
}

INSTANTIATE_TEST_SUITE_P(Groups, GroupArrival, ::testing::ValuesIn(ARRIVAL_CASES),
                         [](const ::testing::TestParamInfo<ArrivalCase>& param) { return param.param.name; });
