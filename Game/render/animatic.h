// Animatics: the numbered movies between campaign missions and of the
// mission scripts.  "Movies\animatics.lst" maps numbers to movie names; a
// movie may have a subtitle script in the cinematics language beside it
// ("Movies\<name>.script"), whose events run in step with the frames.  Around
// a movie the sound stops (volumes kept), the screen is cleared and the
// cursor hidden; everything is put back after.  Main thread.
#pragma once
#include <cstdint>

#include "render/bink.h"

struct NisHeader;

constexpr int32_t ANIMATIC_COUNT = 19;
constexpr int32_t ANIMATIC_NAME_CAPACITY = 32;

// The movie name of each number, empty when not set.
extern char animaticNames[ANIMATIC_COUNT][ANIMATIC_NAME_CAPACITY];

// Clears the table and reads the list when it exists.  Lines longer than 4
// characters that begin with neither ";" nor "/" read "%d %s"; numbers outside
// the table and names too long for it are skipped.
void animaticListLoad();
void animaticListClear();
// Plays movie number n of the table with its subtitles, or with a negative
// number the file given, without subtitles.  0 in the tutorial, for an empty
// entry or when the player cannot start; else the player's result.
int animaticPlay(int32_t number, const char* fileName);
// The restoring half of animaticPlay.
void animaticEnd();
// The display procedures: drawn through the renderer, or straight into the
// Glide frame buffer.
void binkSimpleDisplayProc(BinkCopyFn copy);
void animaticGlideDisplay(BinkCopyFn copy);
// The per-frame callback: runs the subtitle events up to the frame's time.
void animaticFrameCallback(int32_t frames);
// Reads a movie's subtitle script (French and German from their language
// folders) into a new cinematics record on the game heap: no events when the
// path is null or names no file.
NisHeader* animaticSubtitlesLoad(const char* path);
