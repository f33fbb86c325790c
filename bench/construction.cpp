// Construction and research per universe tick with everything busy: eight
// players with a build job for each of 35 ship types, the local player's
// mothership and four carriers with all 35 rows running, and six labs per
// player on six topics.  Goal: each step well under 20 us (1 % of a tick).
#include <benchmark/benchmark.h>

#include <cstring>

#include "core/maingame.h"
#include "core/mem.h"
#include "ingame/cm.h"
#include "ingame/rm.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"

namespace {

constexpr int32_t PLAYERS = 8;
// Long enough that nothing finishes while the benchmark runs.
constexpr int32_t BUILD_TICKS = 1 << 30;

Ship* fakeShip(PlayerRecord* owner, int32_t shipType)
{
    auto* ship = static_cast<Ship*>(memAlloc(sizeof(Ship), 0));
    std::memset(static_cast<void*>(ship), 0, sizeof(Ship));
    ship->objtype = OBJ_ShipType;
    ship->shipType = shipType;
    ship->owner = owner;
    return ship;
}

// Per program: the busy game, set up once.
int32_t table[RM_TABLE_ENTRIES];

int setUp()
{
    universe.numPlayers = PLAYERS;
    universe.curPlayer = &universe.players[0];
    universe.curPlayerIndex = 0;
    mainGameRunning = 1;
    for (int32_t type = 0; type < CM_BUILDABLE_TYPES; ++type) {
        ShipStatics* statics = univShipStatics(type, R1);
        statics->loadFlags |= STATICS_LOADED;
        statics->shiptype = type;
        statics->shiprace = R1;
        statics->buildCost = 1000 + type;
        statics->buildTime = BUILD_TICKS;
    }
    for (int32_t t = 0; t < RM_TECHNOLOGIES; ++t) {
        table[RM_TIME_AT + t] = 1 << 30;
    }
    for (int32_t p = 0; p < PLAYERS; ++p) {
        PlayerRecord* player = &universe.players[p];
        player->race = R1;
        player->resourceUnits = 1 << 30;
        rmPlayerInit(player, 1, 0);
        player->research.depTable = table;
        for (int32_t lab = 0; lab < RESEARCH_LABS; ++lab) {
            rmLabAdd(player);
            rmLabAssign(player, lab, lab * 4);
        }
        Ship* mothership = fakeShip(player, Mothership);
        for (int32_t type = 0; type < CM_BUILDABLE_TYPES; ++type) {
            cmBuildCommandRun(CM_JOB_ADD, 1000, type, R1, p, mothership);
        }
    }
    for (int32_t factory = 0; factory < 5; ++factory) {
        Ship* ship = fakeShip(universe.curPlayer, factory == 0 ? Mothership : Carrier);
        BuildFactory* rows = cmFactoryAdd(ship, 1);
        for (int32_t type = 0; type < CM_BUILDABLE_TYPES; ++type) {
            cmFactoryRowOrder(rows, univShipStatics(type, R1), 1000);
        }
    }
    return 1;
}

void ready()
{
    static const int done = setUp();
    (void)done;
}

void JobsUpdate(benchmark::State& state)
{
    ready();
    for (auto _ : state) {
        cmJobsUpdate();
    }
    state.SetItemsProcessed(state.iterations() * int64_t(cmJobs.count));
}
BENCHMARK(JobsUpdate);

void FactoriesUpdate(benchmark::State& state)
{
    ready();
    for (auto _ : state) {
        cmFactoriesUpdate();
    }
    state.SetItemsProcessed(state.iterations() * 5 * CM_BUILDABLE_TYPES);
}
BENCHMARK(FactoriesUpdate);

void ResearchUpdate(benchmark::State& state)
{
    ready();
    for (auto _ : state) {
        rmResearchUpdate();
    }
    state.SetItemsProcessed(state.iterations() * PLAYERS * RESEARCH_LABS);
}
BENCHMARK(ResearchUpdate);

} // namespace
