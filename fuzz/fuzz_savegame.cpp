// Saved games: any bytes are refused by the check or by the load, or load
// whole; nothing is read past the file, no index outside its table is ever
// followed, and a refused load keeps nothing of the file.
//
// The sample data's statics (every race's) are loaded once (from the build's data folder,
// beside the fuzz folder, when it is there), so that the object chunks are
// read as a game reads them; without the data they are refused early.
#include <cstddef>
#include <cstdint>

#include "core/bigfile.h"
#include "core/file.h"
#include "universe/otherstatics.h"
#include "universe/savegame.h"
#include "universe/shipstatics.h"
#include "universe/staticsload.h"
#include "universe/univ.h"
#include "universe/univtick.h"

static bool fuzzStaticsLoad()
{
    for (const char* folder : {"../data/", "data/"}) {
        if (fileBasePathSet(folder) && fileCheckExists("Ostravine.big", FILE_NO_ARCHIVE) &&
            bigFileArchivesOpen("Ostravine.big", nullptr) == 1) {
            univModuleInit();
            for (int32_t race = 0; race < UNIV_RACE_COUNT; ++race) {
                for (int32_t type = univRaceFirstType(race); type <= univRaceLastType(race); ++type) {
                    univShipStatics(type, race)->loadFlags |= STATICS_NEEDED;
                }
            }
            for (MissileStatics& statics : missileStatics) {
                statics.loadFlags |= STATICS_NEEDED;
            }
            for (MineStatics& statics : mineStatics) {
                statics.loadFlags |= STATICS_NEEDED;
            }
            for (AsteroidStatics& statics : asteroidStatics) {
                statics.loadFlags |= STATICS_NEEDED;
            }
            for (DustCloudStatics& statics : dustcloudStatics) {
                statics.loadFlags |= STATICS_NEEDED;
            }
            for (DerelictStatics& statics : derelictStatics) {
                statics.loadFlags |= STATICS_NEEDED;
            }
            univStaticsLoadMarked(false);
            return true;
        }
    }
    fileBasePathSet("");
    return false;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool withStatics = fuzzStaticsLoad();
    if (size > (1u << 20)) {
        return 0;
    }
    const int32_t check = sgCheckGameBytes(data, size);
    const int32_t opened = sgOpenGameBytes(data, size);
    if ((check == 0) != (opened == 1)) {
        __builtin_trap();
    }
    if (opened && sgReadGameBody() == 0 && universe.allObjects.count + universe.ships.count != 0) {
        __builtin_trap();
    }
    if (withStatics) {
        univTearDownGame();
    }
    return 0;
}
