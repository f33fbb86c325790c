// Repair and resource support: the step that every servicing type (repair
// corvette, support frigate, carrier, resource collector and controller)
// runs for its special order with a target list.  Strike craft, and every
// target of a servicer without a repair beam, are refuelled and sent to dock
// with the servicer one by one; other friendly ships are healed with the
// repair beam, one after another, for as long as the order lasts.  Main
// thread only, inside universe ticks.
#pragma once
#include <cstdint>

#include "core/vecmath.h"

struct Effect;
struct SelectionList;
struct Ship;

// Fuel a strike craft is given when it is sent to dock for service.
constexpr float REPAIR_DOCK_FUEL = 300.0f;

// One tick of service with the given approach distance (from the first
// target's surface) for the dock service; 1 when the list has run empty.
// The list is filtered in place first: objects that are not ships, ships
// already docking with a partner and ships of other players leave it, and
// so do ships a servicer without a beam cannot take in.
int32_t repairTargetsStep(Ship* ship, SelectionList* targets, float approachDistance);
// Starts the repair beam from the servicer's nozzle along the unit aim vector
// over the distance to the target; the beam stays null when its effect is
// missing or started too often.
void repairBeamStart(Ship* ship, Ship* target, const Vector3* aim, float distance);
// Moves the running beam to the servicer's nozzle, along the aim, and sets
// its length (at least 200; 800 against a mothership).
void repairBeamUpdate(Effect* beam, Ship* ship, const Vector3* aim, float distance, Ship* target);
// Ends a running beam (one that ends by itself plays out); the servicer's
// beam becomes null.  Nothing without a beam.
void repairBeamStop(Ship* ship);
// 1 when every target of the list has its full health.
int32_t repairTargetsAllHealed(Ship* ship, const SelectionList* targets);
