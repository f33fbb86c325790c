// Damage effects: stand-in until the module is built; each call is only logged.
#pragma once
#include <cstdint>
#include "core/tweak.h"

// The tunables of "Damage.script".
extern const TweakEntry dmgTweakTable[];
void dmgModuleInit();
void dmgModuleClose();
struct Ship;
// Reads the ship's damage points from its mesh extension; dmgPointsFree releases them.
void dmgPointsLoad(Ship* ship);
void dmgPointsFree(Ship* ship);
// Per tick: starts or stops the ship's damage effects by its health ratio.
// Stand-in: does nothing (not logged: it runs for every ship every tick).
void dmgUpdateForHealth(Ship* ship);

// Stops the ship's running damage effects of the level (3: all levels and their sound).
void dmgClearLevelEffects(Ship* ship, int32_t level);
struct Effect;
// A damage effect that ends itself: every damage slot of its owner ship
// that holds it is cleared.  Stand-in: logged (no slots are kept yet).
void dmgForgetEffect(Effect* effect);
