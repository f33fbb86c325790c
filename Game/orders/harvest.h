// Resource collection: in part a stand-in until the module is built; its calls
// are logged and its step reports a result that tests set.  The two tests by
// which collectors pass over a resource are built.
#pragma once
#include <cstdint>

#include "core/list.h"

struct GroupOrder;
struct ResourceObject;

// One tick of a collect order; 1 when the order is finished.  The stand-in
// reports harvestOrderStepResult (0 until set).
int32_t harvestOrderStep(GroupOrder* order);
extern int32_t harvestOrderStepResult;
// A dock order that interrupted collecting becomes a collect order again.
void harvestOrderResume(GroupOrder* order);

// Fastest drift, on any axis, of a resource that collectors still chase; the
// second limit holds in campaign mission 6.
extern float MAX_RESOURCE_VELOCITY_TO_CHASE;
extern float MAX_RESOURCE_VELOCITY_TO_CHASE_LEVEL6;

// 1 when the resource drifts faster than the limit on any axis.
int32_t harvestTargetTooFast(const ResourceObject* resource);
// 1 when other collect orders (not ownOrder) already harvest the resource
// with as many collectors as its statics allow (any one when they allow 0).
int32_t harvestTargetTaken(const LinkedList* orders, const GroupOrder* ownOrder, const ResourceObject* resource);

// Weapon damage to an asteroid (apply: take the units off); 1 when the
// asteroid is used up and must die.  Stand-in: no units are taken, so it
// reports used up only an asteroid without units or health left.
int32_t harvestAsteroidDamage(ResourceObject* asteroid, float damage, int32_t apply);
// Weapon damage to a nebula chunk or, through an ion cannon, a dust cloud.
// Stand-in: logged.
void harvestNebulaDamage(ResourceObject* resource, float damage, int32_t apply);
struct Ship;
// The collector's harvest beam stops.
void harvestBeamStop(Ship* collector);
// The fragments of a dying asteroid.
void harvestAsteroidBreak(ResourceObject* asteroid);
// Rescales a dust cloud after it lost units.
void harvestDustCloudShrink(ResourceObject* cloud);
