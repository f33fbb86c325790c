// Movie player: stand-in until the module is built, for what the program shell
// calls.  Until movies play, none ever does.
#pragma once
#include <cstdint>

// Nonzero while a movie plays.
extern int32_t binkPlaying;

// Stops the movie that is playing; returns 1.
int binkStop();
// 1 pauses the playing movie, 0 resumes it.
void binkPause(int pause);

// Starts the player; 0 on success.
int binkInit(int32_t rendererType);
// Plays a movie to its end; 0 when the file cannot be opened (no movies are played here).
int binkPlay(const char* fileName, int32_t a, int32_t b, int32_t c, int32_t d, int32_t musicTrack);
// Stops the player.
void binkClose();
