// One managers step of an advanced computer player (fleets, the resource,
// attack and defence managers, the team step, the production step) with 100
// and 500 ships a side: the computer player's mothership, collectors and
// strike craft in its pool and teams, the enemy's ships in groups over the
// map, no money to build (so that the step stays the same).  The goal is the
// worst single step under 8 ms at 500 a side.  Counter: teams.
#include <benchmark/benchmark.h>

#include <vector>

#include "ai/aiplayer.h"
#include "ai/aivar.h"
#include "bench/support/bench_universe.h"
#include "universe/coll.h"
#include "universe/univ.h"
#include "universe/univnew.h"
#include "universe/univtick.h"

namespace {

constexpr float SPACING = 150.0f;
constexpr int32_t GROUP = 10;

Ship* place(int32_t type, int32_t player, const Vector3& at)
{
    return univNewShipLinked(type, R1, &at, player, 2);
}

void BM_aiplayerManagersStep(benchmark::State& state)
{
    benchUniverseBegin();
    const int32_t side = int32_t(state.range(0));
    universe.numPlayers = 2;
    for (int32_t p = 0; p < 2; p++) {
        universe.players[p].index = uint16_t(p);
        universe.players[p].race = R1;
        universe.players[p].resourceUnits = 0;
    }
    const std::vector<Vector3> cells = benchCells();
    const size_t groups = size_t((side + GROUP - 1) / GROUP);
    if (cells.size() < 2 * groups + 2) {
        state.SkipWithError("the map holds fewer groups");
        univTearDownGame();
        return;
    }
    universe.players[1].mothership = place(Mothership, 1, cells[0]);
    universe.players[0].mothership = place(Mothership, 0, cells[1]);
    int32_t made[2] = {1, 1};
    for (size_t g = 0; g < groups; g++) {
        for (int32_t p = 0; p < 2; p++) {
            const Vector3& cell = cells[2 + 2 * g + size_t(p)];
            for (int32_t s = 0; s < GROUP && made[p] < side; s++, made[p]++) {
                const Vector3 at = {cell.x, cell.y + float(s) * SPACING, cell.z};
                const int32_t type = p == 1 && made[p] < 5 ? ResourceCollector
                                                            : (s % 3 == 0 ? HeavyInterceptor : LightInterceptor);
                place(type, p, at);
            }
        }
    }
    collBlobsRebuild();
    aivarInitAll();
    aiTargets[1] = 0;
    auto* computer = static_cast<AIPlayer*>(aiplayerNew(&universe.players[1], AI_ADV));
    universe.players[1].aiPlayer = computer;
    aiplayerLevelStart(computer);
    aiCurrentPlayer = computer;
    aiplayerManagersStep(); // the first step: recon and harass teams
    aiplayerManagersStep(); // the ships handed over
    int64_t teams = 0;
    for (auto _ : state) {
        aiplayerManagersStep();
        teams += computer->numTeams;
    }
    state.counters["teams"] = benchmark::Counter(double(teams), benchmark::Counter::kAvgIterations);
    aiplayerDelete(computer);
    universe.players[1].aiPlayer = nullptr;
    aiCurrentPlayer = nullptr;
    aivarFreeAll();
    univTearDownGame();
}

} // namespace

BENCHMARK(BM_aiplayerManagersStep)->Arg(100)->Arg(500)->Unit(benchmark::kMicrosecond);
