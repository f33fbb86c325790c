// Campaign: stand-in until the module is built; each call is only logged.
#pragma once
#include <cstdint>

// Nonzero while a single-player campaign (or tutorial) game runs.
extern int32_t singlePlayerGame;
// The current campaign mission number.
extern int32_t singlePlayerMission;
// Nonzero while the campaign's hyperspace jump runs.
extern int32_t spHyperspaceState;
// Set for a jump to the next mission; the universe tick moves the campaign on.
extern int32_t spNextMissionPending;

// Per-tick hyperspace steps of the campaign and of a multiplayer game.
void spHyperspaceStep();
void spHyperspaceStepMulti();
// Moves the campaign to the next mission; mainLoadAborted tells whether it failed.
void spNextMission();
// Closes the in-game manager screens.
void spCloseGameScreens();
// End of a single-player level, run when the universe is cleared.
void spLevelEnd();
// A zeroed 72-byte hyperspace record for a new ship (a heap block).
void* spShipHyperspaceRecordNew();
