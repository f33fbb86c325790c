// Resource manager of the computer players: stand-in until the module is built;
// its calls do nothing.
#pragma once

struct AIPlayer;
struct Ship;

// One step of the resource manager.
void airResourceManagerStep();
// Forgets a departing ship.
void airShipDied(AIPlayer* aiPlayer, Ship* ship);
