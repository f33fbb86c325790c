// Dock procedures: how each host type docks and launches ships, one tick at
// a time.  Support ships let ships fly into a cone, latch on, get serviced and
// back out; carriers and motherships take ships inside through their bays and
// launch them again; the first-race mothership takes big retired ships through
// its door; a drone frigate swallows and ejects its drones; every other ship
// is simply approached.  dockStaticInit binds a type's procedures to its
// statics and resolves the named dock points the procedures use.  Procedures
// keep their state in the ship's dockState (launchState) and their numbers in
// the self-sized dockData block.  Main thread only, inside universe ticks.
#pragma once
#include <cstdint>

#include "core/vecmath.h"

struct Ship;
struct GroupOrder;
struct ShipStatics;
struct DockStaticPoint;

// States the docking module reads: a latched ship of the support frigate, and
// the carrier and mothership procedure's service inside and latch.
constexpr uint8_t DOCK_LATCH_HELD = 6;
constexpr uint8_t DOCK_BIG_SERVICED_INSIDE = 5;
constexpr uint8_t DOCK_BIG_LATCH_HELD = 12;

// The blocks of dockData (all fields 32-bit; size is the block's byte count).
struct DockLatchBlock {
    int32_t size;
    float coneFlyDistance;
    int32_t kind;
    float latchDistSq;
    float latchMinTime;
    float releaseTime;
};
struct DockFuelPodBlock {
    int32_t size;
    float coneFlyDistance;
    float latchMinTime;
    float releaseTime;
};
struct DockJunkYardBlock {
    int32_t size;
    float coneFlyDistance;
    float latchDist;
    float latchMinTime;
    float releaseTime;
};
struct DockBigHostBlock {
    int32_t size;
    float coneFlyDistance;
    float readyTime;
    float freePointTime;
    int32_t entrySet;
    int32_t latchSet;
    float latchMinTime;
    float serviceMinTime;
};
struct DockDroneBlock {
    int32_t size;
    float coneFlyDistance;
};

// Binds the type's dock and launch procedures (the defaults first) and
// resolves the point names of its host kind; a missing name is fatal.
void dockStaticInit(ShipStatics* statics, int32_t shipType, int32_t race);
// Runs the host statics' dock procedure (the default one when none is bound).
int32_t dockProcedureRun(GroupOrder* order, Ship* ship, Ship* host);

// Dock procedures (order, ship, host) and launch procedures (ship, host).
int32_t dockProcSupportFrigate(GroupOrder* order, Ship* ship, Ship* host);
int32_t dockProcRepairCorvette(GroupOrder* order, Ship* ship, Ship* host);
int32_t dockProcResourceCollector(GroupOrder* order, Ship* ship, Ship* host);
int32_t dockProcResourceController(GroupOrder* order, Ship* ship, Ship* host);
int32_t dockProcFuelPod(GroupOrder* order, Ship* ship, Ship* host);
int32_t dockProcJunkYardHQ(GroupOrder* order, Ship* ship, Ship* host);
int32_t dockBigHostDockStep(GroupOrder* order, Ship* ship, Ship* host);
int32_t dockBigHostLaunchStep(Ship* ship, Ship* host);
int32_t dockProcDefault(GroupOrder* order, Ship* ship, Ship* host);
int32_t dockProcDefaultLaunch(Ship* ship, Ship* host);
// A drone frigate's drones; 1 when done.
int32_t dockDroneDockStep(Ship* drone, Ship* frigate);
int32_t dockDroneLaunchStep(Ship* drone, Ship* frigate);

// The launch points of a host for a ship (its statics' point indices, ending
// with -1; an empty list when the host kind has none).
const int8_t* dockPointSetGet(const ShipStatics* ship, const ShipStatics* host);
// Entry and latch sets of the carriers and motherships by number.
const int8_t* dockEntrySetGet(int32_t set);
const int8_t* dockLatchSetGet(int32_t set);
// Whether the ship counts as too big for the host's small bays.
int32_t dockShipUsesBigEntry(const Ship* ship, const Ship* host);
// The nearest free point of the list: its index, its world position, the
// vector from the ship to it and its squared distance; -1 when none is free.
int32_t dockFreePointFind(const int8_t* list, const Ship* ship, const Ship* host, Vector3* position, Vector3* delta,
                          float* distanceSquared);
// A random free point of the list (random stream 10 when there are several);
// -1 when none is free.
int32_t dockLaunchPointChoose(const int8_t* list, const Ship* host, Ship* ship);

// A point's world position (with the ship's offset override) and direction.
void dockPointWorldPosition(Vector3* out, const Ship* host, const Ship* ship, const DockStaticPoint* point);
void dockPointWorldDirection(Vector3* out, const Ship* host, const DockStaticPoint* point);
// 1 when the ship is inside the point's cone.
int32_t dockShipInCone(const Ship* ship, const Ship* host, const DockStaticPoint* point);

// Flight steps at the ship's dockPoint; 1 when complete.
int32_t dockFlyToConeOrigin(Ship* ship, Ship* host, float distance);
int32_t dockFlyToPoint(Ship* ship, Ship* host, float latchDistSq);
int32_t dockLatchToPoint(Ship* ship, Ship* host);
int32_t dockBackOut(Ship* ship, Ship* host);
int32_t dockBackOutWithinRange(Ship* ship, Ship* host, float rangeSq);
int32_t dockFlyIntoPoint(Ship* ship, Ship* host, float tolerance, float speed, int32_t turnToTarget,
                         int32_t turnToHostHeading);
int32_t dockLineUpAtPoint(Ship* ship, Ship* host, float accuracy, float distance, int32_t raceOfHost);
int32_t dockLaunchFlyOut(Ship* ship, Ship* host, int32_t headingCode, int32_t upCode);
int32_t dockDoorApproach(Ship* ship, Ship* host);
int32_t dockDoorAlign(Ship* ship, Ship* host);
int32_t dockDoorAlignConfirm(Ship* ship, Ship* host);
int32_t dockDoorEnter(Ship* ship, Ship* host);
int32_t dockDoorLeave(Ship* ship, Ship* host);
