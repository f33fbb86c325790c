// The 2-D layer: what the program shell calls.  Until it exists it is off.
#pragma once

// Nonzero while the 2-D layer is on.
int glcIsOn();
// Marks the whole screen dirty for two passes over all back buffers.
void glcRedrawAllTwice();
