// Sound output: 16-bit little-endian PCM queued to the system's audio device
// (SDL2).  The game's own mixer thread fills the queue; the device plays it.
// Without a sound device the open fails and the game runs silent; tests and
// machines without sound choose SDL's "dummy" or "disk" driver through the
// SDL_AUDIODRIVER environment variable.  Every call is safe from any thread.
#pragma once
#include <cstdint>

// Opens the default device at the rate and channel count, paused; false when
// no device can be opened (platAudioError tells why).
bool platAudioOpen(int rate, int channels);
// Closes the device (nothing when none is open).
void platAudioClose();
// Starts (true) or pauses (false) playback.
void platAudioPlay(bool playing);
// Appends bytes to the device's queue; false when no device is open or the
// queue refuses them.
bool platAudioWrite(const void* bytes, uint32_t count);
// Bytes queued and not yet played (0 without a device).
uint32_t platAudioQueued();
// Drops everything queued.
void platAudioClear();
// The name of the driver in use, or "" without a device.
const char* platAudioDriver();
// The reason of the last failed open.
const char* platAudioError();
