// Fight statistics: stand-in that logs its calls.
#include "ai/stat.h"

#include "core/calllog.h"
#include "core/tweak.h"

const TweakEntry statTweakTable[] = {
    {nullptr, nullptr, nullptr, 0},
};
