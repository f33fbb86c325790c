// Scene renderer: stand-in until the module is built.
#include "render/rnd.h"

#include "core/calllog.h"

int32_t rndManagerScreenOn = 0;
void (*rndViewRenderFn)() = rndSceneRender;

void rndSceneRender()
{
    STANDIN();
}

int rndInit(const RndInitParams*)
{
    STANDIN();
    return 0;
}

void rndContextRelease()
{
    STANDIN();
}

void rndFrameTask()
{
    STANDIN(CALL_LOG_QUIET);
    callLogIdleTask();
}

float rndShipScreenShare(const Ship*, float)
{
    STANDIN(CALL_LOG_QUIET);
    return 0.0f;
}
