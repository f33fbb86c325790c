// Tactics bonuses.
#include "orders/tactics.h"

#include "core/calllog.h"
#include "core/tweak.h"
#include "universe/statics.h"
#include "universe/univ.h"

float DamageBonus[TACTICS_BONUS_ROWS][TACTICS_COUNT] = {{1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f}};
float BulletRangeBonus[TACTICS_BONUS_ROWS][TACTICS_COUNT] = {{1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f}};
float BulletSpeedBonus[TACTICS_BONUS_ROWS][TACTICS_COUNT] = {{1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f}};
float kamikazeDamage[UNIV_SHIP_TYPE_COUNT] = {};

int32_t holdFormationDuringBattle[TACTICS_COUNT] = {0, 0, 0};
float formationPadding[TACTICS_PADDING_MODES] = {1.0f, 1.0f};
float movingAttackTurnsIntoMoveCommandDistance = 0.0f;

const TweakEntry tacticsTweakTable[] = {
    tweakEntry("formationPadding[TightFormation]", tweakReadReal, formationPadding[0]),
    tweakEntry("formationPadding[LooseFormation]", tweakReadReal, formationPadding[1]),
    tweakEntry("holdFormationDuringBattle[Evasive]", tweakReadInt, holdFormationDuringBattle[Evasive]),
    tweakEntry("holdFormationDuringBattle[Neutral]", tweakReadInt, holdFormationDuringBattle[Neutral]),
    tweakEntry("holdFormationDuringBattle[Aggressive]", tweakReadInt, holdFormationDuringBattle[Aggressive]),
    tweakEntry("movingAttackTurnsIntoMoveCommandDistance", tweakReadRealSquared,
               movingAttackTurnsIntoMoveCommandDistance),
    tweakEntry("kamikazeDamage[AttackBomber]", tweakReadReal, kamikazeDamage[AttackBomber]),
    tweakEntry("kamikazeDamage[CloakedFighter]", tweakReadReal, kamikazeDamage[CloakedFighter]),
    tweakEntry("kamikazeDamage[DefenseFighter]", tweakReadReal, kamikazeDamage[DefenseFighter]),
    tweakEntry("kamikazeDamage[HeavyCorvette]", tweakReadReal, kamikazeDamage[HeavyCorvette]),
    tweakEntry("kamikazeDamage[HeavyDefender]", tweakReadReal, kamikazeDamage[HeavyDefender]),
    tweakEntry("kamikazeDamage[HeavyInterceptor]", tweakReadReal, kamikazeDamage[HeavyInterceptor]),
    tweakEntry("kamikazeDamage[LightCorvette]", tweakReadReal, kamikazeDamage[LightCorvette]),
    tweakEntry("kamikazeDamage[LightDefender]", tweakReadReal, kamikazeDamage[LightDefender]),
    tweakEntry("kamikazeDamage[LightInterceptor]", tweakReadReal, kamikazeDamage[LightInterceptor]),
    tweakEntry("kamikazeDamage[MinelayerCorvette]", tweakReadReal, kamikazeDamage[MinelayerCorvette]),
    tweakEntry("kamikazeDamage[MultiGunCorvette]", tweakReadReal, kamikazeDamage[MultiGunCorvette]),
    tweakEntry("kamikazeDamage[RepairCorvette]", tweakReadReal, kamikazeDamage[RepairCorvette]),
    tweakEntry("kamikazeDamage[SalCapCorvette]", tweakReadReal, kamikazeDamage[SalCapCorvette]),
    tweakEntry("kamikazeDamage[P1Fighter]", tweakReadReal, kamikazeDamage[P1Fighter]),
    tweakEntry("kamikazeDamage[P2AdvanceSwarmer]", tweakReadReal, kamikazeDamage[P2AdvanceSwarmer]),
    tweakEntry("kamikazeDamage[P2Swarmer]", tweakReadReal, kamikazeDamage[P2Swarmer]),
    tweakEntry("kamikazeDamage[ResourceCollector]", tweakReadReal, kamikazeDamage[ResourceCollector]),
    tweakEntry("kamikazeDamage[P2FuelPod]", tweakReadReal, kamikazeDamage[P2FuelPod]),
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

void tacticsShipDiedRemove(Ship*)
{
    callLogAdd("tacticsShipDiedRemove");
}
