// Drones: the guard ships a drone frigate builds, launches and recalls (the
// frigate's module runs all of that).  A drone fires like any ship and
// attacks in place only while it is out.  Main thread only, inside universe
// ticks.
#pragma once
#include <cstdint>

struct Ship;
struct ShipStatics;
struct UnivObject;

// Where a drone is.
enum : int32_t { DRONE_INSIDE, DRONE_LAUNCHING, DRONE_OUT, DRONE_DOCKING, DRONE_DOCK_STATES };

// A drone's own record: its slot and where it is.
struct DroneData {
    int32_t droneNumber; // the frigate's slot (and dock point) of the drone
    int32_t droneDockState;
};

// The type keeps no tunables of its own: an empty record per race group.
struct DroneStatics {
    int32_t spare;
};

// The drone's record, or null for any other ship.
DroneData* droneDataOf(const Ship* ship);
void droneStaticLoad(const char* directory, const char* fileName, ShipStatics* statics);
// The generic attack in place while the drone is out; nothing otherwise.
int32_t droneAttackInPlace(Ship* ship, UnivObject* target, int32_t mayRotate);
