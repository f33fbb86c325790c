// Ship mesh animations: stand-in until the module is built; each call is only
// logged.
#pragma once

struct Ship;

// The per-tick animation state machine of a ship with an animation block.
void shipAnimUpdate(Ship* ship);
