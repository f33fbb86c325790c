// The 2-D layer: stand-in until the module is built, for what the program
// shell calls.  Until it exists it is off.
#pragma once
#include <cstdint>

// Nonzero while the 2-D layer is on.
int glcIsOn();
// Marks the whole screen dirty for one pass over all back buffers.
void glcRedrawAll();
// Marks the whole screen dirty for two passes over all back buffers.
void glcRedrawAllTwice();

void glcInit();
void glcClose();
// 1 switches the layer on, 0 off; returns the previous state.
int glcSwitch(int32_t on);
// Presents the 2-D layer's buffer into the frame (0: the back buffer).
void glcPresent(int32_t target);
