// Move interface: stand-in until the module is built; each call is only logged.
#pragma once
#include <cstdint>

void mvInit();

struct Ship;
// The move interface forgets a departing ship.
void mvShipRemoved(Ship* ship);

// Nonzero while the move mode is on; mvModeToggle leaves it (the local
// player's fleet was disabled while it was on).
extern int32_t mvMoveModeActive;
void mvModeToggle();
