// Tactics, in part a stand-in until the module is built: the bonuses that
// evasive, neutral and aggressive tactics give fighters and corvettes, indexed
// [row][tactics], neutral (1.0) until set; the order executor's tunables of
// "Tactics.script".  The rest only logs its calls.
#pragma once
#include <cstdint>

#include "core/tweak.h"
#include "universe/univ.h"

// A ship's tactics (Ship::tactics).
enum TacticsType : int32_t { Evasive, Neutral, Aggressive };
enum { Tactics_Fighter, Tactics_Corvette };
constexpr int TACTICS_BONUS_ROWS = 2;
constexpr int TACTICS_COUNT = 3;

extern float DamageBonus[TACTICS_BONUS_ROWS][TACTICS_COUNT];
extern float BulletRangeBonus[TACTICS_BONUS_ROWS][TACTICS_COUNT];
extern float BulletSpeedBonus[TACTICS_BONUS_ROWS][TACTICS_COUNT];
// Gun timing and damage of "Tactics.script" (0 until it sets them, the
// ion cannon limits excepted): burst fire and wait times by tactics, their
// factors in an attacking sphere formation and for wingmen; the extra fire
// time of ships under a passive attack order; damage factors by health and
// in formations; the burst attack's bullets (damage by race R1 and R2).
extern float tacticsBurstFireTimeModifier[TACTICS_COUNT];
extern float tacticsBurstWaitTimeModifier[TACTICS_COUNT];
extern float tacticsBurstFireTimeSphereModifier;
extern float tacticsBurstWaitTimeSphereModifier;
extern float tacticsBurstFireTimeWingmanModifier;
extern float tacticsBurstWaitTimeWingmanModifier;
extern float PassiveRetaliationFireTimeModifierLow;
extern float PassiveRetaliationFireTimeModifierHi;
extern float tacticsDamageMultiplierInFormation;
extern float tacticsDamageMultiplierInSphereFormation;
extern float tacticsDamageModifierRed;
extern float tacticsDamageModifierYellow;
extern float burstDamageLo[2];
extern float burstDamageHi[2];
extern float burstSpeed;
// Beam guns aiming at fighters and corvettes: cosines of the aim accuracy and
// of the cone (defaults 2 and 4 degrees) and the turn rate limit (radians per
// second, default 3 degrees).
extern float IONCANNON_TARGETS_FIGHTER_ANGLE;
extern float IONCANNON_TARGETS_CORVETTE_ANGLE;
extern float IONCANNON_TARGETS_FIGHTER_TRIGGERHAPPY;
extern float IONCANNON_TARGETS_CORVETTE_TRIGGERHAPPY;
extern float IONCANNON_TARGETS_FIGHTER_MAXANGLESPEED;
extern float IONCANNON_TARGETS_CORVETTE_MAXANGLESPEED;
// Collision damage a kamikaze ship of each type deals (0 unless "Tactics.script" sets it).
extern float kamikazeDamage[UNIV_SHIP_TYPE_COUNT];

// Non-zero: an attacking formation whose leader has that tactics keeps its
// shape and fights as a formation.
extern int32_t holdFormationDuringBattle[TACTICS_COUNT];
// Scale of formation gaps by the order's padding mode: 0 tight, 1 loose
// (while the group is engaged).
// Formation padding modes (the order's padding mode).
enum : int32_t { TightFormation, LooseFormation };
constexpr int TACTICS_PADDING_MODES = 2;
extern float formationPadding[TACTICS_PADDING_MODES];
// Squared distance from the nearest target beyond which an attack-move gives
// way to the move.
extern float movingAttackTurnsIntoMoveCommandDistance;
// The keys of "Tactics.script" read so far.
extern const TweakEntry tacticsTweakTable[];

// Reads "Tactics.script".
void tacticsStartup();
// Per-tick tactics retreat check.
void tacticsRetreatCheck();


struct Ship;
struct GroupOrder;
struct SelectionList;
struct LinkedList;

// Ships under attack that get a move, hyperspace or dock order are recorded as retreating.
void tacticsMoveAwayRecord(LinkedList* orders, SelectionList* ships);
// Drops the retreat records of an order that is deleted or changes type.
void tacticsOrderRetreatsRemove(GroupOrder* order);
// Takes ships that get a new order out of the attack memory.
void tacticsAttackMemoryRemove(SelectionList* ships);
// The ship's effective top speed; until tactics are built, its statics' maxvelocity.
float tacticsMaxVelocityGet(const Ship* ship);

// Once per tick for every ship, from the universe's ship pass (not logged).
void tacticsShipUpdate(Ship* ship);
// The reaction of a ship with an order to attackers that hit it, or (passive)
// to enemies it noticed; of a ship without an order to attackers.
void tacticsRespondGroup(Ship* ship, GroupOrder* order, SelectionList* attackers, int32_t keepEscaped,
                         int32_t passive);
void tacticsRespondShip(Ship* ship, LinkedList* orders, SelectionList* oneShipList, SelectionList* attackers,
                        int32_t keepEscaped);

// A ship leaves the game: the tactics lists (retreats, attack memory) forget it.
void tacticsShipDiedRemove(Ship* ship);
