// Game begin and end: stand-in until the module is built; it keeps the flags.
#include "core/maingame.h"

#include "core/calllog.h"
#include "universe/bob.h"

int32_t mainGameRunning = 0;
int32_t mainGamePaused = 0;
int32_t mainLoadAborted = 0;
int32_t mainQuitRequested = 0;
int32_t mainEndCredits = 0;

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
