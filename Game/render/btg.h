// Background: stand-in until the module is built; each call is only logged.
#pragma once
#include <cstdint>

void btgInit();
void btgClose();

// Loads a background file (a data file name).
void btgLoad(const char* path);
// The background's orientation, in degrees.
void btgAzimuthSet(float degrees);
void btgElevationSet(float degrees);

// The orientation last set, in degrees, and the file last loaded ("" none):
// what a saved game keeps.
float btgAzimuthGet();
float btgElevationGet();
const char* btgFileName();
// Loads the last file again (a saved game's background, set by btgLoad's
// name and the setters).
void btgReload();

// Frees the loaded background.
void btgRelease();
