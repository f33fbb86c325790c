// One universe tick with 100, 1,000 and 5,000 light interceptors on the
// sample statics: idle, so that later steps of the tick show how its cost
// grows, and flying in squadrons of 25 under steering and physics, blobs and
// collision passes included.  Squadrons lie on a lattice 13,000 apart, beyond
// the blobs' biggest radius, around the centre of the map, so that every ship
// stays inside the world (no fly-back orders) for the whole run; every size
// runs the same FLYING_TICKS ticks, so the cost per ship should stay about
// flat.  A dense fleet of ships 1,100 apart (too far apart to merge, all
// within the biggest radius of each other by distance from the origin) shows
// the cost of the blobs' merge sweep, up to 8,000 ships, beside them.
#include <benchmark/benchmark.h>

#include "bench/support/bench_universe.h"
#include "universe/aitrack.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"
#include "universe/univnew.h"
#include "universe/univpass.h"
#include "universe/univtick.h"

static void BM_univTickUpdateIdleShips(benchmark::State& state)
{
    benchUniverseBegin();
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

// Ticks of every flying run: 20 s of game time, 6,000 units of flight.
constexpr int64_t FLYING_TICKS = 320;
constexpr float SQUADRON_SPACING = 13000.0f;
constexpr int64_t SQUADRON_SIDE = 6; // 216 squadrons of 25: room for 5,400 ships

static void BM_univTickUpdateFlyingShips(benchmark::State& state)
{
    benchUniverseBegin();
    const int64_t count = state.range(0);
    const float half = float(SQUADRON_SIDE - 1) * 0.5f * SQUADRON_SPACING;
    for (int64_t index = 0; index < count; ++index) {
        const int64_t squadron = index / 25;
        const int64_t slot = index % 25;
        const Vector3 position = {float(squadron % SQUADRON_SIDE) * SQUADRON_SPACING - half + float(slot % 5) * 200.0f,
                                  float((squadron / SQUADRON_SIDE) % SQUADRON_SIDE) * SQUADRON_SPACING - half +
                                      float(slot / 5) * 200.0f,
                                  float(squadron / (SQUADRON_SIDE * SQUADRON_SIDE)) * SQUADRON_SPACING - half};
        Ship* ship = univNewShipLinked(LightInterceptor, R1, &position, 0, 2);
        ship->velocity = {300.0f, 0.0f, 0.0f};
    }
    int64_t outside = 0;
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
    for (ListNode* node = universe.ships.head; node != nullptr; node = node->next) {
        outside += univOutsideWorld(static_cast<UnivObject*>(node->object)) != 0 ? 1 : 0;
    }
    state.counters["outside"] = double(outside); // ships outside the world at the end: 0
    state.SetItemsProcessed(int64_t(state.iterations()) * count);
    univTearDownGame();
}
BENCHMARK(BM_univTickUpdateFlyingShips)->Arg(100)->Arg(1000)->Arg(5000)->Iterations(FLYING_TICKS);

// A dense fleet: ships on a cubic lattice 1,100 apart around the origin, idle,
// so that most of the tick is the blob refresh (a rebuild every eighth tick).
static void BM_univTickUpdateDenseFleet(benchmark::State& state)
{
    benchUniverseBegin();
    const int64_t count = state.range(0);
    int64_t side = 1;
    while (side * side * side < count) {
        ++side;
    }
    const float half = float(side - 1) * 550.0f;
    for (int64_t index = 0; index < count; ++index) {
        const Vector3 position = {float(index % side) * 1100.0f - half, float((index / side) % side) * 1100.0f - half,
                                  float(index / (side * side)) * 1100.0f - half};
        univNewShipLinked(LightInterceptor, R1, &position, 0, 2);
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(univTickUpdate(UNIV_TICK_SECONDS));
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * count);
    univTearDownGame();
}
BENCHMARK(BM_univTickUpdateDenseFleet)->Arg(1000)->Arg(3000)->Arg(8000)->Iterations(FLYING_TICKS / 2);
