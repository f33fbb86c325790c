// Damage effects: stand-in that logs its calls.
#include "effects/dmg.h"

#include "core/calllog.h"
#include "core/tweak.h"

const TweakEntry dmgTweakTable[] = {
    {nullptr, nullptr, nullptr, 0},
};

void dmgModuleInit()
{
    callLogAdd("dmgModuleInit");
}

void dmgModuleClose()
{
    callLogAdd("dmgModuleClose");
}

void dmgPointsLoad(Ship*)
{
    callLogAdd("dmgPointsLoad");
}

void dmgPointsFree(Ship*)
{
    callLogAdd("dmgPointsFree");
}

void dmgUpdateForHealth(Ship*) {}

void dmgClearLevelEffects(Ship*, int32_t)
{
    callLogAdd("dmgClearLevelEffects");
}
