// Game begin and end: stand-in until the module is built; it keeps the flags.
#include "core/maingame.h"

#include "core/calllog.h"
#include "universe/bob.h"

// Per game: set by mainGameReset.
int32_t mainGameRunning;
int32_t mainGamePaused;
int32_t mainLoadAborted;
int32_t mainQuitRequested;
int32_t mainEndCredits;
int32_t mainSkipTutorialAlert;
char playerNameTable[MAIN_PLAYER_NAMES][MAIN_PLAYER_NAME_BYTES];
uint8_t mainComputerPlayers[8];

void mainGameReset()
{
    mainGameRunning = 0;
    mainGamePaused = 0;
    mainLoadAborted = 0;
    mainQuitRequested = 0;
    mainEndCredits = 0;
    mainSkipTutorialAlert = 0;
}

int32_t QuitToMain(const char*, FibAtom*)
{
    STANDIN();
    mainGameRunning = 0;
    return 0;
}

void mainGameBegin(const char*)
{
    STANDIN();
    bobBiggestRadiusForLevel();
    mainGameRunning = 1;
}

void StartNewGame(const char*, FibAtom*)
{
    STANDIN();
}

void StartSinglePlayerGame(const char*, FibAtom*)
{
    STANDIN();
}

void mainSavedSinglePlayerStart(const char*)
{
    STANDIN();
}

void mainSavedGameStart(const char*)
{
    STANDIN();
}
