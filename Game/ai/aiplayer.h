// Computer players: stand-in until the module is built; each call is only logged.
#pragma once
#include <cstdint>
#include "core/tweak.h"

// The tunables of "AIPlayer.script".
extern const TweakEntry aiplayerTweakTable[];
// The tunables of "AIResourceMan.script" (the resource manager).
extern const TweakEntry aiplayerResourceManTweakTable[];
void aiplayerEndGame();
// Per-tick work of all computer players, then the mission script step.
void aiplayerStepAll();
// Frees a computer player and its managers.
void aiplayerDelete(void* aiPlayer);
