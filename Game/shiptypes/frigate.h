// Frigates (StandardFrigate, IonCannonFrigate, AdvanceSupportFrigate) and
// the gun capital ships (HeavyCruiser, StandardDestroyer): they fly and fire
// with ranges of their own; the support frigate also services friendly ships
// through the shared repair step.  Main thread only, inside
// universe ticks.
#pragma once
#include <cstdint>

struct Ship;
struct ShipStatics;
struct SelectionList;
struct UnivObject;

// The attack ranges by tactics, worked out from the guns' ranges.
struct FrigateStatics {
    float attackRange[3];   // fire inside this distance from the target's surface
    float approachRange[3]; // hold inside this one
};

struct SupportFrigateStatics {
    FrigateStatics frigate;
    float repairApproachDistance;
};

// Standard: the whole bullet range and 0.9 x the least one.
void standardFrigateStaticLoad(const char* directory, const char* fileName, ShipStatics* statics);
// Ion cannon: 0.725 x the bullet range and 0.5 x the least one.
void ionCannonFrigateStaticLoad(const char* directory, const char* fileName, ShipStatics* statics);
// Heavy cruiser and destroyer: as the standard frigate.
void heavyCruiserStaticLoad(const char* directory, const char* fileName, ShipStatics* statics);
void standardDestroyerStaticLoad(const char* directory, const char* fileName, ShipStatics* statics);
// As the standard frigate, with "repairApproachDistance" read.
void advanceSupportFrigateStaticLoad(const char* directory, const char* fileName, ShipStatics* statics);
void standardFrigateAttack(Ship* ship, UnivObject* target, float maxDist);
void ionCannonFrigateAttack(Ship* ship, UnivObject* target, float maxDist);
void advanceSupportFrigateAttack(Ship* ship, UnivObject* target, float maxDist);
void heavyCruiserAttack(Ship* ship, UnivObject* target, float maxDist);
void standardDestroyerAttack(Ship* ship, UnivObject* target, float maxDist);
int32_t heavyCruiserAttackInPlace(Ship* ship, UnivObject* target, int32_t mayRotate);
int32_t standardDestroyerAttackInPlace(Ship* ship, UnivObject* target, int32_t mayRotate);
int32_t standardFrigateAttackInPlace(Ship* ship, UnivObject* target, int32_t mayRotate);
int32_t ionCannonFrigateAttackInPlace(Ship* ship, UnivObject* target, int32_t mayRotate);
int32_t advanceSupportFrigateAttackInPlace(Ship* ship, UnivObject* target, int32_t mayRotate);
int32_t advanceSupportFrigateSpecialTargets(Ship* ship, SelectionList* targets);
