// The end of a game: univTearDownGame over 1,000, 5,000 and 10,000 ships of
// player 0 that have flown a few ticks, one mothership (a type that forgets
// departing ships) among every hundred, the rest light interceptors on a
// lattice 600 apart.  Only the teardown is timed; building the fleet and its
// ticks are not.  per_ship is the teardown's cost divided by the ships: flat
// when clearing a game takes time in proportion to it.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/support/bench_universe.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"
#include "universe/univnew.h"
#include "universe/univtick.h"

namespace {

constexpr int64_t CLEAR_REPETITIONS = 4;
constexpr int64_t FLOWN_TICKS = 4;
constexpr int64_t MOTHERSHIP_EVERY = 100;
constexpr float LATTICE_SPACING = 600.0f;

void clearFleetCreate(int64_t count)
{
    int64_t side = 1;
    while (side * side * side < count) {
        ++side;
    }
    const float half = float(side - 1) * 0.5f * LATTICE_SPACING;
    for (int64_t index = 0; index < count; ++index) {
        const Vector3 position = {float(index % side) * LATTICE_SPACING - half,
                                  float((index / side) % side) * LATTICE_SPACING - half,
                                  float(index / (side * side)) * LATTICE_SPACING - half};
        const int32_t type = index % MOTHERSHIP_EVERY == 0 ? Mothership : LightInterceptor;
        univNewShipLinked(type, R1, &position, 0, 2);
    }
    for (int64_t tick = 0; tick < FLOWN_TICKS; ++tick) {
        univTickUpdate(UNIV_TICK_SECONDS);
    }
}

void BM_univTearDownGame(benchmark::State& state)
{
    benchUniverseBegin();
    const int64_t count = state.range(0);
    for (auto _ : state) {
        state.PauseTiming();
        univStateInit();
        clearFleetCreate(count);
        state.ResumeTiming();
        univTearDownGame();
    }
    state.SetComplexityN(count);
    state.counters["per_ship"] =
        benchmark::Counter(double(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK(BM_univTearDownGame)
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(10000)
    ->Iterations(CLEAR_REPETITIONS)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
