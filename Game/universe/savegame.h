// Saved games: stand-in until the module is built, for the check the load
// screens make before a save is started and the game start's reads.
#pragma once
#include <cstdint>

// 0 when the file is a saved game this program can load; -2 when it was
// written by another version; another negative number for any other fault.
// The stand-in answers sgCheckGameFileResult (0 until set).
int32_t sgCheckGameFile(const char* fileName);
extern int32_t sgCheckGameFileResult;
// Opens a saved game and reads its version and header: 0 when it cannot.
int32_t sgOpenGameFile(const char* fileName);

// Reads the rest of the opened game.
void sgReadGameBody();
