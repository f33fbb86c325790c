// Glide frame-buffer access: the board library "glide2x.dll" of 3Dfx boards,
// loaded by name and never linked.  It counts the boards for the device list,
// binds the calls the movie player writes frames with, and wraps locking
// and swapping.  No such library exists on this system, so every query
// finds no board and nothing binds.  Main thread.
#pragma once
#include <cstdint>

// 1 when the library reports at least one board, with 1 stored in *found
// (when given); 0 otherwise, *found untouched.  The library is released after.
int glideBoardsQuery(int* found);
// Loads (or finds) the library and binds its frame-buffer calls; the bound
// flag is set when every call but the idle one was found.
void glideBind();
// Releases the library and clears the bound flag (the renderer went away).
void glideUnload();
// 1 while the calls are bound.
int glideIsPresent();
// With a stride: locks the back buffer for writing in 5-6-5 pixels, top row
// first; returns its address and stores the stride in bytes, or 0 (stride 0)
// when not bound or the lock fails.  Without one: unlocks; returns null.
void* glideLfbLock(int32_t* stride);
// Shows the back buffer at the next vertical retrace (when bound).
void glideBufferSwap();
