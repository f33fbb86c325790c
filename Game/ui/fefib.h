// Front-end screen files: loading, checking and placing for the display size.
//
// A screen file is read whole, every offset, count and string checked against
// its size, and parsed into the records of ui/fib.h; its screens join the
// front end's screen table.  Atoms are authored for a 640 x 480 layout and
// centred on larger displays (or stretched to the edges they touch); an atom
// wholly outside the layout is hidden.  Main thread only.
#pragma once
#include <cstddef>
#include <cstdint>

#include "ui/fib.h"

// Folder of the game's screen files.
#define FE_SCREEN_FOLDER "FEMan\\"

// Loads a screen file (a missing file or a damaged one is a fatal error that
// names the file and the fault) and registers its screens.
FibFile* feFibLoad(const char* fileName);
// The same from bytes in memory (the bytes are copied); fileName names the
// file in the fatal error.
FibFile* feFibFromBytes(const uint8_t* bytes, size_t size, const char* fileName);
// Whether the bytes are a sound screen file; when not, the fault goes to why.
bool feFibCheck(const uint8_t* bytes, size_t size, char* why, size_t whySize);
// Removes the file's screens from the screen table and frees it.
void feFibUnload(FibFile* file);

// x + (screen width - 640) / 2 and y + (screen height - 480) / 2.
int32_t feCentreX(int32_t x);
int32_t feCentreY(int32_t y);
// Places an atom from its layout fields for the current display size: stretched
// or centred, flagged hidden when no corner lies in the layout.
void feAtomPlace(FibAtom* atom);
