// Resource collection: every collector gets a collect order of its own
// (ORDER_COLLECT), flies to a resource, harvests it with a beam until its hold
// is full, turns its order into a dock order to unload at the nearest host
// that takes resources and back into a collect order afterwards, until no
// resource is left.  This module also shrinks and fades harvested resources,
// takes units off asteroids and nebula chunks hit by weapons, breaks dying
// asteroids into fragments, and is the collector's attack on a resource.
// Main thread only, inside universe ticks.
#pragma once
#include <cstdint>

#include "core/list.h"
#include "core/tweak.h"

struct GroupOrder;
struct ResourceObject;
struct SelectionList;
struct Ship;
struct UnivObject;

// Tunables of "Resource.script" (ASTEROID_HARVEST_RANGE lives with the ship
// statics, which read it as a collector's gun range).
extern float COLLECTRESOURCE_DIST;
extern float MAX_RESOURCE_VELOCITY_TO_CHASE;
extern float MAX_RESOURCE_VELOCITY_TO_CHASE_LEVEL6;
extern float ASTEROID_MAXHARVEST_RANGE;
extern uint32_t CIRCLE_HARVEST_ASTEROIDS_BIGGEREQUAL_THAN;
extern float CIRCLE_RIGHT_VELOCITY;
extern float CIRCLE_RIGHT_THRUST;
extern float ASTEROID_RU_DAMAGE_RATIO[5];
extern float DUSTCLOUD_RU_DAMAGE_RATIO;
extern float ASTEROIDBREAK_LO_VELOCITY;
extern float ASTEROIDBREAK_HI_VELOCITY;
extern float ASTEROIDBREAK_LO_ROTATE;
extern float ASTEROIDBREAK_HI_ROTATE;
extern float ASTEROIDBREAK_RADIUS_SCALE;
extern uint32_t ASTEROID_ROTATE_PROB;
extern float COLLECTRESOURCE_ZONE;
extern uint32_t CHECK_HARV_OUTOFWORLD_RESOURCE_RATE;
// The keys of "Resource.script", with those the deaths read.
extern const TweakEntry harvestTweakTable[];

// Harvest procedures by number (Ship::harvestProc).
enum : int8_t { HARVEST_PROC_NONE = -1, HARVEST_PROC_APPROACH = 0, HARVEST_PROC_CIRCLE = 1 };
// Ticks during which an unreachable resource is not chosen (60 s).
constexpr uint16_t HARVEST_UNREACHABLE_HOLD = 960;
// Second flag word bits of a collector that harvested a resource out.
enum : uint32_t { SHIP2_HarvestedOut = 0x4000, SHIP2_HarvestSearching = 0x8000 };

// The collect entry point: one order per collector, aimed at the resource
// (null: the nearest anywhere).
void harvestShips(LinkedList* orders, SelectionList* ships, ResourceObject* resource);
// One tick of a collect order; 1 when the order is finished.
int32_t harvestOrderStep(GroupOrder* order);
// A dock order that interrupted collecting becomes a collect order again.
void harvestOrderResume(GroupOrder* order);
ResourceObject* harvestTargetFind(Ship* collector, GroupOrder* order);
// 1 when the resource drifts faster than the limit on any axis.
int32_t harvestTargetTooFast(const ResourceObject* resource);
// 1 when other collect orders (not ownOrder) already harvest the resource
// with as many collectors as its statics allow (any one when they allow 0).
int32_t harvestTargetTaken(const LinkedList* orders, const GroupOrder* ownOrder, const ResourceObject* resource);
// Resets the collector's move state and gives it the circling procedure.
void harvestShipBegin(Ship* collector);
// One harvest: 1 when the collector still had room, 0 when it was full or is
// no collector.  Units beyond a full hold stay in the resource.
int32_t harvestTakeUnits(Ship* collector, ResourceObject* resource);

// The beam from the collector's nozzle to the resource (cosmetic: an effect
// and its sound, nothing the simulation reads).
void harvestBeamStart(Ship* collector, ResourceObject* resource);
void harvestBeamUpdate(Ship* collector, ResourceObject* resource);
void harvestBeamStop(Ship* collector);
void harvestOrderBeamStop(GroupOrder* order);
// Stops the beam when there is one (the ship's attack or collect state ends).
void harvestShipStop(Ship* collector);

// Rescaling or fading after a resource lost units.
void harvestAsteroidShrink(ResourceObject* asteroid);
void harvestDustCloudShrink(ResourceObject* cloud);
void harvestGasCloudShrink(ResourceObject* cloud);
void harvestNebulaFade(ResourceObject* chunk);

// Weapon damage to an asteroid (apply: take the units off); 1 when the
// asteroid is used up and must die.
int32_t harvestAsteroidDamage(ResourceObject* asteroid, float damage, int32_t apply);
// Weapon damage to a nebula chunk or, through an ion cannon, a dust cloud.
void harvestNebulaDamage(ResourceObject* resource, float damage, int32_t apply);
// The fragments of a dying asteroid.
void harvestAsteroidBreak(ResourceObject* asteroid);
// The collector's attack on a resource (its type's attack operation).
void harvestAttackResource(Ship* collector, UnivObject* target, float maxRange);
// The procedure number around a saved game: any unknown number loads as none.
int32_t harvestProcSave(const Ship* collector);
void harvestProcLoad(Ship* collector, int32_t number);
