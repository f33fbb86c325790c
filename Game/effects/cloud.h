// Dust clouds: stand-in until the module is built; each call is only logged.
#pragma once
#include <cstdint>
#include "core/tweak.h"

// The tunables of "Cloud.script".
extern const TweakEntry cloudTweakTable[];
void cloudModuleInit();
void cloudModuleClose();
