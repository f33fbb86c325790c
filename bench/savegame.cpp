// Saving and loading a game of 5,000 ships: two fleets of light interceptors
// and standard frigates in skirmishes over the map, attack orders given and
// 40 ticks played, so that the file holds blobs, orders, guns and targets as
// a game does.  The save writes the whole file (through its temporary); the
// load reads it into an empty universe (the universe is emptied outside the
// timing).  Counter: file_bytes.
#include <benchmark/benchmark.h>

#include <sys/stat.h>

#include <cstdint>
#include <string>
#include <vector>

#include "bench/support/bench_universe.h"
#include "core/file.h"
#include "core/mem.h"
#include "core/rng.h"
#include "orders/cmdentry.h"
#include "orders/sellist.h"
#include "orders/tactics.h"
#include "universe/savegame.h"
#include "universe/univ.h"
#include "universe/univnew.h"
#include "universe/univtick.h"

namespace {

constexpr const char* BENCH_SAVE = "SavedGames\\bench-5000";

// The fleets: per cell ten ships a side, the interceptors attacking the other side.
void fleetsCreate(int64_t count)
{
    const std::vector<Vector3> cells = benchCells();
    int64_t made = 0;
    for (size_t cell = 0; cell < cells.size() && made < count; ++cell) {
        SelectionList* sides[2];
        SelectionList* attackers[2];
        for (uint16_t player = 0; player < 2; ++player) {
            sides[player] = selListAlloc(10);
            attackers[player] = selListAlloc(8);
            for (int32_t slot = 0; slot < 10; ++slot) {
                const Vector3 at = {cells[cell].x + (player == 0 ? -1500.0f : 1500.0f),
                                    cells[cell].y + float(slot) * 150.0f, cells[cell].z};
                Ship* ship = univNewShipLinked(slot < 8 ? LightInterceptor : StandardFrigate, R1, &at, player, 2);
                sides[player]->ship[sides[player]->numShips++] = ship;
                if (slot < 8) {
                    attackers[player]->ship[attackers[player]->numShips++] = ship;
                }
                ++made;
            }
        }
        for (int player = 0; player < 2; ++player) {
            cmdAttackShips(&universe.orders, attackers[player], sides[1 - player]);
        }
        for (SelectionList* list : {sides[0], sides[1], attackers[0], attackers[1]}) {
            memRelease(list);
        }
    }
}

bool gameSetUp(benchmark::State& state)
{
    benchUniverseBegin();
    universe.numPlayers = 2;
    universe.players[1].index = 1;
    universe.players[1].race = R1;
    tacticsStartup();
    rngAllReset();
    fleetsCreate(state.range(0));
    for (int tick = 0; tick < 40; ++tick) {
        univTickUpdate(UNIV_TICK_SECONDS);
    }
    mkdir((benchDataFolder() + "SavedGames").c_str(), 0755);
    return true;
}

void gameTearDown()
{
    univTearDownGame();
    tacticsShutdown();
    fileRemove(BENCH_SAVE);
}

void BM_sgWriteGameFile(benchmark::State& state)
{
    if (!gameSetUp(state)) {
        return;
    }
    for (auto _ : state) {
        if (sgWriteGameFile(BENCH_SAVE) != 1) {
            state.SkipWithError("the save failed");
            break;
        }
    }
    state.counters["file_bytes"] = double(fileSizeGet(BENCH_SAVE, 0));
    gameTearDown();
}
BENCHMARK(BM_sgWriteGameFile)->Arg(5000)->Unit(benchmark::kMillisecond);

void BM_sgReadGameBody(benchmark::State& state)
{
    if (!gameSetUp(state)) {
        return;
    }
    if (sgWriteGameFile(BENCH_SAVE) != 1) {
        state.SkipWithError("the save failed");
        gameTearDown();
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        univTearDownGame();
        state.ResumeTiming();
        if (sgOpenGameFile(BENCH_SAVE) != 1 || sgReadGameBody() != 1) {
            state.SkipWithError("the load failed");
            break;
        }
    }
    state.counters["file_bytes"] = double(fileSizeGet(BENCH_SAVE, 0));
    gameTearDown();
}
BENCHMARK(BM_sgReadGameBody)->Arg(5000)->Unit(benchmark::kMillisecond);

} // namespace
