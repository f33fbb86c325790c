// The universe on the sample data for benchmarks.
#include "bench/support/bench_universe.h"

#include <algorithm>
#include <string>

#include <unistd.h>

#include "core/bigfile.h"
#include "core/file.h"
#include "core/tweakfiles.h"
#include "universe/otherstatics.h"
#include "universe/shipstatics.h"
#include "universe/staticsload.h"
#include "universe/univ.h"
#include "universe/univtick.h"

// The data folder beside the folder of the running benchmark program.
std::string benchDataFolder()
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
    const int32_t types[] = {ResourceCollector, LightInterceptor, StandardFrigate, Mothership,
                             HeavyInterceptor,  AttackBomber,     LightCorvette,   HeavyCorvette};
    for (int32_t type : types) {
        univShipStatics(type, R1)->loadFlags |= STATICS_NEEDED;
    }
    asteroidStatics[2].loadFlags |= STATICS_NEEDED;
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

std::vector<Vector3> benchCells()
{
    constexpr float CELL_SPACING = 18000.0f;
    constexpr float CELL_RADIUS = 85000.0f;
    constexpr int CELLS_PER_SIDE = 10;
    std::vector<Vector3> cells;
    for (int iz = 0; iz < CELLS_PER_SIDE; ++iz) {
        for (int iy = 0; iy < CELLS_PER_SIDE; ++iy) {
            for (int ix = 0; ix < CELLS_PER_SIDE; ++ix) {
                const float half = float(CELLS_PER_SIDE) / 2.0f - 0.5f;
                const Vector3 cell = {(float(ix) - half) * CELL_SPACING, (float(iy) - half) * CELL_SPACING,
                                      (float(iz) - half) * CELL_SPACING};
                if (cell.x * cell.x + cell.y * cell.y <= CELL_RADIUS * CELL_RADIUS) {
                    cells.push_back(cell);
                }
            }
        }
    }
    std::stable_sort(cells.begin(), cells.end(),
                     [](const Vector3& a, const Vector3& b) { return vecDot(&a, &a) < vecDot(&b, &b); });
    return cells;
}
