// One universe tick with 100, 1,000 and 5,000 light interceptors on the
// sample statics: idle, so that later steps of the tick show how its cost
// grows, and flying in squadrons of 25 (in formation) under steering and physics, blobs and
// collision passes included.  Squadrons lie 25,000 apart, beyond the blobs'
// biggest radius, so the cost per ship should stay about flat; one sheet of
// thousands of ships within that radius makes the merge sweep grow faster.
// Ships under move orders, navigating around each other, show the cost of
// flying to a point.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include <unistd.h>

#include "core/bigfile.h"
#include "core/file.h"
#include "core/tweakfiles.h"
#include "universe/aiship.h"
#include "universe/aitrack.h"
#include "universe/shipstatics.h"
#include "universe/staticsload.h"
#include "universe/univ.h"
#include "universe/univnew.h"
#include "universe/univtick.h"

// The data folder the build lays out beside the bench folder.
static std::string benchDataFolder()
{
    char self[4096];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    std::string path(self, length > 0 ? size_t(length) : 0);
    path = path.substr(0, path.rfind('/'));
    return path.substr(0, path.rfind('/')) + "/data/";
}

// Starts the universe and loads the fighter's statics once.
static bool benchUniverseStart()
{
    static bool started = false;
    if (!started) {
        if (!fileBasePathSet(benchDataFolder().c_str()) || bigFileArchivesOpen("Ostravine.big", nullptr) != 1) {
            return false;
        }
        tweakAllFilesLoad();
        univModuleInit();
        univShipStatics(LightInterceptor, R1)->loadFlags |= STATICS_NEEDED;
        univStaticsLoadMarked(false);
        universe.numPlayers = 1;
        univCurPlayerSet(0);
        started = univShipStaticsIfLoaded(LightInterceptor, R1) != nullptr;
    }
    return started;
}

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

// Ships under move orders across the map: squadrons of 25 spread over
// 200,000 units fly to the mirrored point on the far side and back, each
// navigating around the others of its blob every tick, blobs, collision and
// object passes included.
static void BM_univTickUpdateMovingShips(benchmark::State& state)
{
    if (!benchUniverseStart()) {
        state.SkipWithError("the sample data folder is missing");
        return;
    }
    univStateInit();
    const int64_t count = state.range(0);
    std::vector<Vector3> goals;
    for (int64_t index = 0; index < count; ++index) {
        const int64_t squadron = index / 25;
        const int64_t slot = index % 25;
        const Vector3 position = {-100000.0f + float(squadron % 16) * 12500.0f + float(slot % 5) * 250.0f,
                                  -100000.0f + float(squadron / 16) * 12500.0f + float(slot / 5) * 250.0f, 0.0f};
        univNewShipLinked(LightInterceptor, R1, &position, 0, 2);
        goals.push_back({-position.x, -position.y, 2000.0f});
    }
    const uint32_t flags =
        NAV_TURN_FIRST | NAV_TRACK_HEADING | NAV_CAR_TURN | NAV_CHECK_OBSCURED | NAV_RETURN_AT_ONCE;
    for (auto _ : state) {
        size_t index = 0;
        for (ListNode* node = universe.ships.head; node != nullptr; node = node->next, ++index) {
            Ship* ship = static_cast<Ship*>(node->object);
            ship->stabiliseAllowed = 0;
            Vector3& goal = goals[index];
            if (aitrackWithinCubeOfPoint(ship, &goal, 50.0f) ||
                (aishipNavigateToPoint(ship, &goal, flags, -20.0f, nullptr) & AISHIP_ARRIVED) != 0) {
                goal = {-goal.x, -goal.y, -goal.z};
                ship->flyState = 0;
            }
        }
        benchmark::DoNotOptimize(univTickUpdate(UNIV_TICK_SECONDS));
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * count);
    univTearDownGame();
}
BENCHMARK(BM_univTickUpdateMovingShips)->Arg(100)->Arg(1000)->Arg(3000);
