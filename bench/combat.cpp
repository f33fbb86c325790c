// Two fleets fighting across the map: the whole universe tick per iteration
// with 1,000 and 5,000 ships, half of each player.
//
// Each cell of the shared lattice holds one skirmish of 20 ships: eight light
// interceptors in pairs and two standard frigates of player 0 face the same of
// player 1, 3,000 units apart and 1,200 higher, and each side's interceptors attack all the
// other side's ships.  Nobody dies (health, and the most a repair restores,
// are out of reach), so every size keeps the same mix of approach, evasive manoeuvres, pairs and gun
// fire over its 800 ticks (50 s of game time).  Counters: per_ship_tick,
// bullets (on average), manoeuvring (the share of interceptors flying a
// reaction).  The fit of the cost to the count of ships is printed after the
// sizes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "bench/support/bench_universe.h"
#include "core/mem.h"
#include "core/rng.h"
#include "orders/cmdentry.h"
#include "orders/sellist.h"
#include "orders/tactics.h"
#include "universe/bob.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"
#include "universe/univnew.h"
#include "universe/univtick.h"

namespace {

constexpr int64_t COMBAT_TICKS = 800;
constexpr int32_t SIDE_SIZE = 10;
constexpr int32_t SIDE_FLEET[SIDE_SIZE] = {LightInterceptor, LightInterceptor, LightInterceptor, LightInterceptor,
                                           LightInterceptor, LightInterceptor, LightInterceptor, LightInterceptor,
                                           StandardFrigate,  StandardFrigate};
constexpr float PAIR_SPACING = 150.0f;
constexpr float SIDE_GAP = 3000.0f;
// The second line lies higher, so that the hand-out by nearness crosses over
// and fighters are threatened by others than their targets.
constexpr float LINE_OFFSET = 1200.0f;
constexpr float UNDYING_HEALTH = 1.0e30f;

struct Skirmish {
    SelectionList* sides[2];
};

// Creates count ships (rounded up to whole skirmishes) over the cells and
// gives each side its attack; empty when the cells cannot hold them.
std::vector<Skirmish> skirmishesCreate(int64_t count)
{
    const std::vector<Vector3> cells = benchCells();
    const int64_t wanted = (count + 2 * SIDE_SIZE - 1) / (2 * SIDE_SIZE);
    if (wanted > int64_t(cells.size())) {
        return {};
    }
    std::vector<Skirmish> made(static_cast<size_t>(wanted));
    for (size_t index = 0; index < made.size(); ++index) {
        for (uint16_t player = 0; player < 2; ++player) {
            SelectionList* side = selListAlloc(SIDE_SIZE);
            const float x = cells[index].x + (player == 0 ? -0.5f : 0.5f) * SIDE_GAP;
            for (int32_t slot = 0; slot < SIDE_SIZE; ++slot) {
                const float y = cells[index].y + float(slot) * PAIR_SPACING + (player == 0 ? 0.0f : LINE_OFFSET);
                const Vector3 position = {x, y, cells[index].z};
                Ship* ship = univNewShipLinked(SIDE_FLEET[slot], R1, &position, player, 2);
                ship->health = UNDYING_HEALTH;
                side->ship[side->numShips++] = ship;
            }
            made[index].sides[player] = side;
        }
    }
    for (Skirmish& skirmish : made) {
        for (int player = 0; player < 2; ++player) {
            SelectionList* attackers = selListAlloc(SIDE_SIZE);
            for (int32_t slot = 0; slot < SIDE_SIZE; ++slot) {
                if (SIDE_FLEET[slot] == LightInterceptor) {
                    attackers->ship[attackers->numShips++] = skirmish.sides[player]->ship[slot];
                }
            }
            cmdAttackShips(&universe.orders, attackers, skirmish.sides[1 - player]);
            memRelease(attackers);
        }
    }
    return made;
}

void BM_univTickUpdateCombat(benchmark::State& state)
{
    benchUniverseBegin();
    universe.numPlayers = 2;
    universe.players[1].index = 1;
    universe.players[1].race = R1;
    tacticsStartup();
    rngAllReset();
    ShipStatics* statics[] = {univShipStatics(LightInterceptor, R1), univShipStatics(StandardFrigate, R1)};
    float maxhealth[2];
    for (int i = 0; i < 2; ++i) {
        maxhealth[i] = statics[i]->maxhealth;
        statics[i]->maxhealth = UNDYING_HEALTH;
    }
    const int64_t count = state.range(0);
    std::vector<Skirmish> skirmishes = skirmishesCreate(count);
    if (skirmishes.empty()) {
        state.SkipWithError("the map holds fewer ships");
        univTearDownGame();
        return;
    }
    const int64_t ships = int64_t(skirmishes.size()) * 2 * SIDE_SIZE;
    int64_t bullets = 0;
    int64_t manoeuvring = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(univTickUpdate(UNIV_TICK_SECONDS));
        bullets += int64_t(universe.bullets.count);
        for (const Skirmish& skirmish : skirmishes) {
            for (const SelectionList* side : skirmish.sides) {
                for (int32_t i = 0; i < side->numShips; ++i) {
                    manoeuvring += side->ship[i]->manoeuvreKind != 0 ? 1 : 0;
                }
            }
        }
    }
    int32_t largest = 0;
    for (ListNode* node = universe.blobs.head; node != nullptr; node = node->next) {
        largest = std::max(largest, static_cast<const Blob*>(node->object)->members->count);
    }
    state.counters["largest_blob"] = double(largest);
    state.counters["blobs"] = double(universe.blobs.count);
    state.SetComplexityN(ships);
    state.counters["per_ship_tick"] =
        benchmark::Counter(double(ships), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["bullets"] = benchmark::Counter(double(bullets), benchmark::Counter::kAvgIterations);
    state.counters["manoeuvring"] =
        benchmark::Counter(double(manoeuvring) / double(ships * 8 / SIDE_SIZE), benchmark::Counter::kAvgIterations);
    for (Skirmish& skirmish : skirmishes) {
        memRelease(skirmish.sides[0]);
        memRelease(skirmish.sides[1]);
    }
    tacticsShutdown();
    univTearDownGame();
    for (int i = 0; i < 2; ++i) {
        statics[i]->maxhealth = maxhealth[i];
    }
}

} // namespace

BENCHMARK(BM_univTickUpdateCombat)
    ->Arg(1000)
    ->Arg(5000)
    ->Iterations(COMBAT_TICKS)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
