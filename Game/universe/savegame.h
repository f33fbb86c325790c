// Saved games: stand-in until the module is built, for the check the load
// screens make before a save is started.
#pragma once
#include <cstdint>

// 0 when the file is a saved game this program can load; -2 when it was
// written by another version; another negative number for any other fault.
// The stand-in answers sgCheckGameFileResult (0 until set).
int32_t sgCheckGameFile(const char* fileName);
extern int32_t sgCheckGameFileResult;
