// Sound events: stand-in until the module is built; each call is only logged.
#pragma once
#include <cstdint>

void soundEventSystemStart();
void soundEventSystemStop();
// Starts a music track.
void soundEventTrackBegin(int32_t track);

struct UnivObject;

// Plays a sound event at the object (or without a position for null); the
// sound handle, or -1 when nothing plays.
int32_t soundEventPlaySound(UnivObject* object, uint32_t event, void* gun);

// Stops a playing sound by its handle (-1 is ignored).
void soundEventHandleStop(int32_t handle);

struct Ship;
// Stops the ship's special looping sound when one runs (faded over 0.5 s
// unless fade is negative).
void soundEventShipLoopStop(Ship* ship, int32_t fade);

// A departing ship: its sounds stop and its queued speech is cancelled.
void soundEventShipRemoved(Ship* ship);
// Stops every channel the ship holds.
void soundEventShipStopAll(Ship* ship);
struct Derelict;
// Stops the derelict's two sound channels.
void soundEventDerelictStop(Derelict* derelict);
