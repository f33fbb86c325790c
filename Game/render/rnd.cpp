// Scene renderer: stand-in that logs its calls.
#include "render/rnd.h"

#include "core/calllog.h"

int32_t rndSoftwareRendererActive = 0;
void (*rndViewRenderFn)() = rndSceneRender;

void rndSceneRender()
{
    callLogAdd("rndSceneRender");
}

int rndInit(const RndInitParams*)
{
    callLogAdd("rndInit");
    return 0;
}

void rndContextRelease()
{
    callLogAdd("rndContextRelease");
}

void rndFrameTask()
{
    callLogIdleTask();
}
