// Dust clouds: stand-in that logs its calls.
#include "effects/cloud.h"

#include <cstring>

#include "core/calllog.h"
#include "core/mem.h"
#include "core/tweak.h"

const TweakEntry cloudTweakTable[] = {
    {nullptr, nullptr, nullptr, 0},
};

void cloudModuleInit()
{
    callLogAdd("cloudModuleInit");
}

void cloudModuleClose()
{
    callLogAdd("cloudModuleClose");
}

void cloudFrameUpdate()
{
    callLogAdd("cloudFrameUpdate");
}

// The look record is 36 bytes; the stand-in keeps it zeroed.
void* cloudLookCreate(float, float)
{
    void* look = memAlloc(36, 0);
    std::memset(look, 0, 36);
    return look;
}

void cloudLookFree(void* look)
{
    memRelease(look);
}

void cloudBoltsDetach(void* lightning)
{
    memRelease(lightning);
}
