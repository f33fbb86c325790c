// Fight statistics: stand-in until the module is built; each call is only logged.
#pragma once
#include <cstdint>
#include "core/tweak.h"

// The tunables of "GatherStatsFor.script".
extern const TweakEntry statTweakTable[];
