// Nebulae on one core: a level's nebula made from its layout (10,000
// candidate chunks in a 60,000 box, as the level loader asks) with 50, 200
// and 800 tendril records, timed per nebula (it runs once while the level
// loads); and the drift of such a nebula's chunks in one universe tick
// (rates are chunks per second).  Counters: chunks (kept chunks) and
// tendrils (linked tendrils).
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/support/bench_universe.h"
#include "core/rng.h"
#include "effects/neb.h"
#include "universe/univ.h"
#include "universe/univtick.h"

namespace {

constexpr int32_t NEB_CANDIDATES = 10000;
const Vector3 NEB_CENTRE = {0.0f, 0.0f, 0.0f};
const Vector3 NEB_BOX = {60000.0f, 60000.0f, 20000.0f};

void BM_nebCreateFromLayout(benchmark::State& state)
{
    benchUniverseBegin();
    int32_t linked = 0;
    for (auto _ : state) {
        rngAllReset();
        linked = nebCreateFromLayout(&NEB_CENTRE, &NEB_BOX, NEB_CANDIDATES, int32_t(state.range(0)));
        state.PauseTiming();
        state.counters["chunks"] = double(nebNebulae[0].chunkCount);
        nebModuleClose();
        univTearDownGame();
        benchUniverseBegin();
        state.ResumeTiming();
    }
    state.counters["tendrils"] = double(linked);
    univTearDownGame();
}

void BM_nebFrameUpdate(benchmark::State& state)
{
    benchUniverseBegin();
    rngAllReset();
    nebCreateFromLayout(&NEB_CENTRE, &NEB_BOX, NEB_CANDIDATES, int32_t(state.range(0)));
    const uint32_t chunks = nebNebulae[0].chunkCount;
    for (auto _ : state) {
        nebFrameUpdate();
    }
    state.counters["chunks"] = double(chunks);
    state.SetItemsProcessed(state.iterations() * int64_t(chunks));
    nebModuleClose();
    univTearDownGame();
}

} // namespace

BENCHMARK(BM_nebCreateFromLayout)->Arg(50)->Arg(200)->Arg(800)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_nebFrameUpdate)->Arg(800);
