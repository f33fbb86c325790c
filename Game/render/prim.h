// 2-D drawing primitives: flat shapes in screen pixels from the top-left
// corner, in packed colours (red in the low byte).  A pixel (x, y) maps to
// GL as ((x + 0.325) / W * 2 - 1, 1 - (y + 0.325) / H * 2) for the screen
// size W x H, with identity matrices.  Each primitive sets the GL state it
// needs and puts back what it changed.  Built so far: the 2-D mode, filled,
// bevelled and outlined rectangles, triangles and lines, and the float
// rectangle clip and line-side test of screen-space picking; the other shapes and the hand
// over to the software 2-D layer come with the primitives' module.  Main
// thread, inside the render task.
#pragma once
#include <cstdint>

// A rectangle in screen pixels: left, top, right, bottom (right and bottom exclusive).
struct PrimRect {
    int32_t x0, y0, x1, y1;
};

// A triangle in screen pixels.
struct PrimTriangle {
    int32_t x0, y0, x1, y1, x2, y2;
};

// 1 between primEnter2D and primLeave2D.
extern int32_t primIn2DMode;

void primInit();
void primClose();
// Identity matrices, flat shading, no lighting, texturing, depth test, blending or alpha test.
void primEnter2D();
// Smooth shading, depth test, lighting and texturing on, the matrices back.
void primLeave2D();
// The x and y of a pixel position in GL units.
float primScreenToGLX(float x);
float primScreenToGLY(float y);

// A filled triangle, and its closed outline of the given line width.
void primTriangleFill2D(const PrimTriangle* triangle, uint32_t colour);
void primTriangleFrame2D(const PrimTriangle* triangle, int32_t width, uint32_t colour);

// A filled rectangle (blending as it is).
void primRectFill2D(const PrimRect* rect, uint32_t colour);
// A filled rectangle blended over what is there by the colour's alpha
// (blending on for the call).
void primRectFillTranslucent2D(const PrimRect* rect, uint32_t colour);
// A filled rectangle with its corners cut by (cutX, cutY) pixels.
void primRectBeveledFill2D(const PrimRect* rect, uint32_t colour, int32_t cutX, int32_t cutY);
// An outline of the given line width through columns x0 and x1, rows y0 and y1 - 1.
void primRectFrame2D(const PrimRect* rect, int32_t width, uint32_t colour);
// A one-pixel line, smoothed where the renderer smooths lines.
void primLine2D(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t colour);
// The same without smoothing.
void primLineNoSmooth2D(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t colour);

// A rectangle in floating-point units, lower corner first (x0 <= x1, y0 <= y1).
struct PrimRealRect {
    float x0, y0, x1, y1;
};
// The intersection of a and b into out; an empty one has zero width or height
// (its lower corner is lowered onto the upper one).
void primRectClipReal(PrimRealRect* out, const PrimRealRect* a, const PrimRealRect* b);
// The 2-D cross product of the line (x1, y1)-(x2, y2) and the point's offset
// from (x1, y1): above 0 when the point lies to the left of the line.
float primPointLineSide(float x, float y, float x1, float y1, float x2, float y2);
