// Ships under move orders across the map: the whole universe tick (order
// execution, object passes, blobs and collision passes) per iteration, with
// 100, 1,000 and 5,000 ships of player 0.
//
// The ships come in groups of eight, mixed as in the move scenario (two
// resource collectors, five light interceptors and a standard frigate, in a
// line 300 apart).  Each group has a cell of its own in a lattice of cells
// 18,000 apart, beyond what one blob spans, filling the world ellipse in x and
// y and ten layers of z; the cells nearest the centre are taken first.  A group
// is given its move with cmdMoveShips, 5,000 units along one of four
// directions, and as soon as all its ships have finished the move it is sent
// back, so every group keeps starting, cruising, stopping and turning.
//
// Every size runs the same 1,600 ticks (100 s of game time) from the first
// orders, so the sizes go through the same phases and compare.  Counters:
// per_ship_tick (the tick's cost divided by the ships), blobs (the blobs the
// universe held, on average), largest_blob (the most members one blob had at
// the end of any tick: 8 means no two groups ever shared a blob), moving (the
// share of ships faster than 1 unit a second) and orders (moves given after
// the first ones).  The fit of the cost to the count of ships is printed
// after the sizes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <vector>

#include "bench/support/bench_universe.h"
#include "core/mem.h"
#include "core/vecmath.h"
#include "orders/cmdentry.h"
#include "orders/sellist.h"
#include "universe/bob.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"
#include "universe/univnew.h"
#include "universe/univtick.h"

namespace {

constexpr int64_t MOVE_TICKS = 1600;
constexpr int32_t GROUP_SIZE = 8;
constexpr int32_t GROUP_FLEET[GROUP_SIZE] = {ResourceCollector, ResourceCollector, LightInterceptor,
                                             LightInterceptor,  LightInterceptor,  LightInterceptor,
                                             LightInterceptor,  StandardFrigate};
constexpr float LINE_SPACING = 300.0f;
constexpr float LEG_LENGTH = 5000.0f;
const Vector3 LEG_DIRECTIONS[] = {{1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, {0.6f, 0.8f, 0.0f}, {0.6f, 0.0f, -0.8f}};

struct MoveGroup {
    std::vector<Ship*> ships;
    Vector3 home;
    Vector3 away;
    bool outbound; // flying from home to away
};

Vector3 groupCentre(const MoveGroup& group)
{
    Vector3 sum = {0.0f, 0.0f, 0.0f};
    for (const Ship* ship : group.ships) {
        sum = {sum.x + ship->position.x, sum.y + ship->position.y, sum.z + ship->position.z};
    }
    const float share = 1.0f / float(group.ships.size());
    return {sum.x * share, sum.y * share, sum.z * share};
}

// Gives the group its next move, to the far end of its leg.
void groupMove(MoveGroup* group, SelectionList* scratch)
{
    scratch->numShips = 0;
    for (Ship* ship : group->ships) {
        scratch->ship[scratch->numShips++] = ship;
    }
    group->outbound = !group->outbound;
    const Vector3 centre = groupCentre(*group);
    cmdMoveShips(&universe.orders, scratch, centre, group->outbound ? group->away : group->home);
}

bool groupArrived(const MoveGroup& group)
{
    for (const Ship* ship : group.ships) {
        if (ship->order != nullptr) {
            return false;
        }
    }
    return true;
}

// Creates count ships of player 0 in groups over the cells; empty when the
// cells cannot hold them.
std::vector<MoveGroup> moveGroupsCreate(int64_t count)
{
    const std::vector<Vector3> cells = benchCells();
    const int64_t groups = (count + GROUP_SIZE - 1) / GROUP_SIZE;
    if (groups > int64_t(cells.size())) {
        return {};
    }
    std::vector<MoveGroup> created(static_cast<size_t>(groups));
    for (int64_t index = 0; index < count; ++index) {
        const size_t cell = size_t(index / GROUP_SIZE);
        MoveGroup& group = created[cell];
        const int32_t slot = int32_t(index % GROUP_SIZE);
        if (slot == 0) {
            const Vector3 direction = LEG_DIRECTIONS[cell % std::size(LEG_DIRECTIONS)];
            const Vector3& home = cells[cell];
            group.home = home;
            group.away = {home.x + direction.x * LEG_LENGTH, home.y + direction.y * LEG_LENGTH,
                          home.z + direction.z * LEG_LENGTH};
            group.outbound = false;
        }
        const Vector3 position = {cells[cell].x, cells[cell].y + float(slot) * LINE_SPACING, cells[cell].z};
        group.ships.push_back(univNewShipLinked(GROUP_FLEET[slot], R1, &position, 0, 2));
    }
    return created;
}

void BM_univTickUpdateMoveOrders(benchmark::State& state)
{
    benchUniverseBegin();
    const int64_t count = state.range(0);
    std::vector<MoveGroup> groups = moveGroupsCreate(count);
    if (groups.empty()) {
        state.SkipWithError("the map holds fewer ships");
        univTearDownGame();
        return;
    }
    SelectionList* scratch = selListAlloc(GROUP_SIZE);
    for (MoveGroup& group : groups) {
        groupMove(&group, scratch);
    }
    int64_t blobs = 0;
    int64_t moving = 0;
    int64_t orders = 0;
    int32_t largestBlob = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(univTickUpdate(UNIV_TICK_SECONDS));
        for (MoveGroup& group : groups) {
            if (groupArrived(group)) {
                groupMove(&group, scratch);
                ++orders;
            }
            for (const Ship* ship : group.ships) {
                moving += vecDot(&ship->velocity, &ship->velocity) > 1.0f ? 1 : 0;
            }
        }
        blobs += int64_t(universe.blobs.count);
        for (ListNode* node = universe.blobs.head; node != nullptr; node = node->next) {
            largestBlob = std::max(largestBlob, static_cast<const Blob*>(node->object)->members->count);
        }
    }
    memRelease(scratch);
    state.SetComplexityN(count);
    state.counters["per_ship_tick"] =
        benchmark::Counter(double(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["blobs"] = benchmark::Counter(double(blobs), benchmark::Counter::kAvgIterations);
    state.counters["moving"] = benchmark::Counter(double(moving) / double(count), benchmark::Counter::kAvgIterations);
    state.counters["orders"] = double(orders);
    state.counters["largest_blob"] = double(largestBlob);
    univTearDownGame();
}

} // namespace

BENCHMARK(BM_univTickUpdateMoveOrders)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(5000)
    ->Iterations(MOVE_TICKS)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
