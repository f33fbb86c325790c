// Tactics bonuses.
#include "orders/tactics.h"

#include "core/calllog.h"
#include "core/tweak.h"
#include "universe/statics.h"
#include "universe/univ.h"

float DamageBonus[TACTICS_BONUS_ROWS][TACTICS_COUNT] = {{1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f}};
float BulletRangeBonus[TACTICS_BONUS_ROWS][TACTICS_COUNT] = {{1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f}};
float BulletSpeedBonus[TACTICS_BONUS_ROWS][TACTICS_COUNT] = {{1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f}};

int32_t holdFormationDuringBattle[TACTICS_COUNT] = {0, 0, 0};
float movingAttackTurnsIntoMoveCommandDistance = 0.0f;

const TweakEntry tacticsTweakTable[] = {
    tweakEntry("holdFormationDuringBattle[Evasive]", tweakReadInt, holdFormationDuringBattle[Evasive]),
    tweakEntry("holdFormationDuringBattle[Neutral]", tweakReadInt, holdFormationDuringBattle[Neutral]),
    tweakEntry("holdFormationDuringBattle[Aggressive]", tweakReadInt, holdFormationDuringBattle[Aggressive]),
    tweakEntry("movingAttackTurnsIntoMoveCommandDistance", tweakReadRealSquared,
               movingAttackTurnsIntoMoveCommandDistance),
    {nullptr, nullptr, nullptr, 0},
};

void tacticsStartup()
{
    callLogAdd("tacticsStartup");
    tweakFileLoad(nullptr, "Tactics.script", tacticsTweakTable);
}

void tacticsRetreatCheck()
{
    callLogAdd("tacticsRetreatCheck");
}

void tacticsMoveAwayRecord(LinkedList*, SelectionList*)
{
    callLogAdd("tacticsMoveAwayRecord");
}

void tacticsOrderRetreatsRemove(GroupOrder*)
{
    callLogAdd("tacticsOrderRetreatsRemove");
}

void tacticsAttackMemoryRemove(SelectionList*)
{
    callLogAdd("tacticsAttackMemoryRemove");
}

float tacticsMaxVelocityGet(const Ship* ship)
{
    return ship->statics->maxvelocity;
}

void tacticsShipUpdate(Ship*) {}

void tacticsRespondGroup(Ship*, GroupOrder*, SelectionList*, int32_t, int32_t passive)
{
    callLogAdd(passive ? "tacticsRespondGroup passive" : "tacticsRespondGroup");
}

void tacticsRespondShip(Ship*, LinkedList*, SelectionList*, SelectionList*, int32_t)
{
    callLogAdd("tacticsRespondShip");
}
