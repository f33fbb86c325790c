// 2-D drawing primitives: the 2-D mode, the shapes built so far, and the
// float rectangle clip and line-side test of picking.
#include "render/prim.h"

#include <GL/gl.h>

#include "core/calllog.h"
#include "core/main.h"
#include "render/glcap.h"
#include "render/gldll.h"
#include "render/rndstate.h"

int32_t primIn2DMode = 0;

// Every point sits this far into its pixel.
static constexpr float PRIM_PIXEL_OFFSET = 0.325f;

void primInit()
{
    CALL_TRACE();
}

void primClose()
{
    CALL_TRACE();
}

float primScreenToGLX(float x)
{
    return (x + PRIM_PIXEL_OFFSET) / float(mainScreenWidth) * 2.0f - 1.0f;
}

float primScreenToGLY(float y)
{
    return 1.0f - (y + PRIM_PIXEL_OFFSET) / float(mainScreenHeight) * 2.0f;
}

static void primVertex(int32_t x, int32_t y)
{
    glDll.glVertex2f(primScreenToGLX(float(x)), primScreenToGLY(float(y)));
}

static void primColour4(uint32_t colour)
{
    glDll.glColor4ub(GLubyte(colour), GLubyte(colour >> 8), GLubyte(colour >> 16), GLubyte(colour >> 24));
}

static void primColour3(uint32_t colour)
{
    glDll.glColor3ub(GLubyte(colour), GLubyte(colour >> 8), GLubyte(colour >> 16));
}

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
    glDll.glMatrixMode(GL_MODELVIEW);
    rndSetLighting(0);
    rndSetTexturing(0);
    glDll.glDisable(GL_DEPTH_TEST);
    primIn2DMode = 1;
}

void primLeave2D()
{
    glDll.glShadeModel(GL_SMOOTH);
    glDll.glEnable(GL_DEPTH_TEST);
    rndSetLighting(1);
    rndSetTexturing(1);
    glDll.glMatrixMode(GL_PROJECTION);
    glDll.glPopMatrix();
    glDll.glMatrixMode(GL_MODELVIEW);
    glDll.glPopMatrix();
    primIn2DMode = 0;
}

// A filled polygon of n points, drawn whichever way it winds.
static void primPolygonFill(const int32_t (*points)[2], int n, uint32_t colour)
{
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

void primTriangleFill2D(const PrimTriangle* t, uint32_t colour)
{
    const int32_t points[3][2] = {{t->x0, t->y0}, {t->x1, t->y1}, {t->x2, t->y2}};
    primPolygonFill(points, 3, colour);
}

void primTriangleFrame2D(const PrimTriangle* t, int32_t width, uint32_t colour)
{
    const int32_t points[3][2] = {{t->x0, t->y0}, {t->x1, t->y1}, {t->x2, t->y2}};
    primOutline(points, 3, width, colour);
}

void primRectFill2D(const PrimRect* rect, uint32_t colour)
{
    primColour4(colour);
    glDll.glBegin(GL_QUADS);
    primVertex(rect->x0, rect->y0);
    primVertex(rect->x0, rect->y1);
    primVertex(rect->x1, rect->y1);
    primVertex(rect->x1, rect->y0);
    glDll.glEnd();
}

void primRectFillTranslucent2D(const PrimRect* rect, uint32_t colour)
{
    const bool blending = glDll.glIsEnabled(GL_BLEND) != 0;
    if (!blending) {
        glDll.glEnable(GL_BLEND);
    }
    primRectFill2D(rect, colour);
    if (!blending) {
        glDll.glDisable(GL_BLEND);
    }
}

void primRectBeveledFill2D(const PrimRect* rect, uint32_t colour, int32_t cutX, int32_t cutY)
{
    const int32_t points[8][2] = {
        {rect->x0 + cutX, rect->y0}, {rect->x1 - cutX, rect->y0}, {rect->x1, rect->y0 + cutY},
        {rect->x1, rect->y1 - cutY}, {rect->x1 - cutX, rect->y1}, {rect->x0 + cutX, rect->y1},
        {rect->x0, rect->y1 - cutY}, {rect->x0, rect->y0 + cutY},
    };
    primPolygonFill(points, 8, colour);
}

void primRectFrame2D(const PrimRect* rect, int32_t width, uint32_t colour)
{
    const int32_t points[4][2] = {
        {rect->x0, rect->y0}, {rect->x1, rect->y0}, {rect->x1, rect->y1 - 1}, {rect->x0, rect->y1 - 1}};
    primOutline(points, 4, width, colour);
}

void primLineNoSmooth2D(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t colour)
{
    primColour3(colour);
    glDll.glBegin(GL_LINES);
    primVertex(x0, y0);
    primVertex(x1, y1);
    glDll.glEnd();
}

void primLine2D(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t colour)
{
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

void primRectClipReal(PrimRealRect* out, const PrimRealRect* a, const PrimRealRect* b)
{
    out->x0 = a->x0 > b->x0 ? a->x0 : b->x0;
    out->y0 = a->y0 > b->y0 ? a->y0 : b->y0;
    out->x1 = a->x1 < b->x1 ? a->x1 : b->x1;
    out->y1 = a->y1 < b->y1 ? a->y1 : b->y1;
    if (out->x0 > out->x1) {
        out->x0 = out->x1;
    }
    if (out->y0 > out->y1) {
        out->y0 = out->y1;
    }
}

float primPointLineSide(float x, float y, float x1, float y1, float x2, float y2)
{
    return (x2 - x1) * (y - y1) - (y2 - y1) * (x - x1);
}
