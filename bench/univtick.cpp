// One universe tick with 100, 1,000 and 5,000 light interceptors on the
// sample statics: idle, so that later steps of the tick show how its cost
// grows, and flying in squadrons of 25 (in formation) under steering and physics, blobs and
// collision passes included.  Squadrons lie 25,000 apart, beyond the blobs'
// biggest radius, so the cost per ship should stay about flat; one sheet of
// thousands of ships within that radius makes the merge sweep grow faster.
#include <benchmark/benchmark.h>

#include "bench/support/bench_universe.h"
#include "universe/aitrack.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"
#include "universe/univnew.h"
#include "universe/univtick.h"

static void BM_univTickUpdateIdleShips(benchmark::State& state)
{
    if (!benchUniverseStart()) {
        state.SkipWithError("the sample data folder is missing");
        return;
    }
    univStateInit();
    const int64_t count = state.range(0);
    for (int64_t index = 0; index < count; ++index) {
        const Vector3 position = {float(index % 100) * 200.0f, float(index / 100) * 200.0f, 0.0f};
        univNewShipLinked(LightInterceptor, R1, &position, 0, 2);
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(univTickUpdate(UNIV_TICK_SECONDS));
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * count);
    univTearDownGame();
}
BENCHMARK(BM_univTickUpdateIdleShips)->Arg(100)->Arg(1000)->Arg(5000);

static void BM_univTickUpdateFlyingShips(benchmark::State& state)
{
    if (!benchUniverseStart()) {
        state.SkipWithError("the sample data folder is missing");
        return;
    }
    univStateInit();
    const int64_t count = state.range(0);
    for (int64_t index = 0; index < count; ++index) {
        const int64_t squadron = index / 25;
        const int64_t slot = index % 25;
        const Vector3 position = {float(squadron % 8) * 25000.0f + float(slot % 5) * 200.0f,
                                  float((squadron / 8) % 8) * 25000.0f + float(slot / 5) * 200.0f,
                                  float(squadron / 64) * 25000.0f};
        Ship* ship = univNewShipLinked(LightInterceptor, R1, &position, 0, 2);
        ship->velocity = {300.0f, 0.0f, 0.0f};
    }
    for (auto _ : state) {
        for (ListNode* node = universe.ships.head; node != nullptr; node = node->next) {
            Ship* ship = static_cast<Ship*>(node->object);
            const Vector3 wanted = ship->velocity;
            aitrackVelocity(ship, &wanted);
            Vector3 heading = {wanted.x > 0.0f ? 1.0f : -1.0f, 0.0f, 0.0f};
            aitrackTurnToHeading(ship, &heading, 0.99f, 0.0f, 0.0f, AITRACK_NO_ROLL);
        }
        benchmark::DoNotOptimize(univTickUpdate(UNIV_TICK_SECONDS));
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * count);
    univTearDownGame();
}
BENCHMARK(BM_univTickUpdateFlyingShips)->Arg(100)->Arg(1000)->Arg(5000);
