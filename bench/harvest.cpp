// Resource collection across the map: the whole universe tick per iteration
// with 100 and 1,000 collectors of eight players (as many as a game holds;
// 96 and 1,000, rounded to whole fleets), each player's collectors
// harvesting a field of asteroids beside their mothership and unloading there.
//
// Every player has a mothership in a cell of its own and a field of as many
// medium asteroids as it has collectors (each asteroid takes one collector),
// 2,500 to 4,000 units off.  The asteroids hold more than the run can take,
// and the holds are small, so that every size keeps the same mix of flying,
// harvesting, latching and unloading over its 1,600 ticks (100 s of game
// time).  Counters: per_ship_tick (collectors), docking (the share of
// collectors in a dock order), delivered (units per tick).  The fit of the
// cost to the count of collectors is printed after the sizes.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "bench/support/bench_universe.h"
#include "core/mem.h"
#include "core/rng.h"
#include "orders/cmd.h"
#include "orders/harvest.h"
#include "orders/sellist.h"
#include "universe/otherstatics.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"
#include "universe/univnew.h"
#include "universe/univtick.h"

namespace {

constexpr int64_t HARVEST_TICKS = 1600;
constexpr uint16_t HARVEST_PLAYERS = 8;
constexpr int32_t HARVEST_HOLD = 100;
constexpr int32_t FIELD_UNITS = 1000000;
constexpr float FIELD_NEAR = 2500.0f;
constexpr float FIELD_SPACING = 250.0f;
constexpr int32_t FIELD_ROW = 10;

// The fleet of one player: its mothership, collectors and their field.
void fleetCreate(uint16_t player, const Vector3& cell, int32_t collectors, std::vector<Ship*>* all)
{
    PlayerRecord* record = &universe.players[player];
    record->index = player;
    record->race = R1;
    record->mothership = univNewShipLinked(Mothership, R1, &cell, player, 2);
    SelectionList* list = selListAlloc(collectors);
    for (int32_t i = 0; i < collectors; ++i) {
        const Vector3 at = {cell.x - 1500.0f, cell.y + float(i % FIELD_ROW) * 200.0f,
                            cell.z + float(i / FIELD_ROW) * 200.0f};
        Ship* collector = univNewShipLinked(ResourceCollector, R1, &at, player, 2);
        list->ship[list->numShips++] = collector;
        all->push_back(collector);
        const Vector3 rock = {cell.x + FIELD_NEAR + float(i / FIELD_ROW) * FIELD_SPACING,
                              cell.y + float(i % FIELD_ROW) * FIELD_SPACING, cell.z};
        ResourceObject* asteroid = univNewAsteroid(2, &rock);
        asteroid->resourceValue = FIELD_UNITS;
    }
    harvestShips(&universe.orders, list, nullptr);
    memRelease(list);
}

void BM_univTickUpdateHarvest(benchmark::State& state)
{
    benchUniverseBegin();
    universe.numPlayers = HARVEST_PLAYERS;
    rngAllReset();
    ShipStatics* statics = univShipStatics(ResourceCollector, R1);
    const int32_t hold = statics->maxresources;
    statics->maxresources = HARVEST_HOLD;
    const int64_t count = state.range(0);
    const std::vector<Vector3> cells = benchCells();
    std::vector<Ship*> collectors;
    for (uint16_t player = 0; player < HARVEST_PLAYERS; ++player) {
        fleetCreate(player, cells[player], int32_t((count + HARVEST_PLAYERS - 1) / HARVEST_PLAYERS), &collectors);
    }
    int64_t docking = 0;
    int64_t before = 0;
    for (uint16_t player = 0; player < HARVEST_PLAYERS; ++player) {
        before += universe.players[player].resourceUnits;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(univTickUpdate(UNIV_TICK_SECONDS));
        for (const Ship* collector : collectors) {
            docking += collector->order != nullptr && collector->order->type == ORDER_DOCK ? 1 : 0;
        }
    }
    int64_t after = 0;
    for (uint16_t player = 0; player < HARVEST_PLAYERS; ++player) {
        after += universe.players[player].resourceUnits;
    }
    const int64_t ships = int64_t(collectors.size());
    state.SetComplexityN(ships);
    state.counters["per_ship_tick"] =
        benchmark::Counter(double(ships), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["docking"] = benchmark::Counter(double(docking) / double(ships), benchmark::Counter::kAvgIterations);
    state.counters["delivered"] = benchmark::Counter(double(after - before), benchmark::Counter::kAvgIterations);
    univTearDownGame();
    statics->maxresources = hold;
}

} // namespace

BENCHMARK(BM_univTickUpdateHarvest)
    ->Arg(100)
    ->Arg(1000)
    ->Iterations(HARVEST_TICKS)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
