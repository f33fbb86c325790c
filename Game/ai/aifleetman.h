// Fleet production manager of the computer players: stand-in until the module is built;
// its calls do nothing.
#pragma once

#include <cstdint>

struct AIPlayer;
struct AITeam;
struct Ship;

// New ships of the pool go to waiting teams or the resource manager.
void aifDistributeNewShips();
// Puts a share of the income aside.
void aifReserveStep();
// Builds what the queues ask for.
void aifBuildQueuesStep();
// Forgets a departing ship.
void aifShipDied(AIPlayer* aiPlayer, Ship* ship);
// Whether aiCurrentPlayer may build the ship type: its mothership exists
// and the type's statics are loaded (the race and build-table checks stand
// in; raceOnly is the script teams' flag).
bool aifShipTypeAvailable(int32_t shipType, bool raceOnly);
// Asks for count ships of the type for the team; the named variable is set
// to 1 once the last has been handed over.  Stands in: nothing is asked.
void aifRequestShipsForTeam(int32_t shipType, int32_t count, AITeam* team, const char* doneVariable,
                            int32_t flags);
