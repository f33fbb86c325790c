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
