// Guns: a ship's gun records, one per gun of its statics' gun set.  The gun
// behaviour itself (aiming, firing) is not built yet; its start-up and
// shutdown are only logged.
#pragma once
#include <cstdint>

#include "core/vecmath.h"

struct GunStatics;
struct UnivObject;
struct Ship;

struct Gun {
    GunStatics* gunstatic;
    UnivObject* target;      // null: none
    int32_t burstState;      // 0: no burst
    float burstStartTime;
    int32_t numMissiles;     // missile and mine launchers
    int32_t state;           // -1 at creation
    Vector3 gunheading;      // aim direction
    Matrix3 curGunOrientation;
    Matrix3 curGunOrientationNonConcat;
};

struct ShipGunSet {
    int32_t numGuns;
    Gun* guns; // numGuns records, in the same block
};

void gunModuleInit();
void gunModuleClose();

// Turns the gun toward the target (led by its motion); 1 when it points at
// it.  Stand-in: logs the call and reports 0, leaving the gun as it is.
int32_t gunTurnTowardTarget(Ship* ship, Gun* gun, UnivObject* target);
