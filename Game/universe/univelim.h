// Player elimination and game end: a player leaves the game when its
// mothership dies without a replacement (in some game types whenever it
// does), when it has no counted ship left, when it drops out of a network
// game, when its mothership is captured or when a mission is lost.  Its fleet
// is disabled and dies, its report is written, and the game-over test starts
// the timers of the winner banner and the game end.  Main thread only.
#pragma once
#include <cstdint>

struct Ship;
struct PlayerRecord;

// Elimination reasons (the statistics' eliminationCause).
enum : int32_t { ELIM_DEFEATED = 0, ELIM_DROPPED_OUT = -1, ELIM_CAPTURED = 1, ELIM_MISSION_LOST = 2 };

// Takes a player out (once; never index 8).
void univEliminatePlayer(int32_t playerIndex, int32_t reason);
// Called for every ship that dies: decides whether its owner is out.
void univMothershipLost(Ship* ship);
// The player's first ship in the ships list that is not dying, not its
// mothership, and a Carrier or of the mothership class becomes its
// mothership: 1 when one was found.
int32_t univFindNewMothership(PlayerRecord* player);
// The game-over test: starts the winner banner and game end timers.
void univTestForWinner();
// Composes and shows the winner banner (outside single player); the text is
// kept for tests.
void univGameOverBanner();
extern char univGameOverText[201];
