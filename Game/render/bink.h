// Movie player: what the program shell calls.  Until movies play, none ever does.
#pragma once
#include <cstdint>

// Nonzero while a movie plays.
extern int32_t binkPlaying;

// Stops the movie that is playing; returns 1.
int binkStop();
// 1 pauses the playing movie, 0 resumes it.
void binkPause(int pause);
