// Dust clouds: stand-in until the module is built; each call is only logged.
#pragma once
#include <cstdint>
#include "core/tweak.h"

// The tunables of "Cloud.script".
extern const TweakEntry cloudTweakTable[];
void cloudModuleInit();
void cloudModuleClose();
// Per-tick dust-cloud update.
void cloudFrameUpdate();
// The look record of a new dust cloud of that collision sphere size; freed with cloudLookFree.
void* cloudLookCreate(float size, float factor);
void cloudLookFree(void* look);
// Sets the scale of a dust cloud's look after the cloud shrank.  Stand-in: logged.
void cloudLookScaleSet(void* look, float scale);

// Releases one of a ship's two dust-cloud lightning records.
void cloudBoltsDetach(void* lightning);

// Clouds back to none for a game.
void cloudResetForGame();
