// Tactics: every ship flies Evasive, Neutral (at birth) or Aggressive.  For
// fighters and corvettes the tactics and the ship's tactical order state
// (what kind of order it follows, whether enemies are near) scale top speed
// and manoeuvrability, and evasive strike craft dodge under fire.  For every
// ship the tactics decide how it answers a hit or enemies it notices.  Ships
// that fly away from their attackers are recorded as retreating; once far
// enough they escape, their attackers drop them, and the escape is
// remembered so that the attackers strike back later.
//
// This module also owns "Tactics.script", which carries its own tables and
// the tunables of the guns, formations and the order executor, and the
// tactics pop-up menu of the game view.  Main thread only; the enemy test and
// the dodges draw from random stream 10 in ship order.
#pragma once
#include <cstdint>

#include "core/list.h"
#include "core/tweak.h"
#include "core/vecmath.h"
#include "universe/type.h"
#include "universe/univ.h"

struct Ship;
struct GroupOrder;
struct SelectionList;
struct LinkedList;

// A ship's tactics (Ship::tactics).
enum TacticsType : int32_t { Evasive, Neutral, Aggressive };
constexpr int TACTICS_COUNT = 3;
// What kind of order a ship follows; bit 0: an enemy is near.
enum TacticalOrderState : int32_t {
    NO_ORDER_NO_ENEMY, NO_ORDER_ENEMY, MOVE_ORDERS_NO_ENEMY, MOVE_ORDERS_ENEMY, ATTACK_ORDERS, ATTACK_ORDERS_ENEMY,
};
constexpr int TACTICS_ORDER_STATES = 6;
// Tactics classes: the strike craft.
enum { Tactics_Fighter, Tactics_Corvette };
constexpr int TACTICS_BONUS_ROWS = 2;
// Rows of DodgeInfo.
enum { DODGE_ONE_TIME, DODGE_TWO_TIME, DODGE_THRUST_MULT, DODGE_WAIT };
constexpr int DODGE_INFO_KINDS = 4;

// Bonus tables, 1.0 until "Tactics.script" sets them: top speed and thrust
// factors by [order state][tactics class][tactics], gun factors by [tactics
// class][tactics].  Fuel burn factors are read and not used.
extern float MaxVelocityBonus[TACTICS_ORDER_STATES][TACTICS_BONUS_ROWS][TACTICS_COUNT];
extern float FuelBurnBonus[TACTICS_ORDER_STATES][TACTICS_BONUS_ROWS][TACTICS_COUNT];
extern float ManeuvBonus[TACTICS_ORDER_STATES][TACTICS_BONUS_ROWS][TACTICS_COUNT];
extern float DamageBonus[TACTICS_BONUS_ROWS][TACTICS_COUNT];
extern float BulletRangeBonus[TACTICS_BONUS_ROWS][TACTICS_COUNT];
extern float BulletSpeedBonus[TACTICS_BONUS_ROWS][TACTICS_COUNT];
// Dodge legs by [kind][ship type]: first and second leg (seconds), thrust
// factor, wait after the dodge.  A type whose first leg is 0 never dodges.
extern float DodgeInfo[DODGE_INFO_KINDS][UNIV_SHIP_TYPE_COUNT];
// Random extra wait between dodges.
extern float DodgeLowAddTime;
extern float DodgeHighAddTime;

// Half-size of the cube in which an enemy counts as near (0: never).
extern float EnemyNearZone;
// Squared distance a retreating ship must gain, and squared distance from its
// attackers at which it has escaped, by its ship class.
extern float RetreatDistance[TYPE_CLASS_COUNT];
extern float RetreatGetAwayDistance[TYPE_CLASS_COUNT];
// Seconds the attackers ignore an escaped ship, and seconds the escape is remembered.
extern float freeRetreatTime;
extern float AttackMemoryTimeOut;
// Seconds the tactics pop-up menu stays open.
extern float menuPopupTime;
// Attacking from above: least height difference and its least ratio to the
// horizontal distance.
extern float ATTACKING_FROM_ABOVE_MIN_DIST;
extern float ATTACKING_FROM_ABOVE_MIN_RATIO;
// Squared distance between guards and their charges beyond which an attacking
// guard order goes back to guarding, checked on the frames of the mask.
extern float tacticsGuardReturnToGuardingDistance;
extern int32_t tacticsGuardConditionCheckRate;
extern int32_t tacticsGuardConditionCheckFrame;
// Speed bursts and kamikaze runs: top speed and thrust factors, the burst's
// length and cool-down.
extern float kamikazeSpeedBurst;
extern float speedBurstMaxVelocityMultiplier;
extern float speedBurstThrustMult;
extern float speedBurstCoolDown;
extern float speedBurstDuration;
// Top speed factor of a ship without fuel.
extern float OUT_OF_FUEL_VELOCITY_SLOWDOWN;
// Seconds between two formation tightness checks.
extern float DELAY_FORMTIGHTNESS_CHANGE;

// Gun timing and damage (0 until the script sets them, the ion cannon limits
// excepted): burst fire and wait times by tactics, their factors in an
// attacking sphere formation and for wingmen; the extra fire time of ships
// under a passive attack order; damage factors by health and in formations;
// the burst attack (range, charge and cool-down, damage by race R1 and R2,
// bullet speed and its inverse; the blast radius is the global tweak table's).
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
extern float burstRange;
extern float burstChargeTime;
extern float burstCoolDownTime;
extern float burstDamageLo[2];
extern float burstDamageHi[2];
extern float burstSpeed;
extern float burstSpeedInverse;
// Beam guns aiming at fighters and corvettes: cosines of the aim accuracy and
// of the cone (defaults 2 and 4 degrees) and the turn rate limit (radians per
// second, default 3 degrees).
extern float IONCANNON_TARGETS_FIGHTER_ANGLE;
extern float IONCANNON_TARGETS_CORVETTE_ANGLE;
extern float IONCANNON_TARGETS_FIGHTER_TRIGGERHAPPY;
extern float IONCANNON_TARGETS_CORVETTE_TRIGGERHAPPY;
extern float IONCANNON_TARGETS_FIGHTER_MAXANGLESPEED;
extern float IONCANNON_TARGETS_CORVETTE_MAXANGLESPEED;
// Collision damage a kamikaze ship of each type deals (0 unless the script sets it).
extern float kamikazeDamage[UNIV_SHIP_TYPE_COUNT];

// Non-zero: an attacking formation whose leader has that tactics keeps its
// shape and fights as a formation.
extern int32_t holdFormationDuringBattle[TACTICS_COUNT];
// Scale of formation gaps by the order's padding mode: tight, or loose while
// the group is engaged.
enum : int32_t { TightFormation, LooseFormation };
constexpr int TACTICS_PADDING_MODES = 2;
extern float formationPadding[TACTICS_PADDING_MODES];
// Squared distance from the nearest target beyond which an attack-move gives
// way to the move.
extern float movingAttackTurnsIntoMoveCommandDistance;
// The keys of "Tactics.script".
extern const TweakEntry tacticsTweakTable[];

// A ship fleeing from an attack order (universe.retreats): the centre of the
// order's targets when the record was made, and the ship's squared distance
// from it then.
struct TacticsRetreat {
    ListNode node;
    Ship* ship;
    GroupOrder* attackOrder;
    Vector3 centre;
    float startDistSq;
};
// An escape (universe.attackMemory): until freeRetreatTime the attackers
// ignore the ship, until forgetTime they hit back when it fires at them.
struct TacticsAttackMemory {
    ListNode node;
    Ship* ship;
    float forgetTime;
    float freeRetreatTime;
    SelectionList* attackers; // owned
};

// Module start: tables to their defaults, "Tactics.script" read, both
// universe lists emptied.  Shut-down (also at the end of every game) closes a
// pending pop-up and frees the records of both lists.
void tacticsStartup();
void tacticsShutdown();

// Once per tick for every ship, from the universe's ship pass: the speed
// burst timers, strengths by the bonuses, dodges, the tactical order state
// and the formation tightness check (strike craft only).
void tacticsShipUpdate(Ship* ship);
// Once per universe tick: escapes of retreating ships, the attack memory's
// clean-up.
void tacticsRetreatCheck();
// The reaction of a ship with an order to attackers that hit it, or (passive)
// to enemies it noticed; of a ship without an order to attackers.  The
// attackers list is the caller's and may be changed; keepEscaped keeps the
// attackers the ship grants a free retreat.
void tacticsRespondGroup(Ship* ship, GroupOrder* order, SelectionList* attackers, int32_t keepEscaped,
                         int32_t passive);
void tacticsRespondShip(Ship* ship, LinkedList* orders, SelectionList* oneShipList, SelectionList* attackers,
                        int32_t keepEscaped);
// Ships under attack that get a move, hyperspace or dock order are recorded
// as retreating from the attack orders close to them.
void tacticsMoveAwayRecord(LinkedList* orders, SelectionList* ships);
// A ship leaves the game: its retreat records and attack memories go, and it
// leaves every memory's attackers.
void tacticsShipDiedRemove(Ship* ship);
// Drops the retreat records of an order that is deleted or changes type.
void tacticsOrderRetreatsRemove(GroupOrder* order);
// Takes ships that get a new order out of every memory's attackers; memories
// left without attackers go.
void tacticsAttackMemoryRemove(SelectionList* ships);
// 1 when a memory lists the ship among its attackers and its escaped ship is
// one of the attackers.
int32_t tacticsAttackMemoryHas(const Ship* ship, const SelectionList* attackers);

// Tactics_Fighter or Tactics_Corvette by the ship's class; -1 for the other
// classes, which have no tactics bonuses.
int32_t tacticsClassGet(const Ship* ship);
// The object's effective top speed: fuel, forced speed, towing, bursts, and
// the tactics bonus of strike craft.
float tacticsMaxVelocityGet(const UnivObject* object);
// 1 when the centre of the order's ships lies farther from the centre of its
// charges than "tacticsGuardReturnToGuardingDistance".
int32_t tacticsGuardsFarFromGroup(const GroupOrder* order);
// The distance from the point to the farthest ship of the list (0 when empty).
float tacticsFarthestDistance(const SelectionList* ships, const Vector3* point);
// Mean position of the list's entries (the origin when empty).
void tacticsCentreCompute(Vector3* out, const SelectionList* ships);

// Shows the tactics pop-up menu at the mouse with that tactics checked, and
// closes it after "menuPopupTime" seconds.
void tacticsMenuPopup(int32_t tactics);
