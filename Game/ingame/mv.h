// Move interface: stand-in until the module is built; each call is only logged.
#pragma once
#include <cstdint>

void mvInit();

struct Ship;
// The move interface forgets a departing ship.
void mvShipRemoved(Ship* ship);
