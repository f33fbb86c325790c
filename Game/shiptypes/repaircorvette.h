// Repair corvettes: they attack by circling like the other corvettes and,
// given targets, service them through the shared repair step.  Main thread
// only, inside universe ticks.
#pragma once
#include <cstdint>

#include "shiptypes/attack.h"

struct Ship;
struct ShipStatics;
struct SelectionList;
struct UnivObject;

// The type's tunables: the circling keys first, then the service keys (the
// docking distances are read and kept for the docking steps of the type).
struct RepairCorvetteStatics {
    AttackCircleStatics circle;
    float repairApproachDistance;
    float approachAndWaitDistance;
    float rotationStopDistance;
    float stopRotMultiplier;
    float sloppyRotThreshold;
    float dockWithRotationSpeed;
    float targetStartDockDistance;
    float startdockTolerance;
    float finaldockDistance;
    float CapitalDistanceRepairStart;
    float capitalShipHealthPerSecond;
    float AngleDotProdThreshold;
};

// The per-ship record.
struct RepairCorvetteData {
    AttackCircleState circle;
    int32_t repairDockState;
    Ship* repairTarget;
    float repairDockTimer;
};

void repairCorvetteStaticLoad(const char* directory, const char* fileName, ShipStatics* statics);
void repairCorvetteCreate(Ship* ship);
void repairCorvetteAttack(Ship* ship, UnivObject* target, float maxDist);
int32_t repairCorvetteAttackInPlace(Ship* ship, UnivObject* target, int32_t mayRotate);
int32_t repairCorvetteSpecialTargets(Ship* ship, SelectionList* targets);
// The special order ended: the dock state, the target and its hold, the beam
// and the timer are cleared.
void repairCorvetteStop(Ship* ship);
void repairCorvetteForgetShip(Ship* ship, UnivObject* leaving);
void repairCorvetteDied(Ship* ship);
// The repair target travels as a saved-game object index and back.
void repairCorvetteSaveFix(Ship* copy);
int32_t repairCorvetteLoadFix(Ship* ship);
// The dock state of a repair corvette; 0 for any other ship.
int32_t repairCorvetteDockState(const Ship* ship);
