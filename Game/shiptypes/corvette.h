// Corvettes (LightCorvette, HeavyCorvette, MultiGunCorvette): they attack by
// circling their target.  The heavy corvette's special, given targets,
// charges, aims at their centre and fires one burst of explosive shots
// there, then cools down.  Main thread only, inside universe ticks.
#pragma once
#include <cstdint>

#include "core/vecmath.h"
#include "shiptypes/attack.h"

struct Ship;
struct ShipStatics;
struct SelectionList;
struct UnivObject;

// The light and multi-gun corvettes' per-ship record.
struct LightCorvetteData {
    AttackCircleState circle;
};
using MultiGunCorvetteData = LightCorvetteData;

// Burst states of a heavy corvette.
enum : int32_t { BURST_IDLE, BURST_CHARGING, BURST_FIRING };

// The heavy corvette's per-ship record.
struct HeavyCorvetteData {
    AttackCircleState circle;
    int32_t burstState;
    int32_t burstCooling;      // 1 after a burst until the cool-down ends
    Vector3 burstPoint;        // where the burst is aimed
    float chargeElapsed;       // seconds charged so far
    float burstCoolDownLeft;   // seconds of cool-down left
    float burstFlightTime;     // flight time of the burst's shots
    int32_t burstSpare;        // always 0
};

// Each reads the type's circling keys into the record of its race group
// (R1, the others).
void lightCorvetteStaticLoad(const char* directory, const char* fileName, ShipStatics* statics);
void heavyCorvetteStaticLoad(const char* directory, const char* fileName, ShipStatics* statics);
void multiGunCorvetteStaticLoad(const char* directory, const char* fileName, ShipStatics* statics);
// The type's circling tunables; null for a ship of another type.
const AttackCircleStatics* corvetteCircleStaticsOf(const Ship* ship);
void lightCorvetteCreate(Ship* ship);
void multiGunCorvetteCreate(Ship* ship);
void heavyCorvetteCreate(Ship* ship);
// The circling attack.
void lightCorvetteAttack(Ship* ship, UnivObject* target, float maxDist);
void heavyCorvetteAttack(Ship* ship, UnivObject* target, float maxDist);
void multiGunCorvetteAttack(Ship* ship, UnivObject* target, float maxDist);
// The shared attack in place.
int32_t lightCorvetteAttackInPlace(Ship* ship, UnivObject* target, int32_t mayRotate);
int32_t heavyCorvetteAttackInPlace(Ship* ship, UnivObject* target, int32_t mayRotate);
int32_t multiGunCorvetteAttackInPlace(Ship* ship, UnivObject* target, int32_t mayRotate);
// One tick of the burst against the targets' mean centre; never done (0)
// except for an empty list (1).  An unknown burst state is fatal.
int32_t heavyCorvetteSpecialTargets(Ship* ship, SelectionList* targets);
// The cool-down; the charge restarts from 0 once it has run out.
void heavyCorvetteFrameUpdate(Ship* ship);
// The saved copy's spare word is written as 0.
void heavyCorvetteSaveFix(Ship* copy);
// The burst stops (idle); the order layer calls it when a special order ends.
void heavyCorvetteBurstReset(Ship* ship);
