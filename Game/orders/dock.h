// Docking: stand-in until the module is built.  It holds the research link
// record that linked research ships carry, and the calls through which the
// command layer stops and starts docking and launching; the calls are only
// logged, and the dock order step reports a result that tests set.
#pragma once
#include <cstdint>

#include "core/list.h"
#include "core/vecmath.h"

struct Ship;
struct GroupOrder;

// The link record of a research ship joined into a station.
enum : uint32_t { RESEARCH_LINK_SLAVE = 0x1, RESEARCH_LINK_MASTER = 0x2, RESEARCH_LINK_GROUP_DYING = 0x4 };
struct ResearchLink {
    uint32_t linkFlags;
    Ship* master; // a master points to itself
    Vector3 relativePosition;
    Matrix3 relativeRotation;
    LinkedList slaves; // master only; each node's object is a slave ship
};

// The ship stops docking (its dock references are cleared).
void dockShipStop(Ship* ship);
// A launch of the ship begins, clears its state, ends.
void dockShipLaunchBegin(Ship* ship, Ship* host);
void dockLaunchStateClear(Ship* ship);
void dockShipLaunchEnd(Ship* ship);
// Clean-ups of a whole dock or launch order before it is deleted or changed.
void dockOrderCleanup(GroupOrder* order);
void dockLaunchOrderCleanup(GroupOrder* order);
// Puts a ship inside a host.
void dockShipPutInside(Ship* ship, Ship* host);
// One tick of a dock order; 1 when every ship has finished.  The stand-in
// reports dockOrderStepResult (0 until set).
int32_t dockOrderStep(GroupOrder* order);
extern int32_t dockOrderStepResult;
// 1 when the ship is within the host's docking range (the statics keep the
// range squared and widened by the host's collision radius).
int32_t dockInHostRange(const Ship* ship, const Ship* host);

struct SelectionList;
// Dock flags of dockShips.
enum : uint32_t { DOCK_FOR_FUEL = 0x2, DOCK_FOR_REPAIR = 0x4, DOCK_TO_DELIVER = 0x8 };
// The dock order entry point: the number of ships that received the order.
// Stand-in: logged; no ship docks.
int32_t dockShips(LinkedList* orders, SelectionList* ships, uint32_t dockFlags, Ship* host);
// Once per tick for every master of a research station: every slave takes the
// master's motion bits, runs its own physics step and is put at its place
// relative to the master.
void dockSlavesFollow(Ship* master);

// A linked research ship dies or is freed: a master's station is dissolved,
// a slave leaves its master; the ship's link record is freed.
void dockSlaveDied(Ship* ship);
