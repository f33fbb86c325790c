// Nebulae: stand-in that logs its calls.
#include "effects/neb.h"

#include "core/calllog.h"
#include "core/tweak.h"

const TweakEntry nebTweakTable[] = {
    {nullptr, nullptr, nullptr, 0},
};

void nebModuleInit()
{
    callLogAdd("nebModuleInit");
}

void nebModuleClose()
{
    callLogAdd("nebModuleClose");
}

void nebFrameUpdate()
{
    callLogAdd("nebFrameUpdate");
}

void* nebChunkLinkObject(UnivObject*)
{
    callLogAdd("nebChunkLinkObject");
    return nullptr;
}

void nebChunkRemoved(UnivObject*)
{
    callLogAdd("nebChunkRemoved");
}
