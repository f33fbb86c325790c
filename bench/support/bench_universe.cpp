// The universe on the sample data for benchmarks.
#include "bench/support/bench_universe.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/bigfile.h"
#include "core/file.h"
#include "core/tweakfiles.h"
#include "universe/otherstatics.h"
#include "universe/shipstatics.h"
#include "universe/staticsload.h"
#include "universe/univ.h"
#include "universe/univtick.h"

// The data folder that the build lays out, found by the build folder's path
// as the tests find it, so that a copied or moved benchmark program still
// reads it.
std::string benchDataFolder()
{
    return OV_BINARY_DIR "/data/";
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

void benchUniverseBegin()
{
    if (!benchUniverseStart()) {
        // Skipping would leave a benchmark's fit of cost to size with no
        // figures, which the benchmark library does not survive: the
        // program says what is missing and stops.
        std::fprintf(stderr, "benchmark: the sample data folder %s or its archive is missing; build the data target\n",
                     benchDataFolder().c_str());
        std::exit(1);
    }
    univStateInit();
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
