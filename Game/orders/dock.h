// Docking: the dock order (ORDER_DOCK).  Every ship of a dock order chooses
// a host that takes it (a carrier or mothership that takes it inside, a
// support ship that repairs and refuels it on a latch point, a host that takes
// resource units, a host that takes retired ships for a refund, or another
// research ship to build a station), flies its phases there, is serviced and
// goes on with what docking leaves it to do.  The flight at one dock point and
// everything that depends on the host's type is the host type's dock
// procedure (orders/dockproc.h), which the statics bind.  This module also
// keeps the host's dock-point bookkeeping, takes ships inside a host and puts
// them out again, and runs the launch order's begin and end.  Main thread
// only, inside universe ticks and order entry calls.
#pragma once
#include <cstdint>

#include "core/list.h"
#include "core/tweak.h"
#include "core/vecmath.h"

struct Ship;
struct GroupOrder;
struct SelectionList;
struct ShipStatics;
struct DockStaticPoint;
struct DockStaticTable;

// Why the ships of a dock order dock (the order's dockFlags).
enum : uint32_t {
    DOCK_FOR_FUEL_AND_REPAIR = 0x1,
    DOCK_FOR_FUEL = 0x2,
    DOCK_FOR_REPAIR = 0x4,
    DOCK_TO_DELIVER = 0x8,
    DOCK_PERMANENTLY = 0x10,
    DOCK_WITH_RESEARCH_PARTNER = 0x20,
    DOCK_WITH_GIVEN_HOST = 0x40,
    DOCK_STAY_DOCKED = 0x80,
    DOCK_INSTANTLY = 0x100,
    DOCK_TO_RETIRE = 0x200,
};
// The flags for which a ship without a host looks for one again every tick.
constexpr uint32_t DOCK_SERVICE_FLAGS = DOCK_FOR_FUEL_AND_REPAIR | DOCK_FOR_FUEL | DOCK_FOR_REPAIR |
                                        DOCK_TO_DELIVER | DOCK_PERMANENTLY | DOCK_TO_RETIRE;

// Results of a dock procedure: still docking; finished outside with the
// point released; the ship stays inside the host; it was taken in and
// launched again.  A launch procedure returns 0 until the ship is out.
enum : int32_t { DOCK_PROC_DOCKING = 0, DOCK_PROC_DONE = 1, DOCK_PROC_INSIDE = 3, DOCK_PROC_RELAUNCHED = 4 };
// Results of dockShipStep.
enum : int32_t {
    DOCK_STEP_DOCKING = 0,
    DOCK_STEP_FLYING_BACK = 1,
    DOCK_STEP_FINISHED = 2,
    DOCK_STEP_INSIDE = 3,
    DOCK_STEP_RELAUNCHED = 4,
    DOCK_STEP_RETIRED = 5,
};
// Phases of a docking ship (dockPhase).
enum : uint8_t { DOCK_PHASE_APPROACH, DOCK_PHASE_PROCEDURE, DOCK_PHASE_BACK, DOCK_PHASE_DONE };
// dockPointIndex of a ship whose bay was freed while it still flies in.
constexpr int8_t DOCK_POINT_FREED_EARLY = -2;

// Second flag word bits of docking ships and hosts.
enum : uint32_t {
    SHIP2_MayUseDoor = 0x800,          // the first-race mothership's door was open when its "Big" point was taken
    SHIP2_DockFlag20000000 = 0x20000000, // cleared whenever docking or a launch stops
    SHIP2_AnyoneMayDock = 0x80000,     // a host any player may dock with
};

// The link record of a research ship joined into a station.
enum : uint32_t { RESEARCH_LINK_SLAVE = 0x1, RESEARCH_LINK_MASTER = 0x2, RESEARCH_LINK_GROUP_DYING = 0x4 };
struct ResearchLink {
    uint32_t linkFlags;
    Ship* master; // a master points to itself
    Vector3 relativePosition;
    Matrix3 relativeRotation;
    LinkedList slaves; // master only; each node's object is a slave ship
    ListNode slaveNode; // slave only: its node in the master's slaves
};

// Tunables of "Dock.script".  Keys marked squared are squared when read from
// the file; their compiled defaults stand as they are.
extern float LATCH_TOLERANCE;
extern float CONEORIGIN_MINFLYSPEED;
extern float CONEORIGIN_TOLERANCE;
extern float DRONE_CONEORIGIN_MINFLYSPEED;
extern float DRONE_CONEORIGIN_TOLERANCE;
extern float BACKOUT_MINFLYSPEED;
extern float BACKOUT_TOLERANCE;
extern float FLYOUTCONE_MINFLYSPEED;
extern float FLYOUTCONE_TOLERANCE;
extern float CONEINSIDE_MINFLYSPEED;
extern float CONEINSIDE_TOLERANCE;
extern float BACKTODESTINATION_MINFLYSPEED;
extern float BACKTODESTINATION_TOLERANCE;
extern float BUSY_ADD_TO_DISTANCE;
extern float BUSY_ADD_TO_DISTANCE_DEPOSITRU;
extern float R1RESCONTROLLER_FIGHTERLATCHDIST; // squared
extern float R1RESCONTROLLER_CORVETTELATCHDIST; // squared
extern float R1RESCONTROLLER_RESOURCERLATCHDIST; // squared
extern float R1RESCONTROLLER_LATCHMINTIME;
extern float R2RESCONTROLLER_FIGHTERLATCHDIST; // squared
extern float R2RESCONTROLLER_CORVETTELATCHDIST; // squared
extern float R2RESCONTROLLER_RESOURCERLATCHDIST; // squared
extern float R2RESCONTROLLER_LATCHMINTIME;
extern float R1ASF_FIGHTERLATCHDIST; // squared
extern float R1ASF_CORVETTELATCHDIST; // squared
extern float R1ASF_LATCHMINTIME;
extern float R2ASF_FIGHTERLATCHDIST; // squared
extern float R2ASF_CORVETTELATCHDIST; // squared
extern float R2ASF_LATCHMINTIME;
extern float R1REPCORV_FIGHTERLATCHDIST; // squared
extern float R1REPCORV_CORVETTELATCHDIST; // squared
extern float R1REPCORV_LATCHMINTIME;
extern float R2REPCORV_FIGHTERLATCHDIST; // squared
extern float R2REPCORV_CORVETTELATCHDIST; // squared
extern float R2REPCORV_LATCHMINTIME;
extern float R1CARRIER_LATCHMINTIME;
extern float R1CARRIER_REFUELREPAIRMINTIME;
extern float R2CARRIER_LATCHMINTIME;
extern float R2CARRIER_REFUELREPAIRMINTIME;
extern float R1MOTHERSHIP_LATCHMINTIME;
extern float R1MOTHERSHIP_REFUELREPAIRMINTIME;
extern float R2MOTHERSHIP_REFUELREPAIRMINTIME;
extern float R1RESCOL_FIGHTERLATCHDIST;
extern float R1RESCOL_LATCHDIST; // squared where it is used
extern float R1RESCOL_LATCHMINTIME;
extern float R2RESCOL_FIGHTERLATCHDIST;
extern float R2RESCOL_LATCHDIST;
extern float R2RESCOL_LATCHMINTIME;
extern float JUNKYARDHQ_LATCHDIST; // used as a squared distance as it stands
extern float JUNKYARDHQ_LATCHMINTIME;
extern float JUNKYARDHQ_MUSTBENEAR_TO_DOCK;
extern float DRONE_LAUNCH_VELOCITY;
extern float CARRIERMOTHERDOCK_DELAY_FLYINSIDE;
extern float CARRIERMOTHERDOCK_DELAY_FLYINSIDE_CORVETTE;
extern float SHIP_NEED_REFUEL_PERCENT;
extern float SHIP_NEED_REPAIR_PERCENT;
extern const TweakEntry dockTweakTable[];

// Order entry and the order types.
// The dock order entry point: the number of ships that received the order
// (0 when none did, also with DOCK_WITH_GIVEN_HOST and no host).
int32_t dockShips(LinkedList* orders, SelectionList* ships, uint32_t dockFlags, Ship* host);
// A collector's collect order becomes a dock order with the given host.
void dockOrderFromCollect(GroupOrder* order, Ship* ship, Ship* host, uint8_t resumeCollect, uint32_t dockFlags);
// One tick of a dock order; 1 when every ship has finished.
int32_t dockOrderStep(GroupOrder* order);
// Clean-ups of a whole dock or launch order before it is deleted or changed.
void dockOrderCleanup(GroupOrder* order);
void dockLaunchOrderCleanup(GroupOrder* order);

// Host choice.
// 0 fighter or proximity sensor, 1 corvette, 2 resource collector, 3 other.
int32_t dockShipKindIndex(const ShipStatics* statics);
Ship* dockHostNearestFind(Ship* ship, uint32_t dockFlags);
int32_t dockHostAccepts(const Ship* ship, const Ship* host, uint32_t dockFlags);
// Drops from the list every ship the host refuses (the last entry moves into
// the freed slot).
void dockHostCheck(SelectionList* ships, const Ship* host, uint32_t dockFlags);
int32_t dockAllSameHost(const SelectionList* ships);
// Why a selection docks: 1, 2, 4 or 6.
uint32_t dockReasonGet(const SelectionList* ships);
int32_t dockShipIsNotResearch(Ship* ship);

// Per ship.
void dockShipTargetSet(Ship* ship, Ship* host, uint32_t dockFlags);
// One tick of one ship: a DOCK_STEP_ result.
int32_t dockShipStep(GroupOrder* order, Ship* ship, Ship* host);
// 1 when the ship is within the host's docking range (the statics keep the
// range squared and widened by the host's collision radius).
int32_t dockInHostRange(const Ship* ship, const Ship* host);
// One tick of service (resources, repair, fuel); 1 when complete.
int32_t dockServiceStep(Ship* ship, Ship* host);
// Ends the ship's docking: flags, attachment, busy count, point, block.
void dockShipStop(Ship* ship);
void dockShipLaunchBegin(Ship* ship, Ship* host);
void dockShipLaunchEnd(Ship* ship);
// Prepares a drone to leave its frigate.
void dockShipLaunchReset(Ship* ship, Ship* host);
void dockLaunchStateClear(Ship* ship);
// 1 while the ship is serviced inside a carrier or mothership.
int32_t dockShipServicedInside(const Ship* ship);
// 1 while the ship hangs on its host's latch.
int32_t dockShipLatched(const Ship* ship);
// The first order of the order list that guards the ship in formation.
GroupOrder* dockGuardOrderOfShip(const Ship* ship);

// Host bookkeeping.
void dockPointReserve(Ship* ship, Ship* host, int32_t index);
void dockPointRelease(Ship* ship, Ship* host);
void dockBusyAdd(Ship* ship, Ship* host);
void dockBusyRelease(Ship* ship);
// Into the host's inside list (the ship has left the universe before).
void dockShipPutInside(Ship* ship, Ship* host);
void dockShipTakeOut(Ship* ship, Ship* host);
// Back into space beside the host, at position, facing the axes of the codes.
void dockShipPlaceOutside(Ship* ship, Ship* host, const Vector3* position, int32_t headingCode, int32_t upCode);
// The host axis of an axis code: bits 0-1 up, right, heading (2 or 3); bit 2
// negates.
void dockAxisGet(Vector3* out, int32_t code, const Ship* host);
// The host's override entry for the ship at the point (orientation or
// offset); -1 when none applies.
int32_t dockOverrideOrientation(const Ship* host, const Ship* ship, const DockStaticPoint* point);
int32_t dockOverrideOffset(const Ship* host, const Ship* ship, const DockStaticPoint* point);
// The point of the table with the name (any case); fatal when there is none.
int32_t dockPointIndexFind(const char* name, const DockStaticTable* table);
// The index of the point in its host's table.
int32_t dockPointIndexOf(const Ship* host, const DockStaticPoint* point);
