// Player elimination and game end: stand-in until the module is built; each call is only logged.
#pragma once
#include <cstdint>

// Composes and shows the winner banner.
void univGameOverBanner();
// Takes a player out of the game (reason -1: dropped out of a network game).
// The stand-in marks the player out.
void univEliminatePlayer(int32_t playerIndex, int32_t reason);
// The game-over test.
void univTestForWinner();

struct Ship;
struct PlayerRecord;
// The player's first ship in the ships list that is not dying, not its
// mothership, and a Carrier or of the mothership class becomes its
// mothership: 1 when one was found.
int32_t univFindNewMothership(PlayerRecord* player);
// Called for every ship that dies: decides whether its owner is out.  The
// stand-in only clears the owner's mothership when the ship is it.
void univMothershipLost(Ship* ship);
