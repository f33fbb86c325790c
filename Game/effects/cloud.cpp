// Dust clouds: stand-in that logs its calls.
#include "effects/cloud.h"

#include "core/calllog.h"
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
