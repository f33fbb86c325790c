// Nebulae: stand-in until the module is built; each call is only logged.
#pragma once
#include <cstdint>
#include "core/tweak.h"

// The tunables of "Nebulae.script".
extern const TweakEntry nebTweakTable[];
void nebModuleInit();
void nebModuleClose();
