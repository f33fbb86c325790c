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
    TWEAK_ROW(formationPadding[TightFormation], tweakReadReal),
    TWEAK_ROW(formationPadding[LooseFormation], tweakReadReal),
    TWEAK_ROW(holdFormationDuringBattle[Evasive], tweakReadInt),
    TWEAK_ROW(holdFormationDuringBattle[Neutral], tweakReadInt),
    TWEAK_ROW(holdFormationDuringBattle[Aggressive], tweakReadInt),
    TWEAK_ROW(movingAttackTurnsIntoMoveCommandDistance, tweakReadRealSquared),
    TWEAK_ROW(kamikazeDamage[AttackBomber], tweakReadReal),
    TWEAK_ROW(kamikazeDamage[CloakedFighter], tweakReadReal),
    TWEAK_ROW(kamikazeDamage[DefenseFighter], tweakReadReal),
    TWEAK_ROW(kamikazeDamage[HeavyCorvette], tweakReadReal),
    TWEAK_ROW(kamikazeDamage[HeavyDefender], tweakReadReal),
    TWEAK_ROW(kamikazeDamage[HeavyInterceptor], tweakReadReal),
    TWEAK_ROW(kamikazeDamage[LightCorvette], tweakReadReal),
    TWEAK_ROW(kamikazeDamage[LightDefender], tweakReadReal),
    TWEAK_ROW(kamikazeDamage[LightInterceptor], tweakReadReal),
    TWEAK_ROW(kamikazeDamage[MinelayerCorvette], tweakReadReal),
    TWEAK_ROW(kamikazeDamage[MultiGunCorvette], tweakReadReal),
    TWEAK_ROW(kamikazeDamage[RepairCorvette], tweakReadReal),
    TWEAK_ROW(kamikazeDamage[SalCapCorvette], tweakReadReal),
    TWEAK_ROW(kamikazeDamage[P1Fighter], tweakReadReal),
    TWEAK_ROW(kamikazeDamage[P2AdvanceSwarmer], tweakReadReal),
    TWEAK_ROW(kamikazeDamage[P2Swarmer], tweakReadReal),
    TWEAK_ROW(kamikazeDamage[ResourceCollector], tweakReadReal),
    TWEAK_ROW(kamikazeDamage[P2FuelPod], tweakReadReal),
    TWEAK_ROW(tacticsBurstFireTimeModifier[Evasive], tweakReadReal),
    TWEAK_ROW(tacticsBurstFireTimeModifier[Neutral], tweakReadReal),
    TWEAK_ROW(tacticsBurstFireTimeModifier[Aggressive], tweakReadReal),
    TWEAK_ROW(tacticsBurstWaitTimeModifier[Evasive], tweakReadReal),
    TWEAK_ROW(tacticsBurstWaitTimeModifier[Neutral], tweakReadReal),
    TWEAK_ROW(tacticsBurstWaitTimeModifier[Aggressive], tweakReadReal),
    TWEAK_ROW(tacticsBurstFireTimeSphereModifier, tweakReadReal),
    TWEAK_ROW(tacticsBurstWaitTimeSphereModifier, tweakReadReal),
    TWEAK_ROW(tacticsBurstFireTimeWingmanModifier, tweakReadReal),
    TWEAK_ROW(tacticsBurstWaitTimeWingmanModifier, tweakReadReal),
    TWEAK_ROW(PassiveRetaliationFireTimeModifierLow, tweakReadReal),
    TWEAK_ROW(PassiveRetaliationFireTimeModifierHi, tweakReadReal),
    TWEAK_ROW(tacticsDamageMultiplierInFormation, tweakReadReal),
    TWEAK_ROW(tacticsDamageMultiplierInSphereFormation, tweakReadReal),
    TWEAK_ROW(tacticsDamageModifierRed, tweakReadReal),
    TWEAK_ROW(tacticsDamageModifierYellow, tweakReadReal),
    TWEAK_ROW(burstSpeed, tweakReadReal),
    TWEAK_ROW(burstDamageLo[R1], tweakReadReal),
    TWEAK_ROW(burstDamageHi[R1], tweakReadReal),
    TWEAK_ROW(burstDamageLo[R2], tweakReadReal),
    TWEAK_ROW(burstDamageHi[R2], tweakReadReal),
    TWEAK_ROW(IONCANNON_TARGETS_FIGHTER_ANGLE, tweakReadCosDeg),
    TWEAK_ROW(IONCANNON_TARGETS_CORVETTE_ANGLE, tweakReadCosDeg),
    TWEAK_ROW(IONCANNON_TARGETS_FIGHTER_TRIGGERHAPPY, tweakReadCosDeg),
    TWEAK_ROW(IONCANNON_TARGETS_CORVETTE_TRIGGERHAPPY, tweakReadCosDeg),
    TWEAK_ROW(IONCANNON_TARGETS_FIGHTER_MAXANGLESPEED, tweakReadDegToRad),
    TWEAK_ROW(IONCANNON_TARGETS_CORVETTE_MAXANGLESPEED, tweakReadDegToRad),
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
