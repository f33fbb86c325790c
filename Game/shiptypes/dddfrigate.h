// Drone frigates: each carries 24 drones that it builds itself, launches as a
// guard sphere around itself when it attacks or is ordered to, and recalls.
// The frigate owns the drone slots, the launch and recall machine, the
// drones' regeneration, and what becomes of the drones when it dies, changes
// sides, is captured or jumps.  Main thread only, inside universe ticks.
#pragma once
#include <cstdint>

#include "shiptypes/drone.h"

struct Ship;
struct ShipStatics;
struct UnivObject;

constexpr int32_t DDDF_DRONE_SLOTS = 24;

struct DDDFrigateStatics {
    float attackRange;            // surface distance of the approach and the launch
    float tooCloseRange;          // the frigate stops inside it
    float internalRegenerateRate; // seconds between two new drones while the drones are inside
    float externalRegenerateRate; // the same while they are out
    float droneDeploymentRange;
};

// The frigate's drone states.
enum : int32_t {
    DDDF_DRONES_INSIDE,
    DDDF_LAUNCH_REQUESTED,
    DDDF_LAUNCHING,
    DDDF_DRONES_OUT,
    DDDF_RECALL_REQUESTED,
    DDDF_RECALLING,
    DDDF_STATES
};

struct DDDFrigateData {
    int32_t droneState;
    float lastDroneTime; // universe time the last drone was built
    Ship* drones[DDDF_DRONE_SLOTS]; // null: the slot is empty
};

void dddFrigateStaticLoad(const char* directory, const char* fileName, ShipStatics* statics);
// Every slot gets a drone, inside the frigate.
void dddFrigateCreate(Ship* frigate);
// A new drone of the frigate's race and player for the slot, inside it.
Ship* dddFrigateDroneCreate(Ship* frigate, int32_t slot);
// Launch from the inside state, recall from the out state; 1 (done) always.
int32_t dddFrigateSpecialActivate(Ship* frigate);
void dddFrigateDronesLaunchIfIn(Ship* frigate);
void dddFrigateDronesRecallIfOut(Ship* frigate);
void dddFrigateAttack(Ship* frigate, UnivObject* target, float maxDist);
int32_t dddFrigateAttackInPlace(Ship* frigate, UnivObject* target, int32_t mayRotate);
// Regeneration, then one step of the launch or recall machine.
void dddFrigateFrameUpdate(Ship* frigate);
void dddFrigateForgetShip(Ship* frigate, UnivObject* leaving);
// The drones in the world die with the frigate, of its cause and killer.
void dddFrigateDied(Ship* frigate);
// The drones take the frigate's new player.
void dddFrigateDronesOwnerSet(Ship* frigate, int32_t playerIndex);
// The fleet jumps: every drone back inside at once, the machine at rest.
void dddFrigateDronesStow(Ship* frigate);
// The frigate was captured: every drone blows up 2 to 5 s from now.
void dddFrigateDronesScuttle(Ship* frigate);
void dddFrigateSaveFix(Ship* copy);
int32_t dddFrigateLoadFix(Ship* frigate);
// The frigate's drone state; DDDF_DRONES_INSIDE for any other ship.
int32_t dddFrigateState(const Ship* frigate);
