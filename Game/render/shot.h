// Screenshots and pictures: stand-in until the module is built; it only counts
// the screenshots it is given.
#pragma once
#include <cstdint>

// Writes the next screenshot from RGB pixels of the whole screen, bottom row first.
void shotSave(const uint8_t* pixels, int32_t width, int32_t height);
// Screenshots given since start-up.
extern int32_t shotSavedCount;
