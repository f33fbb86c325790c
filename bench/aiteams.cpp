// One computer player's team step: 64 teams of 10 ships, each in the middle
// of a move of its own kind (guarding, patrolling a closed path, staying near
// a group, waiting on a variable, intercepting, fighting) with event slots
// armed on every move (numbers, health and fuel low, enemy near, attacked).
// Each team stands in its own cell of the lattice with an enemy group beside
// it, so the enemy-near slot walks a real blob.  Counter: moves (queued moves
// of all teams per step).
#include <benchmark/benchmark.h>

#include <vector>

#include "ai/aihandlers.h"
#include "ai/aimove.h"
#include "ai/aimoveatk.h"
#include "ai/aimovectl.h"
#include "ai/aimovenav.h"
#include "ai/aiplayer.h"
#include "ai/aiteam.h"
#include "ai/aiutil.h"
#include "ai/aivar.h"
#include "bench/support/bench_universe.h"
#include "orders/sellist.h"
#include "universe/coll.h"
#include "universe/univ.h"
#include "universe/univnew.h"
#include "universe/univtick.h"

namespace {

constexpr int32_t TEAMS = 64;
constexpr int32_t TEAM_SHIPS = 10;
constexpr int32_t ENEMY_SHIPS = 3;
constexpr float SPACING = 150.0f;
constexpr float ENEMY_GAP = 1000.0f;

void arm(AITeamMove* move)
{
    aihSetNumbersLow(move, 30, 0, false, AIH_DELETE_TEAM);
    aihSetHealthLow(move, 20, true, false, AIH_KAMIKAZE);
    aihSetFuelLow(move, 10, true, false, AIH_DOCK_TO_REFUEL);
    aihSetEnemyNear(move, 500.0f, false, AIH_PATROL_ENGAGE);
    aihSetAttacked(move, false, AIH_STRIKE_BACK);
}

// The team's move of kind k, armed.
void queue(AITeam* team, int32_t k, const Vector3& cell, std::vector<Ship*>* enemies)
{
    AITeamMove* move = nullptr;
    switch (k % 6) {
    case 0:
        move = aimAddGuardShipsMove(team, selListOfOne(team->shipList.list->ship[0]), 1, 0);
        break;
    case 1: {
        AIPath* path = aiuPathCircle(4, &cell, 400.0f, 1);
        move = aimAddPathMove(team, path, 0, AIM_SAME_FORMATION, AIM_NEUTRAL_TACTICS, 1, 0);
        break;
    }
    case 2:
        move = aimAddStayNearMove(team, selListOfOne(team->shipList.list->ship[1]), 1, 0);
        break;
    case 3:
        move = aimAddVarWaitMove(team, "bench.wave", 1, 1, 0);
        break;
    case 4:
        move = aimAddInterceptMove(team, (*enemies)[0], 5.0f, AIM_SAME_FORMATION, AIM_NEUTRAL_TACTICS, 1, 0);
        break;
    default: {
        SelectionList* targets = selListAlloc(ENEMY_SHIPS);
        for (Ship* enemy : *enemies) {
            targets->ship[targets->numShips++] = enemy;
        }
        move = aimAddSimpleAttackMove(team, targets, AIM_SAME_FORMATION, 1, 0);
        break;
    }
    }
    arm(move);
    aimAddIdleMove(team, 1, 0);
}

void BM_aitStepAll(benchmark::State& state)
{
    benchUniverseBegin();
    universe.numPlayers = 2;
    universe.players[1].index = 1;
    universe.players[1].race = R1;
    const std::vector<Vector3> cells = benchCells();
    if (int64_t(cells.size()) < TEAMS) {
        state.SkipWithError("the map holds fewer teams");
        univTearDownGame();
        return;
    }
    aivarInitAll();
    auto* computer = static_cast<AIPlayer*>(aiplayerNew(&universe.players[1], AI_ADV));
    universe.players[1].aiPlayer = computer;
    aiCurrentPlayer = computer;
    aivarNew("bench.wave");
    for (int32_t t = 0; t < TEAMS; t++) {
        const Vector3& cell = cells[size_t(t)];
        AITeam* team = aitNewTeam(t % 2 == 0 ? ATTACK_TEAM : DEFENSE_TEAM);
        for (int32_t s = 0; s < TEAM_SHIPS; s++) {
            const Vector3 at = {cell.x, cell.y + float(s) * SPACING, cell.z};
            aitInsertShip(team, univNewShipLinked(LightInterceptor, R1, &at, 1, 2));
        }
        std::vector<Ship*> enemies;
        for (int32_t s = 0; s < ENEMY_SHIPS; s++) {
            const Vector3 at = {cell.x + ENEMY_GAP, cell.y + float(s) * SPACING, cell.z};
            enemies.push_back(univNewShipLinked(HeavyInterceptor, R1, &at, 0, 2));
        }
        queue(team, t, cell, &enemies);
    }
    collBlobsRebuild();
    aitStepAll(); // the first orders go out
    int64_t moves = 0;
    for (auto _ : state) {
        aitStepAll();
        for (int32_t t = 0; t < computer->numTeams; t++) {
            moves += int64_t(computer->teams[t]->moves.count);
        }
    }
    state.counters["moves"] = benchmark::Counter(double(moves), benchmark::Counter::kAvgIterations);
    aiplayerDelete(computer);
    aivarDelete(aivarLookup("bench.wave"));
    universe.players[1].aiPlayer = nullptr;
    aiCurrentPlayer = nullptr;
    aivarFreeAll();
    univTearDownGame();
}

} // namespace

BENCHMARK(BM_aitStepAll)->Unit(benchmark::kMicrosecond);
