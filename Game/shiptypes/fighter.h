// Strike craft: the fighter types (AttackBomber, HeavyInterceptor,
// LightInterceptor, TargetDrone, P1Fighter) attack in passes: approach,
// fire, break off to a computed point, turn back with a flight manoeuvre and
// come back; bombers against big ships may orbit and bomb instead, and
// interceptors against capital ships may whip-strafe.  Their guns fire one
// shot at a time, in turn.  Also the kamikaze run the order layer gives any
// ship marked for it.  Random numbers come from stream 10 where the steps
// below name one.  Main thread only, inside universe ticks.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/vecmath.h"
#include "orders/flightman.h"

struct Ship;
struct ShipStatics;
struct UnivObject;

// Tables by tactics (Evasive, Neutral, Aggressive) and target class (0-8,
// or 9 "Default", which targets that are not ships use too).
constexpr int32_t FIGHTER_TACTICS = 3;
constexpr int32_t FIGHTER_CLASSES = FLIGHTMAN_PROB_COLUMNS;
constexpr int32_t FIGHTER_DEFAULT_CLASS = FLIGHTMAN_DEFAULT_COLUMN;
using FighterTable = float[FIGHTER_TACTICS][FIGHTER_CLASSES];

// The tunables of a fighter type for one race group, read from its statics
// file ("<tactics> <class or Default> <value>" lines for the tables).  The
// first field is read by the firepower estimate of the guns.
struct FighterStatics {
    float gunsFireTime;              // least seconds between two shots
    FighterTable maxFlyAwayDist;     // farthest break leg from the target's centre
    FighterTable maxFlyAwayDistSquared;
    FighterTable breakRange;         // surface distance at which the pass breaks off
    FighterTable flyPastDist;        // break leg after a whip strafe; 0: the column takes "Default"
    FighterTable triggerHappy;       // cosine: a fixed gun fires within this angle of the aim
    FighterTable faceTargetAccuracy; // cosine: turning accuracy during a pass
    FighterTable maxAttackTime;      // longest whip strafe, seconds
    FlightmanProbTable manoeuvreProbs;
};

// A fighter's per-ship record.
struct FighterData {
    float lastFireTime;    // universe time of the last shot
    float attackStartTime; // when the current pass or whip strafe began
    Vector3 breakPoint;    // where the break-off leg goes
    uint16_t aipChosen;    // 1 once an attack-in-progress manoeuvre was tried this pass
    uint16_t gunIndex;     // next gun to fire
};

// The attack bomber's record: the fighter's and the bombing run's.
struct AttackBomberData {
    FighterData fighter;
    Vector3 orbitOffset; // from the target to the orbit point
    Vector3 orbitBase;
    float orbitAngle; // -1 until the orbit begins
    int32_t bombDelay; // ticks
};

// Attack states of a fighter (Ship::attackPhase).
enum : uint8_t {
    FIGHTER_START = 0,
    FIGHTER_APPROACH = 1,
    FIGHTER_PASS = 2,
    FIGHTER_BREAK = 3,
    FIGHTER_TURN = 4,
    FIGHTER_RETURN = 5,
    FIGHTER_WHIP_STRAFE = 10,
    FIGHTER_WHIP_OUT = 11,
    FIGHTER_HALF_ROLL_UP = 12,
    FIGHTER_BOMB_ORBIT = 13,
    FIGHTER_BOMB_PASS = 14,
};

// Bits of the attack flight flags (Ship::flightmanFlags).
constexpr int32_t FIGHTER_FLAG_TURNAROUND = 0x1;  // a turnaround manoeuvre was picked
constexpr int32_t FIGHTER_FLAG_BARREL_ROLL = 0x4; // a barrel roll was picked in a pass

// Reads the type's keys into the record of its type and race group: the
// squared fly-away distances, then every class whose flyPastDist is 0 takes
// all of the "Default" column.  A target drone's bullet ranges become 2500.
void fighterStaticLoad(const char* directory, const char* fileName, ShipStatics* statics);
// The record of a fighter type's statics; null for a type without one.
const FighterStatics* fighterStaticsOf(const Ship* ship);
// Clears the next gun.
void fighterCreate(Ship* ship);
// One tick of the attack pass (by Ship::attackPhase).
void fighterAttack(Ship* ship, UnivObject* target, float maxDist);
// The next gun fires one bullet at the target; nothing for a ship without guns.
void fighterFire(Ship* ship, UnivObject* target);
// Aims (turning when mayRotate and the statics allow) and fires inside the
// bullet range; nonzero when it fired.
int32_t fighterAttackInPlace(Ship* ship, UnivObject* target, int32_t mayRotate);
// A light interceptor's speed burst; always done (1).
int32_t fighterSpecialActivate(Ship* ship);
// Whether the next gun may fire now at the target along the unit aim u (a
// fixed gun within threshold of the heading); picks the next ready gun.
int32_t fighterMayFire(Ship* ship, UnivObject* target, const Vector3* u, float threshold);
// The probability record for the ship's tactics and the target's class (the
// "Default" column for a target that is no ship); null for a type without one.
const FlightmanProbs* fighterFlightmanProbsGet(const Ship* ship, const UnivObject* target);
// The bombing run's orbit: 700 out from the target towards the ship, 1000
// below a target at or above the plane (above otherwise).
void fighterBombingRunInit(const Vector3* shipPosition, const Vector3* targetPosition, AttackBomberData* data);
// Begins a whip strafe against the target when it lies flat enough.
void fighterWhipStrafeBegin(Ship* ship, FighterData* data, UnivObject* target);
// True when the target's surface is at least the break range away.
int32_t fighterBeyondBreakRange(const Ship* ship, const UnivObject* target);
// The kamikaze run (Ship::kamikazeState): fly out first when closer than 500,
// turn, then dive into the target firing, burning at kamikaze speed within 1500.
void kamikazeAttack(Ship* ship, UnivObject* target);

// For the cloaked fighter and the defenders: the ship's tactics (Neutral
// when out of range) and the target's class column.
int32_t fighterTacticsOf(const Ship* ship);
int32_t fighterTargetClass(const UnivObject* target);
// Parsers of the table lines: "<tactics> <class or Default> <value>", a
// real or the cosine of degrees; a line naming no known tactics or class,
// or a destination that is no table, is ignored.
void fighterTacticsClassReal(const char* directory, char* value, void* destination, size_t size);
void fighterTacticsClassCosDeg(const char* directory, char* value, void* destination, size_t size);
