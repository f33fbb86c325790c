// The universe on the sample data for benchmarks.
#include "bench/support/bench_universe.h"

#include <string>

#include <unistd.h>

#include "core/bigfile.h"
#include "core/file.h"
#include "core/tweakfiles.h"
#include "universe/shipstatics.h"
#include "universe/staticsload.h"
#include "universe/univ.h"
#include "universe/univtick.h"

// The data folder beside the folder of the running benchmark program.
static std::string benchDataFolder()
{
    char self[4096];
    const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    std::string path(self, length > 0 ? size_t(length) : 0);
    path = path.substr(0, path.rfind('/'));
    return path.substr(0, path.rfind('/')) + "/data/";
}

static bool benchUniverseLoad()
{
    if (!fileBasePathSet(benchDataFolder().c_str()) || bigFileArchivesOpen("Ostravine.big", nullptr) != 1) {
        return false;
    }
    tweakAllFilesLoad();
    univModuleInit();
    const int32_t types[] = {ResourceCollector, LightInterceptor, StandardFrigate};
    for (int32_t type : types) {
        univShipStatics(type, R1)->loadFlags |= STATICS_NEEDED;
    }
    univStaticsLoadMarked(false);
    universe.numPlayers = 1;
    universe.players[0].index = 0;
    universe.players[0].race = R1;
    univCurPlayerSet(0);
    for (int32_t type : types) {
        if (univShipStaticsIfLoaded(type, R1) == nullptr) {
            return false;
        }
    }
    return true;
}

bool benchUniverseStart()
{
    static const bool started = benchUniverseLoad();
    return started;
}

bool benchUniverseBegin(benchmark::State& state)
{
    if (!benchUniverseStart()) {
        state.SkipWithError("the sample data folder is missing");
        return false;
    }
    univStateInit();
    return true;
}
