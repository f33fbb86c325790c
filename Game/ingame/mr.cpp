// Game view: stand-in for the calls of the program shell and the universe,
// which are only logged.
#include "ingame/mr.h"

#include "core/calllog.h"

void mrTacticalDisplaySync(int)
{
}

void* mrGameRegion = nullptr;

void mrInit()
{
    callLogAdd("mrInit");
}

void mrExit()
{
    callLogAdd("mrExit");
}

void mrModesReset()
{
    callLogAdd("mrModesReset");
}

void mrBannerTextSet(const char*, int)
{
    callLogAdd("mrBannerTextSet");
}

void mrFocusCycleForget(Ship*)
{
    callLogAdd("mrFocusCycleForget");
}
