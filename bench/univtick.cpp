// One universe tick with 100, 1,000 and 5,000 idle light interceptors on the
// sample statics, so that later steps of the tick show how its cost grows.
#include <benchmark/benchmark.h>

#include <string>

#include <unistd.h>

#include "core/bigfile.h"
#include "core/file.h"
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
