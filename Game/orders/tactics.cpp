// Tactics bonuses.
#include "orders/tactics.h"

#include "core/calllog.h"
#include "universe/statics.h"
#include "universe/univ.h"

float DamageBonus[TACTICS_BONUS_ROWS][TACTICS_COUNT] = {{1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f}};
float BulletRangeBonus[TACTICS_BONUS_ROWS][TACTICS_COUNT] = {{1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f}};
float BulletSpeedBonus[TACTICS_BONUS_ROWS][TACTICS_COUNT] = {{1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f}};

void tacticsStartup()
{
    callLogAdd("tacticsStartup");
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
