// Movie player: one movie at a time, decoded into a 640 x 480 frame buffer of
// the player's and put on the screen by a display procedure the caller
// chooses.  Playback runs its own message loop on the main thread, keeps to
// the movie's frame rate with the performance counter (decoding ahead when
// late, showing only the last frame decoded), stops on Esc (binkStop) and
// waits while the game is inactive.  binkInit and binkClose bracket one or
// more movies.
#pragma once
#include <cstdint>

// Copies the decoded frame: into destination (pitch bytes a row) at (x, y)
// in 5-6-5 pixels, or with no destination into the frame buffer in the
// player's format.
using BinkCopyFn = void (*)(void* destination, int32_t pitch, int32_t x, int32_t y);
// Puts a frame on the screen through the copy procedure.
using BinkDisplayFn = void (*)(BinkCopyFn copy);
// Told the number of frames decoded so far.
using BinkFrameFn = void (*)(int32_t frames);

// The 16-bit format argument that asks for 5-6-5 pixels (any other 5-5-5).
constexpr int32_t BINK_FORMAT_565 = 4;

// Nonzero while binkPlay runs; the window procedure pauses and stops movies
// only then.
extern int32_t binkPlaying;

// Starts the player for a renderer kind: 0 the in-house software renderer
// (16-bit frames), 2 and 3 the others, -1 before any renderer exists (32-bit
// frames).  Any other kind is fatal.  Returns 1.
int binkInit(int32_t rendererKind);
// Stops the player: clears the key states, frees the frame buffer.  Returns 1.
int binkClose();
// The frame buffer: 640 x 480 pixels of 2 or 4 bytes; null outside binkInit.
uint8_t* binkBufferGet();
// Frames per second of the movie playing (0 when none).
float binkFrameRateGet();

// Plays a movie to its end.  The file is tried below the "OV_Data" folder, as
// given, and below the data path.  Without a display procedure the frames go
// to the window directly (16 or 32 bits by the display depth).  The music
// track (-1 none) plays beside the movie.  0 when the game is inactive or the
// file does not open, else 1.
int binkPlay(const char* fileName, BinkDisplayFn display, BinkFrameFn frameCallback, int32_t format16,
             int32_t unused, int32_t musicTrack);
// Marks the playing movie finished.  Returns 1.
int binkStop();
// 1 pauses; 0 resumes with the clock restarted from the current frame, so no
// frames are skipped for the time away.  Returns 1.
int binkPause(int pause);
// The copy procedure handed to display procedures.
void binkUserPaintCallback(void* destination, int32_t pitch, int32_t x, int32_t y);
// The window display procedures, for 16-bit and 32-bit desktops.
void binkGdiDisplay16(BinkCopyFn copy);
void binkGdiDisplay32(BinkCopyFn copy);
