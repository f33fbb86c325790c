// A computer player's picture of the fleets: aiuFleetsBegin, the sorting of
// the enemies it sees into its per-type buffers, and aiuFleetsEnd, with 100,
// 500 and 1,000 ships.  Each cell of the shared lattice holds one meeting of
// 20 ships, ten of each player, so that every blob is seen and holds enemies.
// Counter: fleets (own and enemy records per step).
#include <benchmark/benchmark.h>

#include <vector>

#include "ai/aiplayer.h"
#include "ai/aiutilfleet.h"
#include "bench/support/bench_universe.h"
#include "orders/sellist.h"
#include "universe/coll.h"
#include "universe/univ.h"
#include "universe/univnew.h"
#include "universe/univtick.h"

namespace {

constexpr int32_t MEETING_SIDE = 10;
constexpr float MEETING_SPACING = 150.0f;
constexpr float MEETING_GAP = 1200.0f;

void BM_aiuFleetsBeginEnd(benchmark::State& state)
{
    benchUniverseBegin();
    universe.numPlayers = 2;
    universe.players[1].index = 1;
    universe.players[1].race = R1;
    const std::vector<Vector3> cells = benchCells();
    const int64_t meetings = (state.range(0) + 2 * MEETING_SIDE - 1) / (2 * MEETING_SIDE);
    if (meetings > int64_t(cells.size())) {
        state.SkipWithError("the map holds fewer ships");
        univTearDownGame();
        return;
    }
    for (int64_t m = 0; m < meetings; m++) {
        for (uint16_t player = 0; player < 2; player++) {
            for (int32_t slot = 0; slot < MEETING_SIDE; slot++) {
                const Vector3& cell = cells[size_t(m)];
                const Vector3 position = {cell.x + (player == 0 ? 0.0f : MEETING_GAP),
                                          cell.y + float(slot) * MEETING_SPACING, cell.z};
                univNewShipLinked(LightInterceptor, R1, &position, player, 2);
            }
        }
    }
    collBlobsRebuild();
    AIPlayer computer{};
    computer.player = &universe.players[1];
    computer.enemy = &universe.players[0];
    for (int32_t type = 0; type < UNIV_SHIP_TYPE_COUNT; type++) {
        selBufferInit(&computer.enemyShips[type]);
        selBufferInit(&computer.primaryEnemyShips[type]);
    }
    universe.players[1].aiPlayer = &computer;
    aiCurrentPlayer = &computer;
    int64_t fleets = 0;
    for (auto _ : state) {
        aiuFleetsBegin(computer.player);
        aiuSortKnownEnemies(&computer);
        fleets += aiuOwnFleets.count + aiuEnemyFleets.count;
        aiuFleetsEnd();
    }
    state.counters["fleets"] = benchmark::Counter(double(fleets), benchmark::Counter::kAvgIterations);
    state.SetComplexityN(meetings * 2 * MEETING_SIDE);
    for (int32_t type = 0; type < UNIV_SHIP_TYPE_COUNT; type++) {
        selBufferFree(&computer.enemyShips[type]);
        selBufferFree(&computer.primaryEnemyShips[type]);
    }
    universe.players[1].aiPlayer = nullptr;
    aiCurrentPlayer = nullptr;
    univTearDownGame();
}

} // namespace

BENCHMARK(BM_aiuFleetsBeginEnd)->Arg(100)->Arg(500)->Arg(1000)->Unit(benchmark::kMicrosecond)->Complexity();
