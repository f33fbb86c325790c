// The software 2-D layer: while it is on, the front end draws into a 32-bit
// back buffer in main memory, and each frame only the area that changed in
// the last frames (plus the mouse cursor's) is copied to the screen through
// 32x32 textures on screen-aligned quads (64x64 for a full redraw), or on the
// in-house Direct3D renderer through its pitched-pixel call.  While on, six
// entries of the GL table (glRasterPos2f, glDrawPixels, glColor3ub, glClear
// and the called glEnable and glDisable) point here, so that pixel blocks
// drawn through GL land in the back buffer.
//
// The drawing functions take screen pixels with y growing downwards from the
// top edge; the back buffer keeps its bottom row first (buffer row r is what
// GL would draw in window row r).  Everything drawn is clipped to the buffer
// and marks its area dirty.  Main thread only.
#pragma once
#include <cstdint>
#include <vector>

#include <GL/gl.h>

#include "render/color.h"
#include "render/gldll.h"

struct PrimRect;

// Slots of dirty rectangles: one per GL back buffer (2 or 3).
constexpr int32_t GLC_SLOTS = 3;
// Rows of the triangle span table.
constexpr int32_t GLC_SPAN_ROWS = 1200;
// The glyph coverage format of the fonts' pixel blocks.
constexpr GLenum GLC_GLYPH_FORMAT = 0x8051;

// A rectangle in screen pixels (y downwards); all four -1 when empty.
struct GlcRect {
    int32_t left = -1, top = -1, right = -1, bottom = -1;
};

struct GlcSlot {
    GlcRect dirty;          // what changed in the frame drawn into this slot
    GlcRect cursor;         // the cursor's area when the slot was presented
    int32_t fullRedraw = 0; // frames left that redraw the whole screen
};

struct GlcBackBuffer {
    int32_t on = 0;
    int32_t slots = 2;      // from glCapBufferCount
    int32_t savedSlots = 2; // taken at start-up and every switch-on
    int32_t current = 0;
    // The back buffer: width x height RGBA pixels, bottom row first; empty
    // while the layer is off.
    std::vector<uint32_t> pixels;
    int32_t width = 0, height = 0;
    int32_t pitch = 0;    // bytes per row
    int32_t topRow = -1;  // the highest row index
    int32_t originX = 0, originY = 0;
    GlcSlot slot[GLC_SLOTS];
    // Upload tiles.
    std::vector<GLuint> tiles;
    int32_t stripMode = 0;   // one row of tiles reused row after row
    int32_t highestTile = 0; // highest tile index used since the last shrink
    std::vector<uint8_t> scratch; // one 64x64 tile of 4-byte texels
    GLuint backgroundTexture = 0, blackTexture = 0;
    // Mirrored GL state.
    uint8_t blend = 0, alphaTest = 0, scissor = 0;
    uint8_t colour[3] = {0, 0, 0};
    int32_t rasterX = 0, rasterY = 0; // GL window coordinates
    // The table's entries when the layer switched on.
    decltype(GLFunctionTable::glRasterPos2f) savedRasterPos2f = nullptr;
    decltype(GLFunctionTable::glDrawPixels) savedDrawPixels = nullptr;
    decltype(GLFunctionTable::glColor3ub) savedColor3ub = nullptr;
    decltype(GLFunctionTable::glClear) savedClear = nullptr;
    decltype(GLFunctionTable::glEnable) savedEnable = nullptr;
    decltype(GLFunctionTable::glDisable) savedDisable = nullptr;
    int32_t voodoo = 0; // waits before an idle first slot
    // The pixel projection's save.
    uint8_t cullWasOn = 0;
    GLint matrixMode = GL_MODELVIEW;
    GLfloat projection[16] = {};
    // The triangle spans: per row the x of the edges written in slot 0 and 1.
    float spans[GLC_SPAN_ROWS][2] = {};
};

extern GlcBackBuffer glcBuffer;

// Life cycle.
int glcInit();
void glcClose();
// Deletes the old tiles and makes the upload tiles and the two 4x4 textures
// (background colour, black) for the current screen size.
void glcTilesCreate();
void glcTilesDelete();
// 1 (re)allocates the back buffer at the screen size (not cleared), 0 frees it.
int glcBufferAlloc(int32_t allocate);
// 1 switches the layer on, 0 off; returns the previous state.  Nothing
// changes on a renderer without fast front-end drawing.
int glcSwitch(int32_t on);
int glcIsOn();
// Every slot redraws the whole screen once (or twice) more.
void glcRedrawAll();
void glcRedrawAllTwice();
// The manager screens' hook when they open and close: nothing to do.
int glcRefreshHook(int32_t);

// Drawing into the back buffer.
void glcRectFill(const PrimRect* rect, ColorRGBA colour);
void glcRectBlend(const PrimRect* rect, ColorRGBA colour);
// A horizontal ramp from colours[0] to colours[2].
void glcRectGradient(const PrimRect* rect, const ColorRGBA* colours);
void glcPlot(int32_t x, int32_t y, int32_t size, ColorRGBA colour);
void glcLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t thickness, ColorRGBA colour);
// Three points as six ints (x, y in turn).
void glcTriangleFill(const int32_t* points, ColorRGBA colour);
void glcTriangleOutline(const int32_t* points, int32_t thickness, ColorRGBA colour);
void glcRectOutline(const PrimRect* rect, int32_t thickness, ColorRGBA colour);
// A picture of exactly the rectangle's size, first row at the bottom: 32-bit
// pixels, or index bytes into 256 palette colours; flip reads the rows the
// other way.
void glcImageDraw(const PrimRect* rect, int32_t width, int32_t height, const void* pixels, const ColorRGBA* palette,
                  int32_t flip);
// The picture resampled (nearest) to the rectangle's size.
void glcImageDrawScaled(const PrimRect* rect, int32_t width, int32_t height, const void* pixels,
                        const ColorRGBA* palette, int32_t flip);
// Copies the (w + 2) x (h + 2) block from column x - 1 and screen row y to
// y + h + 1 between the back buffer and the caller's buffer (bottom row
// first): read 1 into the buffer (0 outside the back buffer), 0 back.
void glcPixelsCopy(uint32_t* buffer, int32_t w, int32_t h, int32_t x, int32_t y, int32_t read);
// A pixel block at the raster position (GL_RGBA or the glyph format).
void glcPixelsWrite(GLenum format, int32_t w, int32_t h, const void* pixels);
// Merges buffer columns c0..c1 and rows r0, r1 (widened) into the current
// slot's dirty rectangle; all four -1 empties it.
void glcDirtyAdd(int32_t c0, int32_t r0, int32_t c1, int32_t r1);

// The GL replacements.
void glcDrawPixels(GLsizei width, GLsizei height, GLenum format, GLenum type, const GLvoid* pixels);
void glcRasterPos2f(GLfloat x, GLfloat y);
void glcColor3ub(GLubyte red, GLubyte green, GLubyte blue);
void glcClear(GLbitfield mask);
void glcEnable(GLenum capability);
void glcDisable(GLenum capability);

// Presenting: before each buffer swap while the layer is on.
void glcPresent();
// The cursor rectangle of the current slot, enlarged for the save-under.
GlcRect glcCursorRectGet();
// A 640x480 picture (first row at the bottom) to the screen: scaled to the
// whole screen, or unscaled in its centre.
void glcImageScreenDraw(const uint32_t* picture);
void glcImageCentredDraw(const uint32_t* picture);
// 1 enters the pixel projection of the tile drawing, 0 leaves it.
void glcOrtho(int32_t on);
// The tiles that cover the rectangle (0 and nothing drawn when there are not
// enough), the whole buffer in 64x64 tiles.
int glcTilesDraw(const GlcRect& rect);
void glcFullDraw();
// 0: the whole screen in the background colour or black; 1: a black frame.
void glcScreenFill(int32_t mode);
// Re-specifies every used tile as 2x2 black.
void glcTilesShrink();
