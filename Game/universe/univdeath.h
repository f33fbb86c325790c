// Deaths and removal of objects: the per-tick dying passes are only logged
// until deaths are built; releasing a ship's data frees what its creation
// made, and so does releasing a derelict's.
#pragma once
#include <cstdint>

struct UnivObject;
struct Ship;
struct Derelict;
struct Missile;

// Queues the ship's death: it is marked dying (SOF_Dead) and dies in the
// dying pass; explosion -1 means a scuttle.  Until deaths are built only the
// mark is set and the call logged.
void univQueueShipDeath(Ship* ship, int32_t explosion);
// Queues the missile's or mine's death: it is marked dying and dies in the
// dying pass; explosion -1 shows none.  Until deaths are built only the mark
// is set and the call logged.
void univQueueMissileDeath(Missile* missile, int32_t explosion);
// Queues the death of any object by its kind (bullets and effects are
// ignored).  Until deaths are built it is marked dying and the call logged;
// ships and missiles go to their queues.
void univMarkObjectDying(UnivObject* object, int32_t weaponKind);
// The ship's research group dies: the link records are marked group dying
// and each member not yet dying is marked dying.  Until deaths are built
// only the marks are set and the call logged.
void univMarkGroupDying(Ship* ship, int32_t weaponKind);
// The dying passes, called by the tick in this order.
void univDyingShipsPass();
void univDyingResourcesPass();
void univDyingDerelictsPass();
void univDyingMissilesPass();
// Releases everything the ship owns (not the record itself).
void univFreeShipData(Ship* ship);
// Releases a derelict's nav-light and salvage-point status and its attachment.
void univFreeDerelictData(Derelict* derelict);
