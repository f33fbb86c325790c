// The plain attackers of the other races and the floating city: each only
// picks a shared attack manoeuvre with ranges of its own.  The big ships
// (P1IonArrayFrigate, P1Mothership, P2FuelPod, P2Mothership, FloatingCity and
// the three P3 ships) fly and fire; the small ones (P1StandardCorvette,
// P2AdvanceSwarmer, P2Swarmer) circle their target.  Every one of them
// attacks in place with the shared rule and fires every gun.  Main thread
// only, inside universe ticks.
#pragma once
#include <cstdint>

#include "shiptypes/attack.h"

struct Ship;
struct ShipStatics;
struct UnivObject;

// The attack ranges by tactics, worked out from the guns' ranges when the
// statics load; no keys are read.
struct RaceShipRanges {
    float attackRange[3];   // fire inside this distance from the target's surface
    float approachRange[3]; // hold inside this one
};

// The circling ships' per-ship record.
struct RaceCircleData {
    AttackCircleState circle;
};

// Fly-and-fire ships: the whole bullet range and 0.9 x the least one; one
// record per type.  P2Mothership holds farther off against a mothership (by
// its own collision sphere's size).
void p1IonArrayFrigateStaticLoad(const char* directory, const char* fileName, ShipStatics* statics);
void p1MothershipStaticLoad(const char* directory, const char* fileName, ShipStatics* statics);
void p2FuelPodStaticLoad(const char* directory, const char* fileName, ShipStatics* statics);
void p2MothershipStaticLoad(const char* directory, const char* fileName, ShipStatics* statics);
void floatingCityStaticLoad(const char* directory, const char* fileName, ShipStatics* statics);
// The three P3 ships: 0.9 x the bullet range and 0.8 x the least one, a
// record for each type.
void p3ShipStaticLoad(const char* directory, const char* fileName, ShipStatics* statics);
// The range record of a fly-and-fire ship of this module; null for others.
const RaceShipRanges* raceShipRangesOf(const Ship* ship);
void p1IonArrayFrigateAttack(Ship* ship, UnivObject* target, float maxDist);
void p1MothershipAttack(Ship* ship, UnivObject* target, float maxDist);
void p2FuelPodAttack(Ship* ship, UnivObject* target, float maxDist);
void p2MothershipAttack(Ship* ship, UnivObject* target, float maxDist);
void floatingCityAttack(Ship* ship, UnivObject* target, float maxDist);
void p3ShipAttack(Ship* ship, UnivObject* target, float maxDist);

// Circling ships: the circling keys of the ".shp" file, one record for
// P1StandardCorvette, one per race group (R1, the others) for the swarmers.
void p1StandardCorvetteStaticLoad(const char* directory, const char* fileName, ShipStatics* statics);
void p2AdvanceSwarmerStaticLoad(const char* directory, const char* fileName, ShipStatics* statics);
void p2SwarmerStaticLoad(const char* directory, const char* fileName, ShipStatics* statics);
// The circling state is cleared.
void p1StandardCorvetteCreate(Ship* ship);
void p2AdvanceSwarmerCreate(Ship* ship);
void p2SwarmerCreate(Ship* ship);
void p1StandardCorvetteAttack(Ship* ship, UnivObject* target, float maxDist);
void p2AdvanceSwarmerAttack(Ship* ship, UnivObject* target, float maxDist);
void p2SwarmerAttack(Ship* ship, UnivObject* target, float maxDist);

// The shared attack in place.
int32_t p1IonArrayFrigateAttackInPlace(Ship* ship, UnivObject* target, int32_t mayRotate);
int32_t p1MothershipAttackInPlace(Ship* ship, UnivObject* target, int32_t mayRotate);
int32_t p2FuelPodAttackInPlace(Ship* ship, UnivObject* target, int32_t mayRotate);
int32_t p2MothershipAttackInPlace(Ship* ship, UnivObject* target, int32_t mayRotate);
int32_t floatingCityAttackInPlace(Ship* ship, UnivObject* target, int32_t mayRotate);
int32_t p3ShipAttackInPlace(Ship* ship, UnivObject* target, int32_t mayRotate);
int32_t p1StandardCorvetteAttackInPlace(Ship* ship, UnivObject* target, int32_t mayRotate);
int32_t p2AdvanceSwarmerAttackInPlace(Ship* ship, UnivObject* target, int32_t mayRotate);
int32_t p2SwarmerAttackInPlace(Ship* ship, UnivObject* target, int32_t mayRotate);
