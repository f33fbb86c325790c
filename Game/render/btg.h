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

// Frees the loaded background.
void btgRelease();
