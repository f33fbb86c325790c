// Game begin and end: stand-in until the module is built, for the game-mode
// flags that the rest of the game reads.  The flags are set by their owners
// and by tests, and returning to the main menu is only logged.
#pragma once
#include <cstddef>
#include <cstdint>

// The game flags below back to no game: at program start (mainProgramStart)
// and, once game end is built, at the end of every game; tests run it
// between cases.
void mainGameReset();

// Set at the end of a game's set-up; cleared when the game stops running.
extern int32_t mainGameRunning;
// Set while the player has paused a single-player or skirmish game.
extern int32_t mainGamePaused;
// Set when the player leaves the loading screen; cleared by whoever handles it.
extern int32_t mainLoadAborted;
// Set by a mission script or the network reset to end the game.
extern int32_t mainQuitRequested;
// Set by the campaign when its last mission ends in victory.
extern int32_t mainEndCredits;

// The names of the players of the game, by player index (filled when a game
// begins); the mouse's hint line names the owner of a ship with them.
constexpr int32_t MAIN_PLAYER_NAMES = 8;
constexpr size_t MAIN_PLAYER_NAME_BYTES = 18;
extern char playerNameTable[MAIN_PLAYER_NAMES][MAIN_PLAYER_NAME_BYTES];
// The game being started: nonzero for each player slot that this machine
// runs as a computer player.
extern uint8_t mainComputerPlayers[8];

struct FibAtom;

// Ends the game and returns to the main menu or lobby.
int32_t QuitToMain(const char* name, FibAtom* atom);
// Sets a game up (a saved-game file name, or null for a new game).
void mainGameBegin(const char* savedGame);
// Starts a skirmish, network game or playback from the front end.
void StartNewGame(const char* name, FibAtom* atom);
// Starts a single-player game from the front end (the tutorial for "Tutorial1").
void StartSinglePlayerGame(const char* name, FibAtom* atom);
// Starts a saved game: a single-player save, or any other.
void mainSavedSinglePlayerStart(const char* fileName);
void mainSavedGameStart(const char* fileName);
// Set by the main menu's start buttons: the game starts without the tutorial
// alert.
extern int32_t mainSkipTutorialAlert;
