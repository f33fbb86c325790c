// 2-D drawing primitives: the 2-D mode, the shapes, and the rectangle
// geometry of picking and clipping.
#include "render/prim.h"

#include <GL/gl.h>

#include <cmath>

#include "core/calllog.h"
#include "core/debug.h"
#include "core/main.h"
#include "core/mainoptions.h"
#include "core/mem.h"
#include "render/color.h"
#include "render/glc.h"
#include "render/glcap.h"
#include "render/gldll.h"
#include "render/rndstate.h"
#include "render/view.h"

// Turns pixel shapes and world-space lines, circles, points and sprites into immediate-mode OpenGL
// calls through glDll. The 2-D shapes convert pixel positions to GL's -1..1 range, which fits the
// identity matrices primEnter2D loads, and many of them hand the shape to the glc layer instead
// while glcIsOn() is true. The 3-D part draws under the matrices in force and scales unit circles
// kept in primCircleCache. Line groups, loops and point batches keep state in file statics between
// a begin and an end call, so the calls of a pair must match. Some functions put back the GL state
// they found, others leave fixed values.
static constexpr float PRIM_TWO_PI = 6.283185307f;

// 1 between primEnter2D and primLeave2D. It is a flag and not a depth: after two enters the first
// leave already clears it.
int32_t primIn2DMode = 0;

// Every point sits this far into its pixel.
static constexpr float PRIM_PIXEL_OFFSET = 0.325f;

// Unit circles by segment count and axis, filled on demand by primCircleCacheFind. The list owns
// its entries until primClose frees them, and nothing is dropped before that, so it grows with
// each new pair of count and axis.
LinkedList primCircleCache = {};

void primInit()
{
    CALL_TRACE();
    listSetEmpty(&primCircleCache);
}

// Pointers to cached circles are dead after this, so no 3-D circle outline may be in progress.
void primClose()
{
    CALL_TRACE();
    listFreeAllObjects(&primCircleCache);
}

// Maps pixel columns 0..width onto -1..1. On a screen 640 wide, x = 320 gives 320.325 / 640 * 2 -
// 1, about 0.001, just right of the middle. The screen width must not be zero.
float primScreenToGLX(float x)
{
    return (x + PRIM_PIXEL_OFFSET) / float(mainScreenWidth) * 2.0f - 1.0f;
}

// Pixel rows count downwards while GL's y grows upwards, hence the subtraction from 1. On a screen
// 480 high, row 0 gives about 0.9986 and row 479 about -0.997.
float primScreenToGLY(float y)
{
    return 1.0f - (y + PRIM_PIXEL_OFFSET) / float(mainScreenHeight) * 2.0f;
}

static void primVertex(int32_t x, int32_t y)
{
    glDll.glVertex2f(primScreenToGLX(float(x)), primScreenToGLY(float(y)));
}

// Colours are packed with red in the lowest byte, then green, blue and alpha: 0x80FF4020 is red
// 0x20, green 0x40, blue 0xFF, alpha 0x80. The casts keep the low byte of each shift.
static void primColour4(uint32_t colour)
{
    glDll.glColor4ub(GLubyte(colour), GLubyte(colour >> 8), GLubyte(colour >> 16), GLubyte(colour >> 24));
}

// Drops the top byte; glColor3ub sets alpha to full, so outlines drawn this way come out opaque
// even when blending is on.
static void primColour3(uint32_t colour)
{
    glDll.glColor3ub(GLubyte(colour), GLubyte(colour >> 8), GLubyte(colour >> 16));
}

// Expects the modelview matrix mode to be current, because the first push and identity go to
// whichever stack is selected. With both matrices at identity, the output of primScreenToGLX and
// primScreenToGLY is used directly as clip coordinates.
void primEnter2D()
{
    glDll.glShadeModel(GL_FLAT);
    glDll.glDisable(GL_ALPHA_TEST);
    glDll.glDisable(GL_BLEND);
    glDll.glPushMatrix();
    glDll.glLoadIdentity();
    glDll.glMatrixMode(GL_PROJECTION);
    glDll.glPushMatrix();
    glDll.glLoadIdentity();
    // Back to modelview, so matrix calls made during the 2-D mode do not touch the projection
    // matrix.
    glDll.glMatrixMode(GL_MODELVIEW);
    rndSetLighting(0);
    rndSetTexturing(0);
    glDll.glDisable(GL_DEPTH_TEST);
    primIn2DMode = 1;
}

// Pops the two matrices that primEnter2D pushed, so the calls must pair up or the stacks drift.
// The other state is set to fixed 3-D values, not to what was found on entry: smooth shading,
// depth test, lighting and texturing on. Blending and the alpha test are not touched here.
void primLeave2D()
{
    glDll.glShadeModel(GL_SMOOTH);
    glDll.glEnable(GL_DEPTH_TEST);
    rndSetLighting(1);
    rndSetTexturing(1);
    glDll.glMatrixMode(GL_PROJECTION);
    glDll.glPopMatrix();
    // The modelview stack is popped last so that modelview is the current mode again on return.
    glDll.glMatrixMode(GL_MODELVIEW);
    glDll.glPopMatrix();
    primIn2DMode = 0;
}

// A filled polygon of n points, drawn whichever way it winds.
static void primPolygonFill(const int32_t (*points)[2], int n, uint32_t colour)
{
    // Callers may list their points in either direction, and a back-facing polygon would vanish
    // with culling on. GL_POLYGON also needs the points to form a convex shape.
    const GLboolean culling = glDll.glIsEnabled(GL_CULL_FACE);
    if (culling) {
        glDll.glDisable(GL_CULL_FACE);
    }
    primColour4(colour);
    glDll.glBegin(GL_POLYGON);
    for (int i = 0; i < n; ++i) {
        primVertex(points[i][0], points[i][1]);
    }
    glDll.glEnd();
    if (culling) {
        glDll.glEnable(GL_CULL_FACE);
    }
}

// A closed outline through n points in lines of the given width.
static void primOutline(const int32_t (*points)[2], int n, int32_t width, uint32_t colour)
{
    // Saves the line width so that the pop brings back the caller's. The attribute group does not
    // cover the current colour, which stays changed.
    glDll.glPushAttrib(GL_LINE_BIT);
    glDll.glLineWidth(GLfloat(width));
    primColour3(colour);
    glDll.glBegin(GL_LINE_LOOP);
    for (int i = 0; i < n; ++i) {
        primVertex(points[i][0], points[i][1]);
    }
    glDll.glEnd();
    glDll.glPopAttrib();
}

// The layer takes the corners as one flat array x0, y0, x1, y1, x2, y2, whereas the GL path wants
// pairs.
void primTriangleFill2D(const PrimTriangle* t, uint32_t colour)
{
    if (glcIsOn()) {
        const int32_t points[6] = {t->x0, t->y0, t->x1, t->y1, t->x2, t->y2};
        glcTriangleFill(points, colour);
        return;
    }
    const int32_t points[3][2] = {{t->x0, t->y0}, {t->x1, t->y1}, {t->x2, t->y2}};
    primPolygonFill(points, 3, colour);
}

void primTriangleFrame2D(const PrimTriangle* t, int32_t width, uint32_t colour)
{
    if (glcIsOn()) {
        const int32_t points[6] = {t->x0, t->y0, t->x1, t->y1, t->x2, t->y2};
        glcTriangleOutline(points, width, colour);
        return;
    }
    const int32_t points[3][2] = {{t->x0, t->y0}, {t->x1, t->y1}, {t->x2, t->y2}};
    primOutline(points, 3, width, colour);
}

// With the viewport spanning the screen, the fill covers columns x0 to x1 - 1 and rows y0 to y1 -
// 1: from 10 to 20 the edges lie at 10.325 and 20.325, which takes in the pixel centres 10.5 to
// 19.5 but not 20.5.
void primRectFill2D(const PrimRect* rect, uint32_t colour)
{
    if (glcIsOn()) {
        glcRectFill(rect, colour);
        return;
    }
    primColour4(colour);
    glDll.glBegin(GL_QUADS);
    // Top left, bottom left, bottom right, top right: counter-clockwise on screen, GL's default
    // front face, so culling need not be switched off as in primPolygonFill.
    primVertex(rect->x0, rect->y0);
    primVertex(rect->x0, rect->y1);
    primVertex(rect->x1, rect->y1);
    primVertex(rect->x1, rect->y0);
    glDll.glEnd();
}

// Blends with whatever blend function is set and puts back both switches as found. A stipple
// pattern would punch holes in the fill, so it is off during the draw.
void primRectFillBlend2D(const PrimRect* rect, uint32_t colour)
{
    const bool blending = glDll.glIsEnabled(GL_BLEND) != 0;
    const bool stipple = glDll.glIsEnabled(GL_POLYGON_STIPPLE) != 0;
    if (!blending) {
        glDll.glEnable(GL_BLEND);
    }
    if (stipple) {
        glDll.glDisable(GL_POLYGON_STIPPLE);
    }
    primRectFill2D(rect, colour);
    if (stipple) {
        glDll.glEnable(GL_POLYGON_STIPPLE);
    }
    if (!blending) {
        glDll.glDisable(GL_BLEND);
    }
}

// The renderer test comes before the layer test, so on the in-house software renderer the
// rectangle goes through primRectFillBlend2D even when the layer is on. Elsewhere the layer has
// its own blending call, and plain GL just needs blending enabled around the ordinary fill.
void primRectFillTranslucent2D(const PrimRect* rect, uint32_t colour)
{
    if (glCapMrx.inHouse && glCapRenderer.type == GLCAP_RENDERER_SOFTWARE) {
        primRectFillBlend2D(rect, colour);
        return;
    }
    if (glcIsOn()) {
        glcRectBlend(rect, colour);
        return;
    }
    const bool blending = glDll.glIsEnabled(GL_BLEND) != 0;
    if (!blending) {
        glDll.glEnable(GL_BLEND);
    }
    primRectFill2D(rect, colour);
    if (!blending) {
        glDll.glDisable(GL_BLEND);
    }
}

// Fills an octagon, cutting cutX by cutY off each corner; the layer draws the plain rectangle
// without the cuts. Each cut should be at most half its side, or the points cross and the polygon
// is no longer convex.
void primRectBeveledFill2D(const PrimRect* rect, uint32_t colour, int32_t cutX, int32_t cutY)
{
    if (glcIsOn()) {
        glcRectFill(rect, colour);
        return;
    }
    // Clockwise from the left end of the top edge. For a rectangle 0,0 to 100,40 with cuts of 5
    // the points begin (5,0), (95,0), (100,5), (100,35).
    const int32_t points[8][2] = {
        {rect->x0 + cutX, rect->y0}, {rect->x1 - cutX, rect->y0}, {rect->x1, rect->y0 + cutY},
        {rect->x1, rect->y1 - cutY}, {rect->x1 - cutX, rect->y1}, {rect->x0 + cutX, rect->y1},
        {rect->x0, rect->y1 - cutY}, {rect->x0, rect->y0 + cutY},
    };
    primPolygonFill(points, 8, colour);
}

void primRectBeveledFrame2D(const PrimRect* rect, int32_t width, uint32_t colour, int32_t cutX, int32_t cutY)
{
    // The same eight points as primRectBeveledFill2D, so a frame with equal cuts follows the edge
    // of the fill.
    const int32_t points[8][2] = {
        {rect->x0 + cutX, rect->y0}, {rect->x1 - cutX, rect->y0}, {rect->x1, rect->y0 + cutY},
        {rect->x1, rect->y1 - cutY}, {rect->x1 - cutX, rect->y1}, {rect->x0 + cutX, rect->y1},
        {rect->x0, rect->y1 - cutY}, {rect->x0, rect->y0 + cutY},
    };
    primOutline(points, 8, width, colour);
}

void primRectFrame2D(const PrimRect* rect, int32_t width, uint32_t colour)
{
    if (glcIsOn()) {
        glcRectOutline(rect, width, colour);
        return;
    }
    // The bottom side is drawn on row y1 - 1, the last row that primRectFill2D covers, while the
    // right side stands on column x1.
    const int32_t points[4][2] = {
        {rect->x0, rect->y0}, {rect->x1, rect->y0}, {rect->x1, rect->y1 - 1}, {rect->x0, rect->y1 - 1}};
    primOutline(points, 4, width, colour);
}

// The colours go to the corners in the order top left, bottom left, bottom right, top right, and
// GL blends between them across the quad.
void primRectGouraud2D(const PrimRect* rect, const uint32_t colours[4])
{
    if (glcIsOn()) {
        glcRectGradient(rect, colours);
        return;
    }
    // The 2-D mode runs flat shaded, which would give the whole quad a single colour. The switch
    // back to GL_FLAT at the end assumes that mode rather than restoring an earlier setting.
    glDll.glShadeModel(GL_SMOOTH);
    glDll.glBegin(GL_QUADS);
    primColour4(colours[0]);
    primVertex(rect->x0, rect->y0);
    primColour4(colours[1]);
    primVertex(rect->x0, rect->y1);
    primColour4(colours[2]);
    primVertex(rect->x1, rect->y1);
    primColour4(colours[3]);
    primVertex(rect->x1, rect->y0);
    glDll.glEnd();
    glDll.glShadeModel(GL_FLAT);
}

// The bound texture on a quad reaching row `bottom`, in a colour.
static void primTexturedQuad(const PrimRect* rect, int32_t bottom, uint32_t colour)
{
    // Modulate multiplies the texture by the colour, so white leaves the image as it is and other
    // colours tint it. The caller must have bound the texture already.
    const int environment = rndSetTexEnv(RND_TEXENV_MODULATE);
    const int texturing = rndSetTexturing(1);
    primColour4(colour);
    glDll.glBegin(GL_QUADS);
    glDll.glTexCoord2f(0.0f, 0.0f);
    primVertex(rect->x0, rect->y0);
    glDll.glTexCoord2f(0.0f, 1.0f);
    primVertex(rect->x0, bottom);
    glDll.glTexCoord2f(1.0f, 1.0f);
    primVertex(rect->x1, bottom);
    glDll.glTexCoord2f(1.0f, 0.0f);
    primVertex(rect->x1, rect->y0);
    glDll.glEnd();
    // The values returned by the two set calls are handed back here, so the texture state does not
    // leak into the untextured shapes drawn next.
    rndSetTexturing(texturing);
    rndSetTexEnv(environment);
}

// The quad stops at y1 - 1, one row short of the other two textured rectangles: from y0 = 0 to y1
// = 64 the image is squeezed into a height of 63.
void primRectTextured2D(const PrimRect* rect)
{
    primTexturedQuad(rect, rect->y1 - 1, 0xFFFFFFFFu);
}

// Uses the same texture coordinates as primRectTextured2D, with the top of the quad at t = 0; what
// differs is that the quad reaches y1.
void primRectTexturedFlip2D(const PrimRect* rect)
{
    primTexturedQuad(rect, rect->y1, 0xFFFFFFFFu);
}

void primRectTexturedColor2D(const PrimRect* rect, uint32_t colour)
{
    primTexturedQuad(rect, rect->y1, colour);
}

// One straight line of a width.
static void primLineWidth(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t width, uint32_t colour)
{
    glDll.glPushAttrib(GL_LINE_BIT);
    glDll.glLineWidth(GLfloat(width));
    primColour3(colour);
    glDll.glBegin(GL_LINES);
    primVertex(x0, y0);
    primVertex(x1, y1);
    glDll.glEnd();
    glDll.glPopAttrib();
}

// Draws the four sides, shortened where a corner is round, then a quarter arc in each gap. Bits 1,
// 2, 4 and 8 of corners round the top left, top right, bottom right and bottom left, so 5 rounds
// the top left and bottom right and leaves the other two square.
void primRectCornerFrame2D(const PrimRect* rect, int32_t width, uint32_t colour, int32_t radiusX, int32_t radiusY,
                           uint32_t corners)
{
    // Corner k: its bit, centre, and the arc from the side before it to the side after it.
    const int32_t l = rect->x0, t = rect->y0, r = rect->x1, b = rect->y1;
    const bool tl = (corners & 1u) != 0, tr = (corners & 2u) != 0, br = (corners & 4u) != 0, bl = (corners & 8u) != 0;
    // With l = 0, r = 100, radiusX = 8 and corners = 1, the top side runs from 8 to 100: the round
    // left corner takes its radius off and the square right one does not.
    primLineWidth(tl ? l + radiusX : l, t, tr ? r - radiusX : r, t, width, colour);
    primLineWidth(r, tr ? t + radiusY : t, r, br ? b - radiusY : b, width, colour);
    primLineWidth(br ? r - radiusX : r, b, bl ? l + radiusX : l, b, width, colour);
    primLineWidth(l, bl ? b - radiusY : b, l, tl ? t + radiusY : t, width, colour);
    // Segments count for a full circle, so a quarter arc gets a fourth of them: two lines with 8,
    // a single straight line with 4. Small radii do with the single line.
    const int32_t segments = radiusX > 4 || radiusY > 4 ? 8 : 4;
    const struct {
        bool round;
        PrimOval oval;
        // Angles start at the top and run clockwise as a fraction of a full turn. The top left
        // corner therefore starts at three quarters, pointing left, and ends a quarter later,
        // pointing up.
        float start;
    } arcs[4] = {
        {tl, {l + radiusX, t + radiusY, radiusX, radiusY}, PRIM_TWO_PI * 0.75f},
        {tr, {r - radiusX, t + radiusY, radiusX, radiusY}, 0.0f},
        {br, {r - radiusX, b - radiusY, radiusX, radiusY}, PRIM_TWO_PI * 0.25f},
        {bl, {l + radiusX, b - radiusY, radiusX, radiusY}, PRIM_TWO_PI * 0.5f},
    };
    for (const auto& arc : arcs) {
        if (arc.round) {
            // The arcs are 2 pixels wide whatever width the sides have.
            primArcFrame2D(&arc.oval, arc.start, arc.start + PRIM_TWO_PI * 0.25f, 2, segments, colour);
        }
    }
}

// primRectCornerFrame2D with four round corners and a fixed segment count. Four segments to the
// circle leave one line per corner, so the corners come out as straight cuts between the ends of
// the sides.
void primRectRoundedFrame2D(const PrimRect* rect, int32_t width, uint32_t colour, int32_t radiusX, int32_t radiusY)
{
    const int32_t l = rect->x0, t = rect->y0, r = rect->x1, b = rect->y1;
    primLineWidth(l + radiusX, t, r - radiusX, t, width, colour);
    primLineWidth(r, t + radiusY, r, b - radiusY, width, colour);
    primLineWidth(r - radiusX, b, l + radiusX, b, width, colour);
    primLineWidth(l, b - radiusY, l, t + radiusY, width, colour);
    const PrimOval ovals[4] = {{l + radiusX, t + radiusY, radiusX, radiusY},
                               {r - radiusX, t + radiusY, radiusX, radiusY},
                               {r - radiusX, b - radiusY, radiusX, radiusY},
                               {l + radiusX, b - radiusY, radiusX, radiusY}};
    const float starts[4] = {PRIM_TWO_PI * 0.75f, 0.0f, PRIM_TWO_PI * 0.25f, PRIM_TWO_PI * 0.5f};
    for (int k = 0; k < 4; ++k) {
        primArcFrame2D(&ovals[k], starts[k], starts[k] + PRIM_TWO_PI * 0.25f, 2, 4, colour);
    }
}

// The colour of nested outline i of count: colourA first, then blending
// towards colourB.
static uint32_t primGradientColour(uint32_t colourA, uint32_t colourB, int32_t i, int32_t count)
{
    // The weight falls from 1 towards 0: with count = 4, outline 1 gets 0.75 and outline 4 gets 0.
    // Treating i = 0 apart also keeps a count of 0 from dividing zero by zero.
    return i == 0 ? colourA : colorBlend(colourA, colourB, 1.0f - float(i) / float(count));
}

// Draws count + 1 nested outlines, each one pixel further in. They are 2 pixels wide, so
// neighbours overlap and leave no gaps. The unnamed width parameter has no effect. A rectangle
// less than 2 * count across turns inside out in its last outlines.
void primRectFrameGradient(const PrimRect* rect, int32_t, uint32_t colourA, uint32_t colourB, uint16_t count)
{
    // The counter is 32 bits wide while count is 16, so the loop still ends when count is 65535.
    for (int32_t i = 0; i <= count; ++i) {
        const PrimRect inner{rect->x0 + i, rect->y0 + i, rect->x1 - i, rect->y1 - i};
        primRectFrame2D(&inner, 2, primGradientColour(colourA, colourB, i, count));
    }
}

// Nests like primRectFrameGradient, but the radii stay the same as the rectangles shrink, so the
// corner centres move inwards with each step.
void primRectRoundedGradient(const PrimRect* rect, int32_t, uint32_t colourA, uint32_t colourB, uint16_t count,
                             uint16_t radiusX, uint16_t radiusY)
{
    for (int32_t i = 0; i <= count; ++i) {
        const PrimRect inner{rect->x0 + i, rect->y0 + i, rect->x1 - i, rect->y1 - i};
        primRectRoundedFrame2D(&inner, 2, primGradientColour(colourA, colourB, i, count), radiusX, radiusY);
    }
}

// The cuts stay constant from one outline to the next, which keeps the slanted corner edges
// parallel.
void primRectBeveledGradient(const PrimRect* rect, int32_t, uint32_t colourA, uint32_t colourB, uint16_t count,
                             uint16_t cutX, uint16_t cutY)
{
    for (int32_t i = 0; i <= count; ++i) {
        const PrimRect inner{rect->x0 + i, rect->y0 + i, rect->x1 - i, rect->y1 - i};
        primRectBeveledFrame2D(&inner, 2, primGradientColour(colourA, colourB, i, count), cutX, cutY);
    }
}

// A point at an angle on an oval of GL radii around a GL centre.
static void primOvalVertex(float x, float y, float radiusX, float radiusY, float angle)
{
    glDll.glVertex2f(x + radiusX * std::sin(angle), y + radiusY * std::cos(angle));
}

// The arc through the 2-D layer: lines between its points in pixels.
static void primArcLayerDraw(const PrimOval* oval, float start, float end, int32_t width, int32_t segments,
                             uint32_t colour)
{
    const float step = PRIM_TWO_PI / float(segments);
    // Cosine is subtracted because pixel rows grow downwards; that gives the same clockwise angles
    // as primOvalVertex. The casts drop the fraction towards zero, so opposite points stay
    // symmetric around the centre.
    const auto point = [oval](float angle, int32_t* px, int32_t* py) {
        *px = oval->centreX + int32_t(float(oval->radiusX) * std::sin(angle));
        *py = oval->centreY - int32_t(float(oval->radiusY) * std::cos(angle));
    };
    int32_t x0, y0;
    point(start, &x0, &y0);
    // The inner points lie on multiples of step strictly between start and end. For 8 segments and
    // a full turn from 0, first is 1 and last is floor(7.99) = 7; the 0.01 keeps an end that falls
    // on a multiple from being counted twice.
    const int32_t first = int32_t(std::floor(start / step)) + 1;
    const int32_t last = int32_t(std::floor(end / step - 0.01f));
    // The extra round after last draws the closing line to the exact end angle. In the example
    // that makes 8 lines, and when no multiple lies between the ends it makes a single one.
    for (int32_t k = first; k <= last + 1; ++k) {
        int32_t x1, y1;
        point(k <= last ? float(k) * step : end, &x1, &y1);
        glcLine(x0, y0, x1, y1, width, colour);
        x0 = x1;
        y0 = y1;
    }
}

// Segments is the count for a full circle and the arc takes its share of it. Below 1 nothing is
// drawn, which also keeps the step from dividing by zero.
void primArcFrame2D(const PrimOval* oval, float start, float end, int32_t width, int32_t segments, uint32_t colour)
{
    if (segments < 1) {
        return;
    }
    if (glcIsOn()) {
        primArcLayerDraw(oval, start, end, width, segments, colour);
        return;
    }
    const float x = primScreenToGLX(float(oval->centreX));
    const float y = primScreenToGLY(float(oval->centreY));
    // A radius is a length, so it is scaled without the pixel offset or the shift by 1: 32 pixels
    // on a screen 640 wide become 0.1. Separate x and y scales keep a circle round on a screen
    // that is not square.
    const float rx = float(oval->radiusX) / float(mainScreenWidth) * 2.0f;
    const float ry = float(oval->radiusY) / float(mainScreenHeight) * 2.0f;
    const float step = PRIM_TWO_PI / float(segments);
    glDll.glPushAttrib(GL_LINE_BIT);
    glDll.glLineWidth(GLfloat(width));
    primColour3(colour);
    glDll.glBegin(GL_LINE_STRIP);
    primOvalVertex(x, y, rx, ry, start);
    // The same choice of inner points as in primArcLayerDraw, so both paths bend at the same
    // angles; here the two ends are sent separately, before and after the loop.
    const int32_t first = int32_t(std::floor(start / step)) + 1;
    const int32_t last = int32_t(std::floor(end / step - 0.01f));
    for (int32_t k = first; k <= last; ++k) {
        primOvalVertex(x, y, rx, ry, float(k) * step);
    }
    primOvalVertex(x, y, rx, ry, end);
    glDll.glEnd();
    glDll.glPopAttrib();
}

// The layer path fills the square around the circle instead of the circle itself.
void primCircleFill2D(int32_t x, int32_t y, int32_t radius, int32_t segments, uint32_t colour)
{
    if (segments < 1) {
        return;
    }
    if (glcIsOn()) {
        const PrimRect square = {x - radius, y - radius, x + radius, y + radius};
        glcRectFill(&square, colour);
        return;
    }
    const float cx = primScreenToGLX(float(x));
    const float cy = primScreenToGLY(float(y));
    const float rx = float(radius) / float(mainScreenWidth) * 2.0f;
    const float ry = float(radius) / float(mainScreenHeight) * 2.0f;
    // primOvalVertex goes clockwise, which is back-facing under GL's default front face, so the
    // fan would disappear with culling on.
    const GLboolean culling = glDll.glIsEnabled(GL_CULL_FACE);
    if (culling) {
        glDll.glDisable(GL_CULL_FACE);
    }
    primColour4(colour);
    glDll.glBegin(GL_TRIANGLE_FAN);
    glDll.glVertex2f(cx, cy);
    for (int32_t k = 0; k < segments; ++k) {
        primOvalVertex(cx, cy, rx, ry, float(k) * PRIM_TWO_PI / float(segments));
    }
    // Repeats the point at angle 0 exactly; without it the fan would stay open by one slice.
    primOvalVertex(cx, cy, rx, ry, 0.0f);
    glDll.glEnd();
    if (culling) {
        glDll.glEnable(GL_CULL_FACE);
    }
}

// Position and radius are already in GL units, unlike the pixel arguments of primCircleFill2D. The
// line width is the one in force.
void primCircleFrameGL2D(float x, float y, float radius, int32_t segments, uint32_t colour)
{
    if (segments < 1) {
        return;
    }
    // The radius counts in horizontal units, so the vertical one is stretched by the screen's
    // aspect: at 640 by 480, a radius of 0.3 becomes 0.4 vertically and the circle looks round.
    const float vertical = radius * float(mainScreenWidth) / float(mainScreenHeight);
    primColour3(colour);
    glDll.glBegin(GL_LINE_STRIP);
    glDll.glVertex2f(x, y + vertical);
    for (int32_t k = 1; k <= segments + 1; ++k) {
        primOvalVertex(x, y, radius, vertical, float(k) * PRIM_TWO_PI / float(segments));
    }
    glDll.glEnd();
}

// A disc that is solid out to the inner radius and fades to nothing at the outer one. The angle
// step divides by segments - 1, so fewer than 2 segments must be refused.
void primRingFade2D(int32_t x, int32_t y, int32_t inner, int32_t outer, int32_t segments, uint32_t colour)
{
    if (segments < 2) {
        return;
    }
    const float cx = primScreenToGLX(float(x));
    const float cy = primScreenToGLY(float(y));
    const float sx = 2.0f / float(mainScreenWidth);
    const float sy = 2.0f / float(mainScreenHeight);
    const GLubyte r = GLubyte(colour), g = GLubyte(colour >> 8), b = GLubyte(colour >> 16);
    // The first fan starts from the points straight below the centre.
    float innerX = cx, innerY = cy - float(inner) * sy;
    float outerX = cx, outerY = cy - float(outer) * sy;
    // Blending and smooth shading carry the fade from alpha 255 to 0; flat shading would give each
    // triangle one alpha. Both are set to the 2-D mode's values at the end, whatever they were
    // before.
    glDll.glEnable(GL_BLEND);
    glDll.glShadeModel(GL_SMOOTH);
    for (int32_t k = 1; k <= segments; ++k) {
        const float angle = float(k) * PRIM_TWO_PI / float(segments - 1);
        const float nextInnerX = cx + float(inner) * sx * std::sin(angle);
        const float nextInnerY = cy + float(inner) * sy * std::cos(angle);
        const float nextOuterX = cx + float(outer) * sx * std::sin(angle);
        const float nextOuterY = cy + float(outer) * sy * std::cos(angle);
        // The fan turns around the previous inner point: its first triangle is the solid slice to
        // the centre, and the next two form the fading strip between the inner and outer edges.
        glDll.glBegin(GL_TRIANGLE_FAN);
        glDll.glColor4ub(r, g, b, 255);
        glDll.glVertex2f(innerX, innerY);
        glDll.glVertex2f(cx, cy);
        glDll.glVertex2f(nextInnerX, nextInnerY);
        glDll.glColor4ub(r, g, b, 0);
        glDll.glVertex2f(nextOuterX, nextOuterY);
        glDll.glVertex2f(outerX, outerY);
        glDll.glEnd();
        // This slice's far edge becomes the next one's near edge, so neighbours share exact
        // vertices and show no seam.
        innerX = nextInnerX;
        innerY = nextInnerY;
        outerX = nextOuterX;
        outerY = nextOuterY;
    }
    glDll.glDisable(GL_BLEND);
    glDll.glShadeModel(GL_FLAT);
}

void primLineThick2D(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t width, uint32_t colour)
{
    primLineWidth(x0, y0, x1, y1, width, colour);
}

// Whether primLoopBegin2D turned blending on.
static bool primLoopBlendTurnedOn = false;

// Leaves a line loop open for primLoopVertex2D until primLoopEnd2D. In between just vertex and
// colour calls are legal in GL, which is why the state is set before glBegin.
void primLoopBegin2D(int32_t width, uint32_t colour)
{
    // Cleared first, so that the end call switches blending off just when this begin switched it
    // on.
    primLoopBlendTurnedOn = false;
    if (glCapSupported(GL_LINE_SMOOTH)) {
        if (!glDll.glIsEnabled(GL_BLEND)) {
            glDll.glEnable(GL_BLEND);
            primLoopBlendTurnedOn = true;
        }
        glDll.glEnable(GL_LINE_SMOOTH);
    }
    glDll.glPushAttrib(GL_LINE_BIT);
    glDll.glLineWidth(GLfloat(width));
    primColour3(colour);
    glDll.glBegin(GL_LINE_LOOP);
}

// Takes GL coordinates, not pixels; a caller with pixel positions converts them with
// primScreenToGLX and primScreenToGLY.
void primLoopVertex2D(float x, float y)
{
    glDll.glVertex2f(x, y);
}

void primLoopEnd2D()
{
    glDll.glEnd();
    glDll.glPopAttrib();
    if (primLoopBlendTurnedOn) {
        glDll.glDisable(GL_BLEND);
        primLoopBlendTurnedOn = false;
    }
    // Has to follow the pop: the line attributes were saved after smoothing was enabled, so
    // popping them turns smoothing back on.
    glDll.glDisable(GL_LINE_SMOOTH);
}

// Points of a square alpha mask around (x - before, y - before).
static void primSoftDot(int32_t x, int32_t y, uint32_t colour, const uint8_t* mask, int32_t size, int32_t before)
{
    const GLubyte r = GLubyte(colour), g = GLubyte(colour >> 8), b = GLubyte(colour >> 16);
    // The mask values serve as alpha, so they have no effect without blending. Afterwards blending
    // is off and the colour is opaque black, whatever was set before.
    glDll.glEnable(GL_BLEND);
    glDll.glBegin(GL_POINTS);
    for (int32_t row = 0; row < size; ++row) {
        for (int32_t column = 0; column < size; ++column) {
            glDll.glColor4ub(r, g, b, mask[row * size + column]);
            primVertex(x - before + column, y - before + row);
        }
    }
    glDll.glEnd();
    glDll.glDisable(GL_BLEND);
    glDll.glColor4ub(0, 0, 0, 255);
}

// The mask is 4 by 4 and starts one pixel before the point, covering x - 1 to x + 2 and the same
// in y. The strongest four points are (x, y) and its neighbours to the right and below.
void primSoftDot3x3(int32_t x, int32_t y, uint32_t colour)
{
    static constexpr uint8_t mask[16] = {28, 56, 56, 28, 56, 116, 116, 56, 56, 116, 116, 56, 28, 56, 56, 28};
    primSoftDot(x, y, colour, mask, 4, 1);
}

// A 6 by 6 mask starting two pixels before the point, so it covers x - 2 to x + 3 and the same in
// y.
void primSoftDot4x4(int32_t x, int32_t y, uint32_t colour)
{
    static constexpr uint8_t mask[36] = {8,  18, 38,  38,  18, 8,  20, 52, 90, 90, 52, 20, 38, 90, 158, 158, 90, 38,
                                         38, 90, 158, 158, 90, 38, 20, 52, 90, 90, 52, 20, 8,  18, 38,  38,  18, 8};
    primSoftDot(x, y, colour, mask, 6, 2);
}

void primLineNoSmooth2D(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t colour)
{
    primColour3(colour);
    glDll.glBegin(GL_LINES);
    primVertex(x0, y0);
    primVertex(x1, y1);
    glDll.glEnd();
}

// Picks the layer, the plain line or the smoothed line. Smoothing writes the edge coverage into
// alpha, so it needs blending on to show; both switches are undone after the draw, blending just
// if it was off before.
void primLine2D(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t colour)
{
    if (glcIsOn()) {
        glcLine(x0, y0, x1, y1, 1, colour);
        return;
    }
    if (!glCapSupported(GL_LINE_SMOOTH)) {
        primLineNoSmooth2D(x0, y0, x1, y1, colour);
        return;
    }
    const GLboolean blending = glDll.glIsEnabled(GL_BLEND);
    if (!blending) {
        glDll.glEnable(GL_BLEND);
    }
    glDll.glEnable(GL_LINE_SMOOTH);
    primLineNoSmooth2D(x0, y0, x1, y1, colour);
    glDll.glDisable(GL_LINE_SMOOTH);
    if (!blending) {
        glDll.glDisable(GL_BLEND);
    }
}

// The intersection of two rectangles of either kind; an empty one has its
// lower corner lowered onto the upper one.
template <typename Rect> static Rect* primClip(Rect* out, const Rect* a, const Rect* b)
{
    // Each field is computed from the same field of a and b and those are not read again, so out
    // may be the same object as a or b.
    out->x0 = a->x0 > b->x0 ? a->x0 : b->x0;
    out->y0 = a->y0 > b->y0 ? a->y0 : b->y0;
    out->x1 = a->x1 < b->x1 ? a->x1 : b->x1;
    out->y1 = a->y1 < b->y1 ? a->y1 : b->y1;
    // Rectangles that miss each other give x0 above x1: 0..10 against 20..30 yields 20 and 10, and
    // x0 is lowered to 10. The width becomes zero, never negative, so callers can test for x0 ==
    // x1.
    if (out->x0 > out->x1) {
        out->x0 = out->x1;
    }
    if (out->y0 > out->y1) {
        out->y0 = out->y1;
    }
    return out;
}

PrimRect* primRectClip(PrimRect* out, const PrimRect* a, const PrimRect* b)
{
    return primClip(out, a, b);
}

// Moves each side in by n without checking the size: a rectangle 10 wide inset by 6 ends with x0
// two above x1.
void primRectInset(PrimRect* rect, uint16_t n)
{
    rect->x0 += n;
    rect->y0 += n;
    rect->x1 -= n;
    rect->y1 -= n;
}

// Each glGetError call returns one pending error and clears it, so the loop empties the queue. It
// must not run between glBegin and glEnd.
void primGLErrorReport(const char* file, int32_t line)
{
    // A lost context can keep answering with an error: the pass stops after
    // as many reads as GL has error flags, many times over.
    for (int reads = 0; reads < 64; ++reads) {
        const GLenum error = glDll.glGetError();
        if (error == GL_NO_ERROR) {
            return;
        }
        // On the GLCAP_RENDERER_OPENGL type errors are still read and cleared, but not reported.
        if (glCapRenderer.type != GLCAP_RENDERER_OPENGL) {
            debugWarningPrintf(file, line, "glGetError returned '%s'", viewGLErrorName(error));
        }
    }
}

// Steps through an eighth of the circle in whole numbers and mirrors each point into the other
// seven. For radius 3 it visits (0,3), (1,3) and (2,2), then stops as x passes y. A negative
// radius draws nothing.
void primCircleMidpoint(int32_t cx, int32_t cy, int32_t radius, uint32_t colour)
{
    int32_t x = 0;
    int32_t y = radius;
    int32_t d = 1 - radius;
    glDll.glPushAttrib(GL_POINT_BIT);
    glDll.glPointSize(4.0f);
    primColour3(colour);
    while (x <= y) {
        debugPrintf("\nCirclePoints %d %d %d %d", cx, cy, x, y);
        const int32_t points[8][2] = {{x, y}, {y, x}, {-x, y}, {-y, x}, {x, -y}, {y, -x}, {-x, -y}, {-y, -x}};
        glDll.glBegin(GL_POINTS);
        for (const auto& p : points) {
            primVertex(cx + p[0], cy + p[1]);
        }
        glDll.glEnd();
        // d tells whether the midpoint between the next two candidate rows is inside the circle.
        // Negative keeps y; otherwise y drops by one. For radius 3, d goes from -2 to 1, then to 2
        // with y lowered to 2.
        if (d < 0) {
            d += 2 * x + 3;
        } else {
            d += 2 * (x - y) + 5;
            --y;
        }
        ++x;
    }
    glDll.glPopAttrib();
}

void primRectClipReal(PrimRealRect* out, const PrimRealRect* a, const PrimRealRect* b)
{
    primClip(out, a, b);
}

// The cross product of the line's direction and the vector to the point: zero on the line,
// positive to the left when y grows upwards. For the line (0,0) to (10,0) and the point (5,3) it
// is 30. The size also grows with the line's length, so it is no distance.
float primPointLineSide(float x, float y, float x1, float y1, float x2, float y2)
{
    return (x2 - x1) * (y - y1) - (y2 - y1) * (x - x1);
}

// ---------------------------------------------------------------- 3-D

CircleCacheEntry* primCircleCacheMake(int32_t segments, uint16_t axis)
{
    // The points follow the entry in the same block. There is one more than the segments, as the
    // last point repeats the first and closes the outline.
    const size_t bytes = sizeof(CircleCacheEntry) + sizeof(Vector3) * size_t(segments + 1);
    auto* entry = static_cast<CircleCacheEntry*>(memAlloc(bytes, 0));
    entry->pointCount = segments + 1;
    entry->axis = axis;
    for (int32_t k = 0; k <= segments; ++k) {
        const float a = float(k) * PRIM_TWO_PI / float(segments);
        const float sine = std::sin(a);
        const float cosine = std::cos(a);
        // A unit circle in the plane across the axis, which callers scale by their radius, so one
        // entry serves all sizes. Values other than the X and Y axes fall through to Z.
        entry->points[k] = axis == PRIM_AXIS_X   ? Vector3{0.0f, cosine, sine}
                           : axis == PRIM_AXIS_Y ? Vector3{sine, 0.0f, cosine}
                                                 : Vector3{sine, cosine, 0.0f};
    }
    // The list node sits inside the entry, so the entry must not be freed while it is linked.
    listAppend(&primCircleCache, &entry->node, entry);
    return entry;
}

// A linear search, cheap as long as few combinations are in use. The count is compared with
// segments + 1 because entries store points, not segments.
static const CircleCacheEntry* primCircleCacheFind(int32_t segments, uint16_t axis)
{
    for (ListNode* node = primCircleCache.head; node != nullptr; node = node->next) {
        const auto* entry = static_cast<const CircleCacheEntry*>(node->object);
        if (entry->pointCount == segments + 1 && entry->axis == axis) {
            return entry;
        }
    }
    return primCircleCacheMake(segments, axis);
}

// Line smoothing with normal blending, when the renderer smooths lines;
// returns whether blending was on before.
static bool primSmoothLinesOn(bool* smoothed)
{
    *smoothed = glCapSupported(GL_LINE_SMOOTH) != 0;
    const bool blending = glDll.glIsEnabled(GL_BLEND) != 0;
    if (*smoothed) {
        if (!blending) {
            glDll.glEnable(GL_BLEND);
        }
        glDll.glEnable(GL_LINE_SMOOTH);
        rndSetAdditiveBlend(0);
    }
    return blending;
}

// Undoes just what primSmoothLinesOn changed; the additive setting it cleared stays cleared.
static void primSmoothLinesOff(bool smoothed, bool blending)
{
    if (smoothed) {
        if (!blending) {
            glDll.glDisable(GL_BLEND);
        }
        glDll.glDisable(GL_LINE_SMOOTH);
    }
}

// The open group of 3-D lines: the line state set at its start, and whether
// a line list is open for the group's next lines.
struct PrimLineGroup {
    // Set from primLinesBegin3D to primLinesEnd3D; drawing calls then leave the smoothing and
    // blending alone.
    bool active;
    bool smoothed;
    bool blending;
    // Smooth shading was already set in this group, so later circles need not close the list for
    // it.
    bool shaded;
    // While set, GL is inside glBegin, so any state change or other glBegin has to go through
    // primLinesListClose first.
    bool listOpen;
};
static PrimLineGroup primLineGroup = {};

// Saves the per-line state changes and list starts when many lines follow. Groups do not nest: a
// second begin is ignored, and the first end closes the group.
void primLinesBegin3D()
{
    if (primLineGroup.active) {
        return;
    }
    primLineGroup.active = true;
    primLineGroup.blending = primSmoothLinesOn(&primLineGroup.smoothed);
    primLineGroup.shaded = false;
    primLineGroup.listOpen = false;
}

static void primLinesListClose()
{
    if (primLineGroup.listOpen) {
        glDll.glEnd();
        primLineGroup.listOpen = false;
    }
}

void primLinesEnd3D()
{
    if (!primLineGroup.active) {
        return;
    }
    // The list must be closed before the smoothing is undone, since glDisable is not allowed
    // inside glBegin.
    primLinesListClose();
    primSmoothLinesOff(primLineGroup.smoothed, primLineGroup.blending);
    primLineGroup.active = false;
}

// Starts a line list: inside a group the open one goes on.
static void primLinesListOpen()
{
    // Outside a group each call starts its own list, which primLinesListDone closes again. Inside
    // one the list stays open across calls, and primLinesListDone does nothing.
    if (!primLineGroup.active) {
        glDll.glBegin(GL_LINES);
    } else if (!primLineGroup.listOpen) {
        glDll.glBegin(GL_LINES);
        primLineGroup.listOpen = true;
    }
}

static void primLinesListDone()
{
    if (!primLineGroup.active) {
        glDll.glEnd();
    }
}

// Works alone or inside a group. Alone, it sets and undoes the smoothing itself; in a group it
// adds two vertices to the shared list.
void primLine3D(const Vector3* a, const Vector3* b, uint32_t colour)
{
    bool smoothed = false;
    bool blending = false;
    if (!primLineGroup.active) {
        blending = primSmoothLinesOn(&smoothed);
    }
    // Colour may change inside an open list, so lines of different colours can share one.
    primColour4(colour);
    primLinesListOpen();
    glDll.glVertex3f(a->x, a->y, a->z);
    glDll.glVertex3f(b->x, b->y, b->z);
    primLinesListDone();
    if (!primLineGroup.active) {
        primSmoothLinesOff(smoothed, blending);
    }
}

// Lies in the plane of the centre's z, its points running clockwise seen from positive z. Callers
// check that segments is at least 1.
static void primCircleFan3D(const Vector3* centre, float radius, int32_t segments)
{
    glDll.glBegin(GL_TRIANGLE_FAN);
    glDll.glVertex3f(centre->x, centre->y, centre->z);
    for (int32_t k = 0; k < segments; ++k) {
        const float a = float(k) * PRIM_TWO_PI / float(segments);
        glDll.glVertex3f(centre->x + radius * std::sin(a), centre->y + radius * std::cos(a), centre->z);
    }
    glDll.glVertex3f(centre->x, centre->y + radius, centre->z);
    glDll.glEnd();
}

void primCircleFill3D(const Vector3* centre, float radius, int32_t segments, uint32_t colour)
{
    if (segments < 1) {
        return;
    }
    primColour4(colour);
    primCircleFan3D(centre, radius, segments);
}

// The alpha argument replaces the colour's top byte: 0.5 becomes 127. It should lie in 0..1, as
// the cast to a byte wraps larger values.
void primCircleFillFade3D(const Vector3* centre, float radius, int32_t segments, uint32_t colour, float alpha)
{
    if (segments < 1) {
        return;
    }
    const bool blending = glDll.glIsEnabled(GL_BLEND) != 0;
    // If blending was already on, the caller's blend mode is kept; normal blending is chosen just
    // when it is switched on here.
    if (!blending) {
        glDll.glEnable(GL_BLEND);
        rndSetAdditiveBlend(0);
    }
    glDll.glColor4ub(GLubyte(colour), GLubyte(colour >> 8), GLubyte(colour >> 16), GLubyte(int32_t(255.0f * alpha)));
    primCircleFan3D(centre, radius, segments);
    if (!blending) {
        glDll.glDisable(GL_BLEND);
    }
}

// Draws a circle across the given axis, with optional lines from the centre to its points. Inside
// a group the vertices go to the shared list, outside it the outline is one strip with its own
// smoothing.
void primCircleFrame3D(const Vector3* centre, float radius, int32_t segments, int32_t spokes, uint32_t colour,
                       uint16_t axis)
{
    if (segments < 1) {
        return;
    }
    const CircleCacheEntry* circle = primCircleCacheFind(segments, axis);
    bool smoothed = false;
    bool blending = false;
    const auto point = [&](int32_t k) {
        const Vector3& p = circle->points[k];
        glDll.glVertex3f(centre->x + radius * p.x, centre->y + radius * p.y, centre->z + radius * p.z);
    };
    if (!primLineGroup.active) {
        glDll.glShadeModel(GL_SMOOTH);
        blending = primSmoothLinesOn(&smoothed);
        primColour4(colour);
        glDll.glBegin(GL_LINE_STRIP);
        for (int32_t k = 0; k < circle->pointCount; ++k) {
            point(k);
        }
        glDll.glEnd();
    } else {
        // Inside a group the outline joins the open line list, segment by
        // segment: every list closed and opened again costs the library a
        // draw call, and a group holds hundreds of circles.
        if (!primLineGroup.shaded) {
            // glShadeModel is not allowed inside glBegin, so an open list is closed for it. The
            // shaded flag limits this to the first circle of a group.
            primLinesListClose();
            glDll.glShadeModel(GL_SMOOTH);
            primLineGroup.shaded = true;
        }
        primColour4(colour);
        primLinesListOpen();
        // A line list takes vertices in pairs, so each inner point is sent twice: as the end of
        // one segment and the start of the next.
        for (int32_t k = 1; k < circle->pointCount; ++k) {
            point(k - 1);
            point(k);
        }
    }
    if (spokes > 0) {
        // Whole-number spacing, at least 1 so that the loop moves on when there are more spokes
        // than segments. With 16 segments and 4 spokes the step is 4 and k takes 0, 4, 8, 12 and
        // 16, the last lying over the first. With 5 spokes the step is 3 and six lines appear.
        const int32_t step = segments / spokes > 0 ? segments / spokes : 1;
        primLinesListOpen();
        for (int32_t k = 0; k <= segments; k += step) {
            const Vector3& p = circle->points[k];
            glDll.glVertex3f(centre->x, centre->y, centre->z);
            glDll.glVertex3f(centre->x + radius * p.x, centre->y + radius * p.y, centre->z + radius * p.z);
        }
        primLinesListDone();
    }
    if (!primLineGroup.active) {
        primSmoothLinesOff(smoothed, blending);
    }
}

void primCircleFrameZ3D(const Vector3* centre, float radius, int32_t segments, uint32_t colour)
{
    primCircleFrame3D(centre, radius, segments, 0, colour, PRIM_AXIS_Z);
}

// Opens its own strip, so it must not be called while a line group has its list open. The loop
// includes k = segments, which brings the outline back to its start.
void primEllipseFrame3D(const Vector3* centre, float radiusX, float radiusY, uint32_t colour, int32_t segments)
{
    if (segments < 1) {
        return;
    }
    primColour4(colour);
    glDll.glBegin(GL_LINE_STRIP);
    for (int32_t k = 0; k <= segments; ++k) {
        const float a = float(k) * PRIM_TWO_PI / float(segments);
        glDll.glVertex3f(centre->x + radiusX * std::sin(a), centre->y + radiusY * std::cos(a), centre->z);
    }
    glDll.glEnd();
}

void primPoint3D(const Vector3* p, uint32_t colour)
{
    primColour4(colour);
    glDll.glBegin(GL_POINTS);
    glDll.glVertex3f(p->x, p->y, p->z);
    glDll.glEnd();
}

void primPointSized3D(const Vector3* p, float size, uint32_t colour)
{
    glDll.glPointSize(size);
    primPoint3D(p, colour);
    // Returns to GL's default size, not to the one found. glPointSize is not allowed inside
    // glBegin, so this call cannot be part of a point batch.
    glDll.glPointSize(1.0f);
}

// Blends with the function in force. As in primCircleFillFade3D, alpha should lie in 0..1 and
// replaces the colour's own top byte.
void primPointSizedAlpha3D(const Vector3* p, float size, uint32_t colour, float alpha)
{
    const bool blending = glDll.glIsEnabled(GL_BLEND) != 0;
    if (!blending) {
        glDll.glEnable(GL_BLEND);
    }
    glDll.glPointSize(size);
    glDll.glColor4ub(GLubyte(colour), GLubyte(colour >> 8), GLubyte(colour >> 16), GLubyte(int32_t(255.0f * alpha)));
    glDll.glBegin(GL_POINTS);
    glDll.glVertex3f(p->x, p->y, p->z);
    glDll.glEnd();
    glDll.glPointSize(1.0f);
    if (!blending) {
        glDll.glDisable(GL_BLEND);
    }
}

// Whether the running point batch turned blending on.
static bool primPointsBlendOn = false;
// Whether this batch fades points by alpha; fixed at the begin call so that each primPointsColor3D
// in the batch takes the same path.
static bool primPointsBlendFast = false;

// Leaves glBegin open for the caller's colours and vertices until primPointsEnd3D, so blending and
// size are settled first. The size is applied just when smooth points are supported; otherwise the
// current one stays.
void primPointsBegin3D(float size)
{
    if (glCapSupported(GL_POINT_SMOOTH)) {
        glDll.glPointSize(size);
    }
    primPointsBlendFast = glCapIsFast(GL_BLEND) != 0;
    primPointsBlendOn = false;
    if (primPointsBlendFast && !glDll.glIsEnabled(GL_BLEND)) {
        glDll.glEnable(GL_BLEND);
        primPointsBlendOn = true;
    }
    if (primPointsBlendFast) {
        rndSetAdditiveBlend(0);
    }
    glDll.glBegin(GL_POINTS);
}

// With fast blending the intensity goes into alpha; otherwise the channels are darkened, which
// looks the same over black. A channel of 200 at intensity 0.5 gives k = 127 and 200 * 127 >> 8 =
// 99. Intensity should lie in 0..1, since the mask wraps larger values.
void primPointsColor3D(uint32_t colour, float intensity)
{
    const uint32_t k = uint32_t(int32_t(255.0f * intensity)) & 0xFFu;
    const uint32_t r = colour & 0xFFu, g = (colour >> 8) & 0xFFu, b = (colour >> 16) & 0xFFu;
    if (primPointsBlendFast) {
        glDll.glColor4ub(GLubyte(r), GLubyte(g), GLubyte(b), GLubyte(k));
    } else {
        glDll.glColor4ub(GLubyte(r * k >> 8), GLubyte(g * k >> 8), GLubyte(b * k >> 8), 255);
    }
}

void primPointsEnd3D()
{
    // The batch must be closed before blending can be switched off.
    glDll.glEnd();
    if (primPointsBlendOn) {
        glDll.glDisable(GL_BLEND);
        primPointsBlendOn = false;
    }
}

// First device-flag word: the device draws a sprite bright in one pass.
constexpr uint32_t DEVICE_NO_SECOND_PASS = 0x80000;

// Texturing on, the texture bound; an image with alpha blends additively.
static void primSpriteTexture(TextureHandle texture)
{
    rndSetTexturing(1);
    trBind(texture);
    // The entry is looked up for valid handles, and a missing one counts as having no alpha. For
    // such textures the blend state stays as the caller left it.
    const TextureEntry* entry = texture != TR_INVALID_HANDLE ? trEntryGet(texture) : nullptr;
    if (entry != nullptr && (entry->flags & TF_ALPHA)) {
        glDll.glEnable(GL_BLEND);
        glDll.glDisable(GL_ALPHA_TEST);
        rndSetAdditiveBlend(1);
    }
}

// The quad lies at z = 0 around a two-number centre, so the modelview matrix in force has to place
// and turn it.
static void primSpriteQuad(const float centre[2], float half)
{
    glDll.glBegin(GL_QUADS);
    glDll.glTexCoord2f(0.0f, 0.0f);
    glDll.glVertex3f(centre[0] - half, centre[1] - half, 0.0f);
    glDll.glTexCoord2f(1.0f, 0.0f);
    glDll.glVertex3f(centre[0] + half, centre[1] - half, 0.0f);
    glDll.glTexCoord2f(1.0f, 1.0f);
    glDll.glVertex3f(centre[0] + half, centre[1] + half, 0.0f);
    glDll.glTexCoord2f(0.0f, 1.0f);
    glDll.glVertex3f(centre[0] - half, centre[1] + half, 0.0f);
    glDll.glEnd();
}

// Switches blending off even if it was on before the sprite; texturing stays on.
static void primSpriteEnd()
{
    glDll.glDisable(GL_BLEND);
    rndSetAdditiveBlend(0);
}

void primSprite3D(const float centre[2], float size, uint32_t colour, TextureHandle texture)
{
    const float half = size * 0.5f;
    primSpriteTexture(texture);
    primColour4(colour);
    primSpriteQuad(centre, half);
    // Devices that draw the first quad dim get a grey second pass.
    if (!(mainRendererCaps & DEVICE_NO_SECOND_PASS)) {
        // The second quad covers the same place; with additive blending its grey light adds to the
        // first and brightens the sprite.
        glDll.glColor4ub(172, 172, 172, 255);
        primSpriteQuad(centre, half);
    }
    primSpriteEnd();
}

// The biased sprite: the colour's channels / 256, as the draw colour and,
// on the in-house renderer, as the pixel-transfer biases for the draw.
static void primSpriteBiasedDraw(const float centre[2], float half, uint32_t colour, TextureHandle texture, float alpha)
{
    primSpriteTexture(texture);
    // Dividing by 256 keeps a full channel just below 1: 255 gives about 0.996. The colour's top
    // byte is unused, as alpha comes as its own argument.
    const float r = float(colour & 0xFFu) / 256.0f;
    const float g = float((colour >> 8) & 0xFFu) / 256.0f;
    const float b = float((colour >> 16) & 0xFFu) / 256.0f;
    const bool biased = glCapMrx.inHouse != 0;
    if (biased) {
        glDll.glPixelTransferf(GL_RED_BIAS, r);
        glDll.glPixelTransferf(GL_GREEN_BIAS, g);
        glDll.glPixelTransferf(GL_BLUE_BIAS, b);
    }
    glDll.glColor4f(r, g, b, alpha);
    primSpriteQuad(centre, half);
    if (biased) {
        // Pixel-transfer biases are global and would also tint later texture uploads, so they go
        // back to GL's default of 0 straight after the draw.
        glDll.glPixelTransferf(GL_RED_BIAS, 0.0f);
        glDll.glPixelTransferf(GL_GREEN_BIAS, 0.0f);
        glDll.glPixelTransferf(GL_BLUE_BIAS, 0.0f);
    }
    primSpriteEnd();
}

// Without colour bias support this becomes the ordinary sprite, including its possible second
// pass.
void primSpriteBiased3D(const float centre[2], float size, uint32_t colour, TextureHandle texture)
{
    if (!glCapSupported(GLCAP_COLOR_BIAS)) {
        primSprite3D(centre, size, colour, texture);
        return;
    }
    primSpriteBiasedDraw(centre, size * 0.5f, colour, texture, 1.0f);
}

void primSpriteBiasedAlpha3D(const float centre[2], float size, uint32_t colour, TextureHandle texture, float alpha)
{
    primSpriteBiasedDraw(centre, size / 2.0f, colour, texture, alpha);
}
