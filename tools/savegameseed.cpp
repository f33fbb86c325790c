// Writes a saved game of a skirmish in mid-game on the sample data, the seed
// of the saved-game fuzz target: two players, each with a mothership, two
// resource collectors, five light interceptors, a standard frigate, a
// minelayer, two corvettes, and a gravity well and a cloak generator with
// their fields on; an asteroid field and a shipwreck; each player's strike
// craft attack the other's fleet and the frigates guard their motherships;
// 240 ticks played, then saved at the first tick after them at which nothing
// is dying.
//
//   savegameseed <data folder> <saved game>
#include <cstdio>
#include <filesystem>
#include <string>

#include "core/bigfile.h"
#include "core/file.h"
#include "core/mem.h"
#include "core/rng.h"
#include "core/tweakfiles.h"
#include "orders/cmdentry.h"
#include "orders/sellist.h"
#include "shiptypes/cloakgenerator.h"
#include "shiptypes/gravwell.h"
#include "universe/otherstatics.h"
#include "universe/savegame.h"
#include "universe/shipstatics.h"
#include "universe/staticsload.h"
#include "universe/univ.h"
#include "universe/univnew.h"
#include "universe/univtick.h"

namespace {

constexpr int32_t FLEET[] = {Mothership,   ResourceCollector, ResourceCollector, LightInterceptor, LightInterceptor,
                             LightInterceptor, LightInterceptor, LightInterceptor, StandardFrigate, MinelayerCorvette,
                             LightCorvette, HeavyCorvette, GravWellGenerator, CloakGenerator};

bool nothingDying()
{
    return universe.dyingShips.count + universe.dyingMissiles.count + universe.dyingResources.count +
               universe.dyingDerelicts.count ==
           0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: savegameseed <data folder> <saved game>\n");
        return 2;
    }
    const std::string folder = std::string(argv[1]) + "/";
    if (!fileBasePathSet(folder.c_str()) || bigFileArchivesOpen("Ostravine.big", nullptr) != 1) {
        std::fprintf(stderr, "savegameseed: no sample data in %s\n", argv[1]);
        return 1;
    }
    // The program's start-up scripts, read before the universe starts as the
    // program reads them: they hold the blob settings, without which no
    // ship of the game is ever put in a blob.
    tweakAllFilesLoad();
    univModuleInit();
    for (int32_t race : {R1, R2}) {
        for (int32_t type : FLEET) {
            univShipStatics(type, race)->loadFlags |= STATICS_NEEDED;
        }
    }
    asteroidStatics[2].loadFlags |= STATICS_NEEDED;
    derelictStatics[20].loadFlags |= STATICS_NEEDED;
    univStaticsLoadMarked(false);
    rngAllReset();
    universe.numPlayers = 2;
    for (uint16_t player = 0; player < 2; ++player) {
        universe.players[player].index = player;
        universe.players[player].race = player == 0 ? R1 : R2;
    }
    universe.players[8].index = 8;
    univCurPlayerSet(0);
    SelectionList* fleets[2];
    for (uint16_t player = 0; player < 2; ++player) {
        fleets[player] = selListAlloc(int32_t(std::size(FLEET)));
        const float side = player == 0 ? -3000.0f : 3000.0f;
        for (size_t slot = 0; slot < std::size(FLEET); ++slot) {
            const Vector3 at = {side * (slot == 0 ? 1.5f : 1.0f), float(slot) * 250.0f - 1500.0f, 0.0f};
            if (univShipStaticsIfLoaded(FLEET[slot], universe.players[player].race) == nullptr) {
                continue;
            }
            Ship* ship = univNewShipLinked(FLEET[slot], universe.players[player].race, &at, player, 2);
            if (FLEET[slot] == Mothership) {
                universe.players[player].mothership = ship;
            } else if (FLEET[slot] == GravWellGenerator) {
                gravWellGeneratorSpecialActivate(ship);
            } else if (FLEET[slot] == CloakGenerator) {
                cloakGeneratorSpecialActivate(ship);
            }
            fleets[player]->ship[fleets[player]->numShips++] = ship;
        }
    }
    for (int32_t i = 0; i < 6; ++i) {
        const Vector3 at = {float(i) * 400.0f - 1000.0f, 3000.0f, 200.0f};
        univNewAsteroid(2, &at);
    }
    const Vector3 wreck = {0.0f, -3000.0f, 0.0f};
    univNewDerelictOfType(20, &wreck);
    for (int player = 0; player < 2; ++player) {
        SelectionList* strike = selListAlloc(fleets[player]->numShips);
        for (int32_t i = 0; i < fleets[player]->numShips; ++i) {
            Ship* ship = fleets[player]->ship[i];
            if (ship->shipType == LightInterceptor || ship->shipType == LightCorvette ||
                ship->shipType == HeavyCorvette || ship->shipType == MinelayerCorvette) {
                strike->ship[strike->numShips++] = ship;
            }
        }
        cmdAttackShips(&universe.orders, strike, fleets[1 - player]);
        memRelease(strike);
    }
    for (int tick = 0; tick < 240 || !nothingDying(); ++tick) {
        univTickUpdate(UNIV_TICK_SECONDS);
    }
    // The saved game is named by its full path.
    fileBasePathSet("");
    const std::string path = std::filesystem::absolute(argv[2]).string();
    const int32_t saved = sgWriteGameFile(path.c_str());
    fileBasePathSet(folder.c_str());
    univTearDownGame();
    memRelease(fleets[0]);
    memRelease(fleets[1]);
    if (saved != 1) {
        std::fprintf(stderr, "savegameseed: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
