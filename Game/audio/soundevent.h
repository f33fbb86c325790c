// Sound events: stand-in until the module is built; each call is only logged.
#pragma once
#include <cstdint>

void soundEventSystemStart();
void soundEventSystemStop();
// Starts a music track.
void soundEventTrackBegin(int32_t track);
