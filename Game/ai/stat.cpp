// Fight statistics: stand-in until the module is built.
#include "ai/stat.h"

#include "core/calllog.h"
#include "core/tweak.h"

int32_t statsGathering = 0;

const TweakEntry statTweakTable[] = {
    {nullptr, nullptr, nullptr, 0},
};

void statLoad()
{
    STANDIN();
}

float statRowKillSum(const ShipStatics*)
{
    STANDIN(CALL_LOG_QUIET);
    return 0.0f;
}

float statFractionNeeded(const SelectionList*, const SelectionList*)
{
    STANDIN(CALL_LOG_QUIET);
    return 0.0f;
}

void statSetOverkillFactor(float)
{
    STANDIN(CALL_LOG_QUIET);
}
