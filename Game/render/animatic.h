// Movie list: stand-in until the module is built; each call is only logged.
#pragma once
#include <cstdint>

void animaticListLoad();
void animaticListClear();
// Plays movie n of the list with its subtitles (first: 1 for the first
// showing); the sound stops and the screen is cleared and restored around it.
void animaticPlay(int32_t n, int32_t first);
