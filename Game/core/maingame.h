// Game begin and end: a game (tutorial, campaign mission, skirmish, network
// game, a recorded game played back, or a saved game) is set up by
// mainGameBegin and torn down by mainGameEnd, which leaves the program as it
// was after start-up so that the next game starts clean; the front-end
// callbacks that start games and QuitToMain, which ends one.  The game
// settings of the game being started live here.  Main thread only.
#pragma once
#include <cstddef>
#include <cstdint>

// Game modes.
enum : int32_t { MAIN_MODE_SKIRMISH = 0, MAIN_MODE_TUTORIAL = 1, MAIN_MODE_CAMPAIGN = 2 };

// The game flags below, the game mode and the single-player flag back to no
// game (the mode back to skirmish, as the program starts): at program start
// (mainProgramStart) and at the end of every game; tests run it between cases.
void mainGameReset();

// Set at the end of a game's set-up; cleared when the game stops running.
extern int32_t mainGameRunning;
// Set when the player leaves the loading screen; cleared by whoever handles it.
extern int32_t mainLoadAborted;
// Set by a mission script or the network reset to end the game.
extern int32_t mainQuitRequested;
// Set by the campaign when its last mission ends in victory.
extern int32_t mainEndCredits;

// The game being started: its mode, players (humans and computers), the
// local player, a mark for each slot this machine runs as a computer
// player, the player names (18 bytes each), the computer players' hosts,
// the level's directory and file.  The names are by player index; the
// mouse's hint line names the owner of a ship with them.
extern int32_t mainGameMode;
extern uint16_t mainPlayersInGame;
extern uint16_t mainLocalPlayer;
extern uint8_t mainComputerPlayers[8];
constexpr int32_t MAIN_PLAYER_NAMES = 8;
constexpr size_t MAIN_PLAYER_NAME_BYTES = 18;
extern char playerNameTable[MAIN_PLAYER_NAMES][MAIN_PLAYER_NAME_BYTES];
extern uint8_t mainComputerHosts[8];
constexpr size_t MAIN_LEVEL_PATH_SIZE = 256;
extern char mainLevelDirectory[MAIN_LEVEL_PATH_SIZE];
extern char mainLevelFile[MAIN_LEVEL_PATH_SIZE];
// Set by the tutorial alert's buttons and a start from "Tutorial1".
extern int32_t mainSkipTutorialAlert;
// Set the first time a game loaded the effect event tables.
extern int32_t mainEffectTablesLoaded;

struct FibAtom;

// Sets a game up (a saved-game file name, or null for a new game).
void mainGameBegin(const char* savedGame);
// Tears the game down.
void mainGameEnd();
// This machine leaves the network game: the other players get its left
// notice (and, from the captain, the end of its captaincy), and a started
// online glue gets the time to send them.  The game's end runs it, and so
// does the program's close while a network game runs.
void mainNetworkGameLeave();
// Ends the game and returns to the main menu or lobby.
int32_t QuitToMain(const char* name, FibAtom* atom);
// Starts a skirmish, network game or playback from the front end.
void StartNewGame(const char* name, FibAtom* atom);
// Starts the campaign or the tutorial from the front end.
void StartSinglePlayerGame(const char* name, FibAtom* atom);
// Start a tutorial or campaign save, or a skirmish or network save.
void mainSavedSinglePlayerStart(const char* file);
void mainSavedGameStart(const char* file);
// What the tutorial asks of the game start: the game type (a game mode),
// starting the tutorial, and reloading a lesson point as a tutorial game.
void mainTutorialGameTypeSet(int32_t type);
void mainTutorialStart(const char* name);
void mainTutorialLessonReload(const char* file);
// Hands the three and the saved-game writer and checker to the tutorial.
void mainTutorialHooksRegister();
