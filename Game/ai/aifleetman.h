// Fleet production manager of the computer players: stand-in until the module is built;
// its calls do nothing.
#pragma once

struct AIPlayer;
struct Ship;

// New ships of the pool go to waiting teams or the resource manager.
void aifDistributeNewShips();
// Puts a share of the income aside.
void aifReserveStep();
// Builds what the queues ask for.
void aifBuildQueuesStep();
// Forgets a departing ship.
void aifShipDied(AIPlayer* aiPlayer, Ship* ship);
