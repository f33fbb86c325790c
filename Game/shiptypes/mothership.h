// Motherships: they fire from where they are and never fly an attack.  The
// module owns the hangar door: where a ship of each race and type sits while
// it passes the door (the dock procedures ask it), the ship moving through
// the door, and the release of a stale reservation of the "Big" dock point.
// Like the carrier it keeps a received-prize list and a retrofit queue.
// Main thread only, inside universe ticks.
#pragma once
#include <cstdint>

#include "core/tweak.h"
#include "core/vecmath.h"
#include "shiptypes/carrier.h"

struct Ship;
struct ShipStatics;
struct UnivObject;

struct MothershipStatics {
    // By [race][ship type]: vectors the offset from the door frame (zero
    // until set), first the door axis that becomes the ship's heading, second
    // the one that becomes its up (-1: columns 0 and 1).
    TweakRaceShipTypeBlock specialDoor;
    float specialDoorInterpolationPerSecond;
};

struct MothershipData {
    int32_t hostSpare; // always 0
    Ship* doorUser;    // the ship being moved through the door, or null
    HostPrizes host;
    uint8_t doorBusyTicks[3]; // 24-bit tick count, low byte first
};

// Ticks a "Big" dock point may stay reserved with no prize coming in.
constexpr uint32_t MOTHERSHIP_DOOR_BUSY_TICKS = 960;

// Column code & 3 of the frame (3 means column 2 as well), negated when code
// has bit 2.
Vector3 mothershipAxisOfFrame(const Matrix3* frame, int32_t code);

void mothershipStaticLoad(const char* directory, const char* fileName, ShipStatics* statics);
void mothershipCreate(Ship* ship);
void mothershipAttack(Ship* ship, UnivObject* target, float maxDist);
int32_t mothershipAttackInPlace(Ship* ship, UnivObject* target, int32_t mayRotate);
void mothershipFrameUpdate(Ship* ship);
void mothershipForgetShip(Ship* ship, UnivObject* leaving);
void mothershipDied(Ship* ship);
void mothershipSaveFix(Ship* copy);
int32_t mothershipLoadFix(Ship* ship);

// Where the object passes the host's hangar door: the point, the door frame
// (its three columns), and the heading, up and right the object takes there.
// Without a "Hangardoor" node: the host's position and its own axes.
void mothershipDockPointCompute(const Ship* host, const UnivObject* object, Vector3* point, Vector3 frame[3],
                                Vector3* heading, Vector3* up, Vector3* right);
void mothershipDoorUserSet(Ship* host, Ship* ship);
void mothershipDoorUserClear(Ship* host);
// The ship using the door, or null.
Ship* mothershipDoorUser(const Ship* host);
// Each tick of the host's animation: the door user takes the door pose and
// closes on the door point by 30 % a tick in each axis, locked there once
// within 1 of it.  Returns the door user.
Ship* mothershipDoorUpdate(Ship* host);
// The fleet jumps: no door user, and the door animation back to closed.
void mothershipDoorReset(Ship* host);
// 1 when no ship has a dock or launch order with the host and this dock
// point reserved.
int32_t mothershipDoorPointFree(const Ship* host, int32_t dockPoint);
uint32_t doorBusyTicksGet(const MothershipData* data);
void doorBusyTicksSet(MothershipData* data, uint32_t ticks);

// The list and queue of a mothership; null for any other ship.
HostPrizes* mothershipPrizesOf(Ship* host);
