// Level of detail: stand-in until the module is built; each call is only logged.
#pragma once
#include <cstdint>

void detailInit();
void detailClose();
// Counts polygons sent this frame, for the regulation.  Stand-in: nothing.
void detailPolysAdd(int32_t polygons);
// Level of detail back to its defaults.
void detailReset();
