// Game view: stand-in until the module is built, for the calls of the program
// shell and the universe; the game region itself is real.
#include "ingame/mr.h"

#include "core/calllog.h"
#include "core/main.h"
#include "render/rnd.h"
#include "ui/region.h"

void mrTacticalDisplaySync(int)
{
    STANDIN(CALL_LOG_QUIET);
}

// Per program: from mrInit to mrExit.
Region* mrGameRegion = nullptr;
int32_t mrGameViewShown = 1;
int32_t mrKeyInputSuspended = 0;

void mrGameRegionDraw(Region*)
{
    STANDIN(CALL_LOG_QUIET);
    rndRenderFunction(nullptr);
}

void mrInit()
{
    STANDIN();
    mrGameRegion = regionChildCreate(nullptr, 0, 0, 0, mainScreenWidth, mainScreenHeight, 0, 0);
    regionDrawFnSet(mrGameRegion, mrGameRegionDraw);
}

void mrExit()
{
    STANDIN();
    if (mrGameRegion != nullptr) {
        regionDelete(mrGameRegion);
        mrGameRegion = nullptr;
    }
}

MrHoldHandler mrLeftHoldHandler = mrIdleHold;
MrHoldHandler mrRightHoldHandler = mrIdleHold;

void mrIdleHold() {}

void mrKeyInputSuspend()
{
    STANDIN();
}

int32_t mrKeyInputResume()
{
    STANDIN();
    return 0;
}

void mrModesReset()
{
    STANDIN();
}

void mrBannerTextSet(const char*, int)
{
    STANDIN();
}

void mrFocusCycleForget(Ship*)
{
    STANDIN();
}

int32_t igScreenCovering = 0;
