// 2-D drawing primitives: flat shapes in screen pixels from the top-left
// corner, in packed colours (red in the low byte).  A pixel (x, y) maps to
// GL as ((x + 0.325) / W * 2 - 1, 1 - (y + 0.325) / H * 2) for the screen
// size W x H, with identity matrices; radii map as r / W * 2 across and
// r / H * 2 down.  Angles of arcs and circles start straight up and run
// clockwise.  Each primitive sets the GL state it needs and puts back what it
// changed.  Main thread, inside the render task.
//
// 3-D primitives draw in the current model-view space: lines, filled and
// outlined circles (outlines from unit circles cached per segment count and
// axis for the whole run), points and point batches, and camera-facing
// sprites at z = 0 for engine glows and navigation lights.
#pragma once
#include <cstdint>

#include "core/list.h"
#include "core/vecmath.h"
#include "render/tr.h"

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

// Empties the circle cache; frees every cached circle.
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
// The same with blending on and polygon stipple off for the call.
void primRectFillBlend2D(const PrimRect* rect, uint32_t colour);
// A filled rectangle blended over what is there by the colour's alpha
// (blending on for the call).
void primRectFillTranslucent2D(const PrimRect* rect, uint32_t colour);
// A filled rectangle with its corners cut by (cutX, cutY) pixels, and its outline.
void primRectBeveledFill2D(const PrimRect* rect, uint32_t colour, int32_t cutX, int32_t cutY);
void primRectBeveledFrame2D(const PrimRect* rect, int32_t width, uint32_t colour, int32_t cutX, int32_t cutY);
// An outline of the given line width through columns x0 and x1, rows y0 and y1 - 1.
void primRectFrame2D(const PrimRect* rect, int32_t width, uint32_t colour);
// A smooth-shaded quad: colours[0] at (x0, y0), [1] at (x0, y1), [2] at (x1, y1), [3] at (x1, y0).
void primRectGouraud2D(const PrimRect* rect, const uint32_t colours[4]);
// The bound texture on a white quad, modulated: uv (0, 0) at the top left,
// (1, 1) at (x1, y1 - 1); the flip form reaches row y1; the colour form tints
// (alpha included) and reaches (x1, y1).
void primRectTextured2D(const PrimRect* rect);
void primRectTexturedFlip2D(const PrimRect* rect);
void primRectTexturedColor2D(const PrimRect* rect, uint32_t colour);
// An outline with corners rounded by (radiusX, radiusY): each corner one chord.
void primRectRoundedFrame2D(const PrimRect* rect, int32_t width, uint32_t colour, int32_t radiusX, int32_t radiusY);
// Corners in the mask (bit 0 top left, 1 top right, 2 bottom right, 3
// bottom left) rounded, the others square.
void primRectCornerFrame2D(const PrimRect* rect, int32_t width, uint32_t colour, int32_t radiusX, int32_t radiusY,
                           uint32_t corners);
// count + 1 outlines of width 2, each one pixel further in, from colourA
// blending towards colourB.
void primRectFrameGradient(const PrimRect* rect, int32_t unused, uint32_t colourA, uint32_t colourB, uint16_t count);
void primRectRoundedGradient(const PrimRect* rect, int32_t unused, uint32_t colourA, uint32_t colourB, uint16_t count,
                             uint16_t radiusX, uint16_t radiusY);
void primRectBeveledGradient(const PrimRect* rect, int32_t unused, uint32_t colourA, uint32_t colourB, uint16_t count,
                             uint16_t cutX, uint16_t cutY);

// An ellipse in pixels: centre and radii.
struct PrimOval {
    int32_t centreX, centreY, radiusX, radiusY;
};
// A line strip along the oval from angle start to end (radians), through the
// points of a circle of `segments` steps that lie between them.
void primArcFrame2D(const PrimOval* oval, float start, float end, int32_t width, int32_t segments, uint32_t colour);
// A filled circle of `segments` steps.
void primCircleFill2D(int32_t x, int32_t y, int32_t radius, int32_t segments, uint32_t colour);
// A circle outline in GL units, its vertical radius stretched by W / H.
void primCircleFrameGL2D(float x, float y, float radius, int32_t segments, uint32_t colour);
// A disc opaque out to the inner radius that fades to nothing at the outer.
void primRingFade2D(int32_t x, int32_t y, int32_t inner, int32_t outer, int32_t segments, uint32_t colour);
// A one-pixel line, smoothed where the renderer smooths lines.
void primLine2D(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t colour);
// The same without smoothing.
void primLineNoSmooth2D(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t colour);
// A line of the given width.
void primLineThick2D(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t width, uint32_t colour);
// A smoothed line loop of vertices in GL units.
void primLoopBegin2D(int32_t width, uint32_t colour);
void primLoopVertex2D(float x, float y);
void primLoopEnd2D();
// Soft dots of 4 x 4 points (x - 1 .. x + 2) and 6 x 6 points (x - 2 .. x + 3)
// with a round alpha mask.
void primSoftDot3x3(int32_t x, int32_t y, uint32_t colour);
void primSoftDot4x4(int32_t x, int32_t y, uint32_t colour);

// The intersection of two rectangles; an empty one has zero width or height.
PrimRect* primRectClip(PrimRect* out, const PrimRect* a, const PrimRect* b);
// Moves all four sides inwards by n.
void primRectInset(PrimRect* rect, uint16_t n);
// Reads every pending GL error and warns of each (naming the file and line)
// unless the renderer is a plain OpenGL library.
void primGLErrorReport(const char* file, int32_t line);
// A debugging aid: the midpoint-circle walk's points, four pixels each,
// every step printed.
void primCircleMidpoint(int32_t cx, int32_t cy, int32_t radius, uint32_t colour);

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

// ---------------------------------------------------------------- 3-D

// Axes of cached unit circles: the circle lies perpendicular to x, y or z.
constexpr uint16_t PRIM_AXIS_X = 0; // points (0, cos a, sin a)
constexpr uint16_t PRIM_AXIS_Y = 1; // points (sin a, 0, cos a)
constexpr uint16_t PRIM_AXIS_Z = 2; // points (sin a, cos a, 0)

// A unit circle of segments + 1 points (the last equals the first).
struct CircleCacheEntry {
    ListNode node;
    int32_t pointCount;
    uint16_t axis;
    Vector3 points[];
};
// Per program: the cached circles.
extern LinkedList primCircleCache;
CircleCacheEntry* primCircleCacheMake(int32_t segments, uint16_t axis);

// A line, smoothed and blended where the renderer smooths lines.
// Between primLinesBegin3D and primLinesEnd3D, the lines and circle frames
// find the line state set once for the group: smoothing and blending are
// switched on at the start and back at the end, and consecutive lines go out
// as one line list; the pixels are those of the single calls. No other GL
// call may come inside the group.
void primLinesBegin3D();
void primLinesEnd3D();
void primLine3D(const Vector3* a, const Vector3* b, uint32_t colour);
// A filled circle at z = centre.z; the fade form in an alpha (0..1),
// blended for the call.
void primCircleFill3D(const Vector3* centre, float radius, int32_t segments, uint32_t colour);
void primCircleFillFade3D(const Vector3* centre, float radius, int32_t segments, uint32_t colour, float alpha);
// A circle outline on an axis from the cache, with `spokes` lines from the
// centre when above 0.
void primCircleFrame3D(const Vector3* centre, float radius, int32_t segments, int32_t spokes, uint32_t colour,
                       uint16_t axis);
void primCircleFrameZ3D(const Vector3* centre, float radius, int32_t segments, uint32_t colour);
void primEllipseFrame3D(const Vector3* centre, float radiusX, float radiusY, uint32_t colour, int32_t segments);
void primPoint3D(const Vector3* p, uint32_t colour);
void primPointSized3D(const Vector3* p, float size, uint32_t colour);
void primPointSizedAlpha3D(const Vector3* p, float size, uint32_t colour, float alpha);
// A batch of points: begin, then a colour and glVertex3f per point, end.
void primPointsBegin3D(float size);
void primPointsColor3D(uint32_t colour, float intensity);
void primPointsEnd3D();
// A square sprite at z = 0 around centre[0..1] with a texture: an image with
// alpha draws additively.
void primSprite3D(const float centre[2], float size, uint32_t colour, TextureHandle texture);
// The colour also as pixel-transfer biases where the renderer can bias
// colours; the alpha form always.
void primSpriteBiased3D(const float centre[2], float size, uint32_t colour, TextureHandle texture);
void primSpriteBiasedAlpha3D(const float centre[2], float size, uint32_t colour, TextureHandle texture, float alpha);
