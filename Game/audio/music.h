// Music tracks: stand-in until the module is built; each call is only logged.
#pragma once
#include <cstdint>

// Set by the music volume setters: the next update applies the level at once.
extern int32_t musicVolumeChanged;

// The level slopes from the "MUSIC_" tunables (audio start-up).
void musicSlopesCompute();
// The per-frame step, at the start of the world's sound update.
void musicFrameUpdate();
// Starts a music track (0..16 on the game stream, 17..47 on the event stream).
void soundEventTrackBegin(int32_t track);

// Fade out the given music track, or the current one.
void soundEventTrackFadeOutAt(int32_t track, float seconds);

void soundEventTrackFadeOut(float seconds);
