// Scene renderer: stand-in that logs its calls.
#include "render/rnd.h"

#include "core/calllog.h"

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
