// Nebulae: stand-in until the module is built; each call is only logged.
#pragma once
#include <cstdint>
#include "core/tweak.h"

// The tunables of "Nebulae.script".
extern const TweakEntry nebTweakTable[];
void nebModuleInit();
void nebModuleClose();
struct UnivObject;
// Per-tick nebula update.
void nebFrameUpdate();
// Links a nebula chunk object to its chunk record (its kindData); returns the link.
void* nebChunkLinkObject(UnivObject* object);
// The chunk's object went away.
void nebChunkRemoved(UnivObject* object);
