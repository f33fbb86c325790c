// One duel of the fight statistics.
//
// The duel keeps the two attack orders it gave; an order counts as still in
// the universe while the order list holds it (not waiting for deletion), and
// as ended once it is gone or no longer an attack.  The orders are only
// compared by address against the live list, never read after they left it.
#include "ai/statfight.h"

#include <cmath>
#include <numbers>

#include "ai/stat.h"
#include "ai/statreport.h"
#include "core/mem.h"
#include "core/tweakfiles.h"
#include "orders/cmd.h"
#include "orders/cmdentry.h"
#include "orders/formation.h"
#include "orders/sellist.h"
#include "script/sp.h"
#include "universe/shipstatics.h"
#include "universe/type.h"
#include "universe/univ.h"
#include "universe/univcaps.h"
#include "universe/univnew.h"
#include "universe/univtick.h"

namespace {

// Per duel: the attack order of each side (null: the side got none), set up
// by statFightSetup, forgotten by statFightCollect.
struct StatFight {
    GroupOrder* orders[2];
};
StatFight statFight;

// The order when the order list still holds it, else null.
GroupOrder* statFightOrderLive(const GroupOrder* order)
{
    if (order == nullptr) {
        return nullptr;
    }
    for (GroupOrder* live = cmdOrderFirst(&universe.orders); live != nullptr; live = cmdOrderNext(live)) {
        if (live == order) {
            return live;
        }
    }
    return nullptr;
}

bool statFightAttackEnded(const GroupOrder* order)
{
    const GroupOrder* live = statFightOrderLive(order);
    return live == nullptr || live->type != ORDER_ATTACK;
}

// count ships of the type for the player at the position, turned by yaw.
SelectionList* statFightSideMake(int32_t type, int32_t race, int32_t count, uint16_t player, Vector3 position,
                                 float yaw)
{
    SelectionList* ships = selListAlloc(count);
    for (int32_t k = 0; k < count; ++k) {
        Ship* ship = univNewShipLinked(type, race, &position, player, 0);
        univTurnObjAboutUp(ship, yaw);
        ships->ship[ships->numShips++] = ship;
    }
    return ships;
}

} // namespace

void statFightUniverseReset()
{
    univTearDownGame();
    univStateInit();
    spLevelReset();
}

void statFightSetup(const StatRecord* record, const StatFightStyle* style)
{
    univCapsDisable();
    const int32_t types[2] = {record->typeA, record->typeB};
    const int32_t races[2] = {record->raceA, record->raceB};
    const int32_t counts[2] = {record->countA, record->countB};
    const Vector3 positions[2] = {{0.0f, 0.0f, 0.0f}, {FACEOFF_DISTANCE, 0.0f, 0.0f}};
    const float yaws[2] = {0.0f, std::numbers::pi_v<float>};
    SelectionList* sides[2] = {};
    for (int32_t s = 0; s < 2; ++s) {
        sides[s] = statFightSideMake(types[s], races[s], counts[s], uint16_t(s), positions[s], yaws[s]);
        if (style == nullptr) {
            formationShips(&universe.orders, sides[s], BROAD_FORMATION);
            continue;
        }
        if (style->formation[s] >= DELTA_FORMATION && style->formation[s] < NO_FORMATION) {
            formationShips(&universe.orders, sides[s], style->formation[s]);
        }
        cmdTacticsSet(&universe.orders, sides[s], style->tactics[s]);
    }
    cmdFormationsSnap(&universe.orders);
    univCurPlayerSet(0);
    for (int32_t s = 0; s < 2; ++s) {
        statFight.orders[s] = nullptr;
        if (sides[s]->numShips > 0 && selListAllCanAttack(sides[s])) {
            statFight.orders[s] = cmdAttackOrderNew(&universe.orders, sides[s], sides[1 - s]);
        } else {
            statLog("Warning: Ships %s %s could not attack", typeRaceName(races[s]), typeShipTypeName(types[s]));
        }
    }
    memRelease(sides[0]);
    memRelease(sides[1]);
}

void statFightRun()
{
    // Nobody is eliminated while the duel runs: the players have no motherships.
    const int32_t gathering = statsGathering;
    statsGathering = 1;
    universe.time = 0.0f;
    universe.frame = 0;
    while (!statFightAttackEnded(statFight.orders[0]) && !statFightAttackEnded(statFight.orders[1]) &&
           universe.time < STATFIGHT_TIMEOUT_TIME) {
        if (univTickUpdate(UNIV_TICK_SECONDS) != 0) {
            break;
        }
    }
    statsGathering = gathering;
}

void statFightCollect(StatRecord* record)
{
    uint8_t survivors[2] = {0, 0};
    float health[2] = {0.0f, 0.0f};
    for (GroupOrder* kept : statFight.orders) {
        const GroupOrder* order = statFightOrderLive(kept);
        if (order == nullptr || order->ships == nullptr || order->ships->numShips == 0) {
            continue;
        }
        const Ship* first = order->ships->ship[0];
        const int32_t side = first->owner == &universe.players[0] ? 0 : 1;
        survivors[side] = uint8_t(order->ships->numShips < 255 ? order->ships->numShips : 255);
        float sum = 0.0f;
        for (int32_t k = 0; k < order->ships->numShips; ++k) {
            sum += order->ships->ship[k]->health;
        }
        health[side] = sum;
    }
    record->survivorsA = survivors[0];
    record->survivorsB = survivors[1];
    record->healthA = health[0];
    record->healthB = health[1];
    record->duration = universe.time;
    statFight = StatFight{};
    statFightUniverseReset();
    // The set-up switched the unit caps off for the duel alone: a game after
    // the statistics counts its ships again.
    univCapsEnable();
}

void statFightOver(StatRecord* record, const StatFightStyle* style)
{
    statFightSetup(record, style);
    statFightRun();
    statFightCollect(record);
}
