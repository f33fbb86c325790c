// The sound-event layer's own helpers, shared by its files (the tables and
// start-up, playing, and the world update); nothing outside the layer calls them.
#pragma once
#include <cstdint>

#include "audio/soundevent.h"

struct Ship;

// Plays the sample of (object, event index) of the table on the bank; the
// handle or -1.  bands null: flat; pitch -1: unchanged; fadeIn: a looping
// sample ramps up from silence.
SoundHandle soundEventPlayCell(int table, int bank, int32_t object, uint32_t event, const float* bands, float pitch,
                               int32_t pan, int32_t priority, int32_t volume, int32_t fromLoopStart, int32_t fadeIn);
// Ramps a playing sound to the volume and pan (time 0) and sets its bands.
void soundEventChannelUpdate(SoundHandle handle, int32_t volume, int32_t pan, const float* bands);
// The ship's class for its sounds: the statics' class, except that a mining
// base counts as a mothership and a research station as a carrier.
int32_t soundEventShipClass(const Ship* ship);
// The collision radius of an object's statics.
float soundEventObjectRadius(const UnivObject* object);
// 1 while the world's sounds may play: no sensors manager, the game view shown.
bool soundEventWorldShown();
