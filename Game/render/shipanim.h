// Ship mesh animations: stand-in until the module is built; each call is only
// logged.
#pragma once
#include <cstdint>

struct Ship;
struct ShipStatics;

// The per-tick animation state machine of a ship with an animation block.
void shipAnimUpdate(Ship* ship);
// Whether the type's animations include gun openings.  Stand-in: until
// animations are loaded no statics carry any.
bool shipAnimHasGunOpening(const ShipStatics* statics);
// The ship's gun animation state.  Stand-in: closed.
enum : int32_t { SHIPANIM_GUNS_CLOSED = 0, SHIPANIM_GUNS_OPEN = 1, SHIPANIM_GUNS_OPENING = 3, SHIPANIM_GUNS_CLOSING = 4 };
int32_t shipAnimGunState(const Ship* ship);
// Starts opening the ship's guns (nothing while they are open or opening; a
// closing queues the opening).  Stand-in: logged.
void shipAnimGunsOpen(Ship* ship);
struct SelectionList;
// Closes the gun animations of every ship of the list.  Stand-in: logged.
void shipAnimGunsCloseAll(const SelectionList* ships);
// The docking animation group of a ship: opened and closed (nothing when the
// ship has no animation); opened for every ship of a list.  Stand-in: logged.
void shipAnimDockOpen(Ship* ship);
void shipAnimDockClose(Ship* ship);
void shipAnimDockOpenAll(const SelectionList* ships);
// The special group of a host (a resource controller or a fuel pod).
// Stand-in: logged.
void shipAnimSpecialOpen(Ship* host);
void shipAnimSpecialClose(Ship* host);
// The mothership's docking group (its door).  The fourth animation-state
// word reads 9 while the door stands open and 10 once it has closed; the
// close picks one of the group's animations from random stream 10.
// Stand-in: the door opens and closes at once, within the tick.
constexpr uint32_t SHIPANIM_DOOR_OPEN = 9;
constexpr uint32_t SHIPANIM_DOOR_CLOSED = 10;
void shipAnimMothershipOpen(Ship* mothership);
void shipAnimMothershipClose(Ship* mothership);
