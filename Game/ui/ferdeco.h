// Front-end decorations: stand-in until the module is built; borders are not drawn.
#pragma once
#include <cstdint>

#include "core/list.h"

// The bitmap border of a region, joined with its overlapping rectangles.
void ferBorderDraw(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t type, int32_t style,
                   LinkedList* overlays, int32_t blend);
