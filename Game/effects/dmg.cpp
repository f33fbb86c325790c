// Damage effects: stand-in until the module is built.
#include "effects/dmg.h"

#include "core/calllog.h"
#include "core/tweak.h"

const TweakEntry dmgTweakTable[] = {
    {nullptr, nullptr, nullptr, 0},
};

void dmgModuleInit()
{
    STANDIN();
}

void dmgModuleClose()
{
    STANDIN();
}

void dmgPointsLoad(Ship*)
{
    STANDIN();
}

void dmgPointsFree(Ship*)
{
    STANDIN();
}

void dmgUpdateForHealth(Ship*)
{
    STANDIN(CALL_LOG_QUIET);
}
void dmgClearLevelEffects(Ship*, int32_t)
{
    STANDIN();
}

void dmgForgetEffect(Effect*)
{
    STANDIN();
}
