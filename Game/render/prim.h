// Primitives: stand-in until the module is built; each call is only logged.
#pragma once
#include <cstdint>

// A rectangle in screen pixels: left, top, right, bottom (right and bottom exclusive).
struct PrimRect {
    int32_t x0, y0, x1, y1;
};

void primInit();
void primClose();
// A filled rectangle.
void primRectFill2D(const PrimRect* rect, uint32_t colour);
// A filled rectangle with its corners cut by (cutX, cutY) pixels.
void primRectBeveledFill2D(const PrimRect* rect, uint32_t colour, int32_t cutX, int32_t cutY);
