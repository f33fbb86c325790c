// The ship types' own work: 1,000 strike craft and corvettes fighting under
// attack orders against the same ships flying move orders, the whole universe
// tick per iteration.
//
// Each cell of the shared lattice holds 20 ships: per side four heavy
// interceptors, two attack bombers, two light and two heavy corvettes, 3,000
// units from the other side and 1,200 higher.  Under attack orders each side
// attacks all of the other's ships (passes, break-offs, circling and strafing,
// gun fire); under move orders each side flies to where the other side
// stands.  Nobody dies.  The ship-type work should add at most half again to
// the tick of the move orders.  Counter: per_ship_tick.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench/support/bench_universe.h"
#include "core/mem.h"
#include "core/rng.h"
#include "orders/cmdentry.h"
#include "orders/sellist.h"
#include "orders/tactics.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"
#include "universe/univnew.h"
#include "universe/univtick.h"

namespace {

constexpr int64_t TICKS = 480;
constexpr int32_t SIDE_SIZE = 10;
constexpr int32_t SIDE_FLEET[SIDE_SIZE] = {HeavyInterceptor, HeavyInterceptor, HeavyInterceptor, HeavyInterceptor,
                                           AttackBomber,     AttackBomber,     LightCorvette,    LightCorvette,
                                           HeavyCorvette,    HeavyCorvette};
constexpr int32_t TYPES[] = {HeavyInterceptor, AttackBomber, LightCorvette, HeavyCorvette};
constexpr float SPACING = 150.0f;
constexpr float SIDE_GAP = 3000.0f;
constexpr float LINE_OFFSET = 1200.0f;
constexpr float UNDYING_HEALTH = 1.0e30f;

// Creates the ships over the cells and gives each side its order; the sides'
// lists, empty when the cells cannot hold the count.
std::vector<SelectionList*> fleetsCreate(int64_t count, bool attack)
{
    const std::vector<Vector3> cells = benchCells();
    const int64_t wanted = (count + 2 * SIDE_SIZE - 1) / (2 * SIDE_SIZE);
    if (wanted > int64_t(cells.size())) {
        return {};
    }
    std::vector<SelectionList*> sides;
    for (int64_t index = 0; index < wanted; ++index) {
        const Vector3& cell = cells[size_t(index)];
        for (uint16_t player = 0; player < 2; ++player) {
            SelectionList* side = selListAlloc(SIDE_SIZE);
            const float x = cell.x + (player == 0 ? -0.5f : 0.5f) * SIDE_GAP;
            for (int32_t slot = 0; slot < SIDE_SIZE; ++slot) {
                const Vector3 at = {x, cell.y + float(slot) * SPACING, cell.z + (player == 0 ? 0.0f : LINE_OFFSET)};
                Ship* ship = univNewShipLinked(SIDE_FLEET[slot], R1, &at, player, 2);
                ship->health = UNDYING_HEALTH;
                ship->fuel = UNDYING_HEALTH;
                side->ship[side->numShips++] = ship;
            }
            sides.push_back(side);
        }
    }
    for (size_t i = 0; i < sides.size(); i += 2) {
        for (size_t own = 0; own < 2; ++own) {
            SelectionList* mine = selListDuplicate(sides[i + own], "bench", 0);
            SelectionList* other = sides[i + 1 - own];
            if (attack) {
                cmdAttackShips(&universe.orders, mine, other);
            } else {
                cmdMoveShips(&universe.orders, mine, mine->ship[0]->position, other->ship[0]->position);
            }
            memRelease(mine);
        }
    }
    return sides;
}

void shipTypesRun(benchmark::State& state, bool attack)
{
    benchUniverseBegin();
    universe.numPlayers = 2;
    universe.players[1].index = 1;
    universe.players[1].race = R1;
    tacticsStartup();
    rngAllReset();
    float maxhealth[4];
    for (size_t i = 0; i < 4; ++i) {
        maxhealth[i] = univShipStatics(TYPES[i], R1)->maxhealth;
        univShipStatics(TYPES[i], R1)->maxhealth = UNDYING_HEALTH;
    }
    std::vector<SelectionList*> sides = fleetsCreate(state.range(0), attack);
    if (sides.empty()) {
        state.SkipWithError("the map holds fewer ships");
    } else {
        const int64_t ships = int64_t(sides.size()) * SIDE_SIZE;
        for (auto _ : state) {
            benchmark::DoNotOptimize(univTickUpdate(UNIV_TICK_SECONDS));
        }
        state.counters["per_ship_tick"] = benchmark::Counter(
            double(ships), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    }
    for (SelectionList* side : sides) {
        memRelease(side);
    }
    tacticsShutdown();
    univTearDownGame();
    for (size_t i = 0; i < 4; ++i) {
        univShipStatics(TYPES[i], R1)->maxhealth = maxhealth[i];
    }
}

void BM_shipTypesAttack(benchmark::State& state)
{
    shipTypesRun(state, true);
}

void BM_shipTypesMove(benchmark::State& state)
{
    shipTypesRun(state, false);
}

} // namespace

BENCHMARK(BM_shipTypesMove)->Arg(1000)->Iterations(TICKS)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_shipTypesAttack)->Arg(1000)->Iterations(TICKS)->Unit(benchmark::kMillisecond);
