// Game view: stand-in for the calls of the program shell and the universe,
// which are only logged; the game region itself is real.
#include "ingame/mr.h"

#include "core/calllog.h"
#include "core/main.h"
#include "ui/region.h"

void mrTacticalDisplaySync(int)
{
}

// Per program: from mrInit to mrExit.
Region* mrGameRegion = nullptr;

void mrInit()
{
    callLogAdd("mrInit");
    mrGameRegion = regionChildCreate(nullptr, 0, 0, 0, mainScreenWidth, mainScreenHeight, 0, 0);
}

void mrExit()
{
    callLogAdd("mrExit");
    if (mrGameRegion != nullptr) {
        regionDelete(mrGameRegion);
        mrGameRegion = nullptr;
    }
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
