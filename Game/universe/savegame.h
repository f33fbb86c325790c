// Saved games: writing a running game to a file and the two-step load around
// the game's set-up.  The chunk stream is core/sgchunk.h, the object and blob
// tables universe/sgtable.h.  Main thread only; a save runs between universe
// ticks.
#pragma once
#include <cstddef>
#include <cstdint>

// Saves the running game under a data name (the data folder's prefix + name,
// "/" or "\\" separators).  1 saved; 0 when the file could not be written or
// the game holds something that cannot be saved (the reason is reported as
// a non-fatal error and the game goes on).  A failed save leaves the earlier
// file of that name as it was.
int32_t sgWriteGameFile(const char* fileName);

// 0 when the file is a saved game this program can load (version, header and
// the framing of every chunk check out); -2 when it was written by another
// version; -1 for a missing, unreadable or damaged file.
int32_t sgCheckGameFile(const char* fileName);
// The same for a file's bytes.
int32_t sgCheckGameBytes(const uint8_t* bytes, size_t size);

// First step of a load: reads the whole file, checks it as sgCheckGameFile
// does and takes its header (players, names, races, colours, the game
// description or mission, the statics to load).  1 when the game can be set
// up from it; 0 (nothing of the file taken) otherwise.
int32_t sgOpenGameFile(const char* fileName);
// The same for a file's bytes (copied).
int32_t sgOpenGameBytes(const uint8_t* bytes, size_t size);

// Second step, after the game's set-up: reads everything after the header and
// releases the file.  1 loaded; 0 when the file was refused part-way (the
// caller ends the load as an aborted one).
int32_t sgReadGameBody();
