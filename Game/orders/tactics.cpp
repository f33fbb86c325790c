// Tactics: in part a stand-in until the module is built; the bonuses and the
// tunables are real.
#include "orders/tactics.h"

#include "core/calllog.h"
#include "core/tweak.h"
#include "universe/statics.h"
#include "universe/univ.h"

float DamageBonus[TACTICS_BONUS_ROWS][TACTICS_COUNT] = {{1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f}};
float BulletRangeBonus[TACTICS_BONUS_ROWS][TACTICS_COUNT] = {{1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f}};
float BulletSpeedBonus[TACTICS_BONUS_ROWS][TACTICS_COUNT] = {{1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f}};
float kamikazeDamage[UNIV_SHIP_TYPE_COUNT] = {};

float tacticsBurstFireTimeModifier[TACTICS_COUNT] = {0.0f, 0.0f, 0.0f};
float tacticsBurstWaitTimeModifier[TACTICS_COUNT] = {0.0f, 0.0f, 0.0f};
float tacticsBurstFireTimeSphereModifier = 0.0f;
float tacticsBurstWaitTimeSphereModifier = 0.0f;
float tacticsBurstFireTimeWingmanModifier = 0.0f;
float tacticsBurstWaitTimeWingmanModifier = 0.0f;
float PassiveRetaliationFireTimeModifierLow = 0.0f;
float PassiveRetaliationFireTimeModifierHi = 0.0f;
float tacticsDamageMultiplierInFormation = 0.0f;
float tacticsDamageMultiplierInSphereFormation = 0.0f;
float tacticsDamageModifierRed = 0.0f;
float tacticsDamageModifierYellow = 0.0f;
float burstDamageLo[2] = {0.0f, 0.0f};
float burstDamageHi[2] = {0.0f, 0.0f};
float burstSpeed = 0.0f;
float IONCANNON_TARGETS_FIGHTER_ANGLE = 0.99939083f;  // cos 2 degrees
float IONCANNON_TARGETS_CORVETTE_ANGLE = 0.99756405f; // cos 4 degrees
float IONCANNON_TARGETS_FIGHTER_TRIGGERHAPPY = 0.99939083f;
float IONCANNON_TARGETS_CORVETTE_TRIGGERHAPPY = 0.99756405f;
float IONCANNON_TARGETS_FIGHTER_MAXANGLESPEED = 0.05235988f; // 3 degrees
float IONCANNON_TARGETS_CORVETTE_MAXANGLESPEED = 0.05235988f;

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
    tweakEntry("tacticsBurstFireTimeModifier[Evasive]", tweakReadReal, tacticsBurstFireTimeModifier[Evasive]),
    tweakEntry("tacticsBurstFireTimeModifier[Neutral]", tweakReadReal, tacticsBurstFireTimeModifier[Neutral]),
    tweakEntry("tacticsBurstFireTimeModifier[Aggressive]", tweakReadReal, tacticsBurstFireTimeModifier[Aggressive]),
    tweakEntry("tacticsBurstWaitTimeModifier[Evasive]", tweakReadReal, tacticsBurstWaitTimeModifier[Evasive]),
    tweakEntry("tacticsBurstWaitTimeModifier[Neutral]", tweakReadReal, tacticsBurstWaitTimeModifier[Neutral]),
    tweakEntry("tacticsBurstWaitTimeModifier[Aggressive]", tweakReadReal, tacticsBurstWaitTimeModifier[Aggressive]),
    tweakEntry("tacticsBurstFireTimeSphereModifier", tweakReadReal, tacticsBurstFireTimeSphereModifier),
    tweakEntry("tacticsBurstWaitTimeSphereModifier", tweakReadReal, tacticsBurstWaitTimeSphereModifier),
    tweakEntry("tacticsBurstFireTimeWingmanModifier", tweakReadReal, tacticsBurstFireTimeWingmanModifier),
    tweakEntry("tacticsBurstWaitTimeWingmanModifier", tweakReadReal, tacticsBurstWaitTimeWingmanModifier),
    tweakEntry("PassiveRetaliationFireTimeModifierLow", tweakReadReal, PassiveRetaliationFireTimeModifierLow),
    tweakEntry("PassiveRetaliationFireTimeModifierHi", tweakReadReal, PassiveRetaliationFireTimeModifierHi),
    tweakEntry("tacticsDamageMultiplierInFormation", tweakReadReal, tacticsDamageMultiplierInFormation),
    tweakEntry("tacticsDamageMultiplierInSphereFormation", tweakReadReal, tacticsDamageMultiplierInSphereFormation),
    tweakEntry("tacticsDamageModifierRed", tweakReadReal, tacticsDamageModifierRed),
    tweakEntry("tacticsDamageModifierYellow", tweakReadReal, tacticsDamageModifierYellow),
    tweakEntry("burstSpeed", tweakReadReal, burstSpeed),
    tweakEntry("burstDamageLo[R1]", tweakReadReal, burstDamageLo[0]),
    tweakEntry("burstDamageHi[R1]", tweakReadReal, burstDamageHi[0]),
    tweakEntry("burstDamageLo[R2]", tweakReadReal, burstDamageLo[1]),
    tweakEntry("burstDamageHi[R2]", tweakReadReal, burstDamageHi[1]),
    tweakEntry("IONCANNON_TARGETS_FIGHTER_ANGLE", tweakReadCosDeg, IONCANNON_TARGETS_FIGHTER_ANGLE),
    tweakEntry("IONCANNON_TARGETS_CORVETTE_ANGLE", tweakReadCosDeg, IONCANNON_TARGETS_CORVETTE_ANGLE),
    tweakEntry("IONCANNON_TARGETS_FIGHTER_TRIGGERHAPPY", tweakReadCosDeg, IONCANNON_TARGETS_FIGHTER_TRIGGERHAPPY),
    tweakEntry("IONCANNON_TARGETS_CORVETTE_TRIGGERHAPPY", tweakReadCosDeg, IONCANNON_TARGETS_CORVETTE_TRIGGERHAPPY),
    tweakEntry("IONCANNON_TARGETS_FIGHTER_MAXANGLESPEED", tweakReadDegToRad, IONCANNON_TARGETS_FIGHTER_MAXANGLESPEED),
    tweakEntry("IONCANNON_TARGETS_CORVETTE_MAXANGLESPEED", tweakReadDegToRad, IONCANNON_TARGETS_CORVETTE_MAXANGLESPEED),
    {nullptr, nullptr, nullptr, 0},
};

void tacticsStartup()
{
    CALL_TRACE();
    tweakFileLoad(nullptr, "Tactics.script", tacticsTweakTable);
}

void tacticsRetreatCheck()
{
    STANDIN();
}

void tacticsMoveAwayRecord(LinkedList*, SelectionList*)
{
    STANDIN();
}

void tacticsOrderRetreatsRemove(GroupOrder*)
{
    STANDIN();
}

void tacticsAttackMemoryRemove(SelectionList*)
{
    STANDIN();
}

float tacticsMaxVelocityGet(const Ship* ship)
{
    STANDIN(CALL_LOG_QUIET);
    return ship->statics->maxvelocity;
}

void tacticsShipUpdate(Ship*)
{
    STANDIN(CALL_LOG_QUIET);
}
void tacticsRespondGroup(Ship*, GroupOrder*, SelectionList*, int32_t, int32_t passive)
{
    STANDIN(passive ? "tacticsRespondGroup passive" : "tacticsRespondGroup");
}

void tacticsRespondShip(Ship*, LinkedList*, SelectionList*, SelectionList*, int32_t)
{
    STANDIN();
}

void tacticsShipDiedRemove(Ship*)
{
    STANDIN();
}
