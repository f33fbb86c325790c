// The software 2-D layer's life cycle: the back buffer, the upload tiles,
// switching on and off with the GL table's six entries, the full-redraw
// counters, the dirty rectangles and the GL replacements.
#include "render/glc.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/calllog.h"
#include "core/debug.h"
#include "core/main.h"
#include "render/glcap.h"
#include "render/tr.h"
#include "ui/uic.h"

// Redirects 2-D drawing from GL into a back buffer in main memory. Switching on saves six entries
// of the GL table, points them at the replacements here and allocates the buffer; switching off
// restores the entries and frees it. The replacements keep raster position, colour and three
// enable flags in glcBuffer, which all the functions share, and four of them also pass the call on
// through the saved entries. Dirty rectangles and redraw counters, one set per slot, record what
// has to reach the screen.
GlcBackBuffer glcBuffer;

static constexpr size_t GLC_SCRATCH_BYTES = 64 * 64 * 4;
static constexpr int32_t GLC_SMALL_TEXTURE = 4;

int glcInit()
{
    CALL_TRACE();
    glcBuffer.slots = glCapBufferCount();
    glcBuffer.savedSlots = glcBuffer.slots;
    glcBuffer.scratch.assign(GLC_SCRATCH_BYTES, 0);
    glcTilesCreate();
    glcBuffer.current = 0;
    for (GlcSlot& slot : glcBuffer.slot) {
        slot = GlcSlot{};
        slot.fullRedraw = glcBuffer.slots;
    }
    return 1;
}

static void glcSwitchOff();

void glcClose()
{
    CALL_TRACE();
    // Comes first because glcTilesShrink works on tile textures that must still exist, and because
    // the GL table must stop pointing at the replacements before the buffer goes. Calling
    // glcSwitchOff directly leaves the fast front-end capability out of the decision.
    if (glcBuffer.on) {
        glcSwitchOff();
    }
    glcTilesDelete();
    glcBuffer.scratch.clear();
    glcBuffer.scratch.shrink_to_fit();
    glcBuffer.tiles.clear();
    glcBuffer.tiles.shrink_to_fit();
    glcBufferAlloc(0);
}

// A 4x4 texture of one colour.
static GLuint glcSmallTextureCreate(ColorRGBA colour)
{
    uint8_t texels[GLC_SMALL_TEXTURE * GLC_SMALL_TEXTURE * 3];
    for (int32_t i = 0; i < GLC_SMALL_TEXTURE * GLC_SMALL_TEXTURE; ++i) {
        texels[3 * i] = uint8_t(colorRed(colour));
        texels[3 * i + 1] = uint8_t(colorGreen(colour));
        texels[3 * i + 2] = uint8_t(colorBlue(colour));
    }
    GLuint name = 0;
    glDll.glGenTextures(1, &name);
    glDll.glBindTexture(GL_TEXTURE_2D, name);
    glDll.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, GLC_SMALL_TEXTURE, GLC_SMALL_TEXTURE, 0, GL_RGB, GL_UNSIGNED_BYTE,
                       texels);
    glDll.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glDll.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glDll.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glDll.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    return name;
}

void glcTilesCreate()
{
    glcTilesDelete();
    glcBuffer.stripMode = glCapIsNT4Plus() ? 0 : 1;
    const int32_t width = std::max(mainScreenWidth, 0);
    const int32_t height = std::max(mainScreenHeight, 0);
    // At 640x480 the full set is 10 * 7 + 2 * 10 = 90 names, and strip mode takes (640 / 32) * 2 =
    // 40. A screen of zero size gives 0, and glGenTextures is skipped.
    const int32_t count =
        glcBuffer.stripMode ? (width / 32) * 2 : (width / 64) * (height / 64) + 2 * (width / 64);
    glcBuffer.tiles.assign(size_t(count), 0);
    if (count > 0) {
        glDll.glGenTextures(count, glcBuffer.tiles.data());
    }
    trCurrentInvalidate();
    glcBuffer.backgroundTexture = glcSmallTextureCreate(feColourBackground);
    glcBuffer.blackTexture = glcSmallTextureCreate(colorRGBA(0, 0, 0));
}

// Each name is zeroed once deleted, so a second call does nothing and glcTilesCreate can always
// start with one.
void glcTilesDelete()
{
    for (GLuint& tile : glcBuffer.tiles) {
        if (tile != 0) {
            glDll.glDeleteTextures(1, &tile);
            tile = 0;
        }
    }
    for (GLuint* small : {&glcBuffer.backgroundTexture, &glcBuffer.blackTexture}) {
        if (*small != 0) {
            glDll.glDeleteTextures(1, small);
            *small = 0;
        }
    }
}

int glcBufferAlloc(int32_t allocate)
{
    if (!allocate) {
        glcBuffer.pixels.clear();
        glcBuffer.pixels.shrink_to_fit();
        glcBuffer.width = glcBuffer.height = glcBuffer.pitch = 0;
        glcBuffer.topRow = -1;
        return 1;
    }
    glcBuffer.width = std::max(mainScreenWidth, 0);
    glcBuffer.height = std::max(mainScreenHeight, 0);
    glcBuffer.pitch = glcBuffer.width * 4;
    glcBuffer.topRow = glcBuffer.height - 1;
    glcBuffer.originX = glcBuffer.originY = 0;
    // resize zeroes only the pixels it adds: after a free the whole buffer starts at 0, while
    // allocating again at the same size keeps the old picture. 640x480 gives 307200 pixels, a
    // pitch of 2560 and topRow 479.
    glcBuffer.pixels.resize(size_t(glcBuffer.width) * size_t(glcBuffer.height));
    return 1;
}

static bool glcVoodooRenderer()
{
    const auto* name = reinterpret_cast<const char*>(glCapRenderer.renderer);
    return glCapRenderer.glideFrameBuffer != 0 ||
           (name != nullptr && (std::strstr(name, "Voodoo Graphics") != nullptr || std::strstr(name, "Voodoo2") != nullptr));
}

static void glcSwitchOn()
{
    glcBuffer.voodoo = glcVoodooRenderer() ? 1 : 0;
    glcBuffer.blend = glDll.glIsEnabled(GL_BLEND) ? 1 : 0;
    glcBuffer.alphaTest = glDll.glIsEnabled(GL_ALPHA_TEST) ? 1 : 0;
    glcBuffer.scissor = glDll.glIsEnabled(GL_SCISSOR_TEST) ? 1 : 0;
    // The originals must be saved before the overwrites below. Running this twice in a row would
    // save the replacements themselves, and glcColor3ub would then call itself without end; the
    // state test in glcSwitch prevents that.
    glcBuffer.savedRasterPos2f = glDll.glRasterPos2f;
    glcBuffer.savedDrawPixels = glDll.glDrawPixels;
    glcBuffer.savedColor3ub = glDll.glColor3ub;
    glcBuffer.savedClear = glDll.glClear;
    glcBuffer.savedEnable = glDll.glEnable;
    glcBuffer.savedDisable = glDll.glDisable;
    glDll.glRasterPos2f = glcRasterPos2f;
    glDll.glDrawPixels = glcDrawPixels;
    glDll.glColor3ub = glcColor3ub;
    glDll.glClear = glcClear;
    glDll.glEnable = glcEnable;
    glDll.glDisable = glcDisable;
    glcBufferAlloc(1);
    glcBuffer.slots = glCapBufferCount();
    glcBuffer.savedSlots = glcBuffer.slots;
    glcBuffer.current = 0;
    glcBuffer.slot[0].dirty = GlcRect{};
    glcBuffer.on = 1;
    // Needs savedSlots from above: with 3 buffers each slot gets 6 full redraws. Slots 1 and 2
    // keep their old dirty rectangles, which a full redraw covers.
    glcRedrawAllTwice();
}

static void glcSwitchOff()
{
    // glCapIsNT4Plus always answers 1, so the shrink is skipped exactly when glideFrameBuffer is
    // set.
    if (!(glCapIsNT4Plus() && glCapRenderer.glideFrameBuffer)) {
        glcTilesShrink();
    }
    // The library's own entries again (the saved ones when no library is
    // loaded to fetch them from).
    glDll.glRasterPos2f = glcBuffer.savedRasterPos2f;
    glDll.glDrawPixels = glcBuffer.savedDrawPixels;
    glDll.glColor3ub = glcBuffer.savedColor3ub;
    glDll.glClear = glcBuffer.savedClear;
    glDll.glEnable = glcBuffer.savedEnable;
    glDll.glDisable = glcBuffer.savedDisable;
    glDllReloadDrawEntries();
    glcBufferAlloc(0);
    glcBuffer.on = 0;
}

int glcSwitch(int32_t on)
{
    CALL_TRACE();
    const int previous = glcBuffer.on;
    if (!glCapSupported(GLCAP_FAST_FRONT_END) || (on != 0) == (previous != 0)) {
        return previous;
    }
    if (on) {
        glcSwitchOn();
    } else {
        glcSwitchOff();
    }
    return previous;
}

int glcIsOn()
{
    return glcBuffer.on;
}

// Sets the counters instead of adding to them, so repeated calls do not pile up redraws.
void glcRedrawAll()
{
    for (GlcSlot& slot : glcBuffer.slot) {
        slot.fullRedraw = glcBuffer.savedSlots;
    }
}

void glcRedrawAllTwice()
{
    for (GlcSlot& slot : glcBuffer.slot) {
        slot.fullRedraw = 2 * glcBuffer.savedSlots;
    }
}

int glcRefreshHook(int32_t)
{
    return 0;
}

void glcDirtyAdd(int32_t c0, int32_t r0, int32_t c1, int32_t r1)
{
    GlcRect& dirty = glcBuffer.slot[glcBuffer.current].dirty;
    if (c0 == -1 && r0 == -1 && c1 == -1 && r1 == -1) {
        dirty = GlcRect{};
        return;
    }
    // Without a buffer the upper limits below would be -1, under the lower limit 0, which
    // std::clamp does not allow.
    if (glcBuffer.width <= 0 || glcBuffer.height <= 0) {
        return;
    }
    // The corners may come in either order. In a 640x480 buffer, columns 10 to 20 and rows 100 to
    // 110 widen to 9..22 and 99..112; the rows then become top 479 - 112 = 367 and bottom 479 - 99
    // = 380.
    const int32_t left = std::clamp(std::min(c0, c1) - 1, 0, glcBuffer.width - 1);
    const int32_t right = std::clamp(std::max(c0, c1) + 2, 0, glcBuffer.width - 1);
    const int32_t low = std::clamp(std::min(r0, r1) - 1, 0, glcBuffer.topRow);
    const int32_t high = std::clamp(std::max(r0, r1) + 2, 0, glcBuffer.topRow);
    // Buffer rows to screen rows: the high row is the top.
    const int32_t top = glcBuffer.topRow - high;
    const int32_t bottom = glcBuffer.topRow - low;
    // Clamped values are never negative, so -1 can only mean an empty side. It has to be replaced,
    // as std::min would keep the -1.
    dirty.left = dirty.left == -1 ? left : std::min(dirty.left, left);
    dirty.top = dirty.top == -1 ? top : std::min(dirty.top, top);
    dirty.right = dirty.right == -1 ? right : std::max(dirty.right, right);
    dirty.bottom = dirty.bottom == -1 ? bottom : std::max(dirty.bottom, bottom);
}

[[noreturn]] static void glcFormatFatal(GLenum format)
{
    debugFatalExitf(__FILE__, __LINE__, "glcDrawPixels: unknown format %d", int(format));
}

void glcDrawPixels(GLsizei width, GLsizei height, GLenum format, GLenum, const GLvoid* pixels)
{
    if (format != GL_RGBA && format != GLC_GLYPH_FORMAT) {
        glcFormatFatal(format);
    }
    glcPixelsWrite(format, width, height, pixels);
}

// Does GL's transform by hand and never calls the real entry. Unlike GL it keeps a point outside
// the view, so a block starting left of the screen gets a negative rasterX instead of being
// dropped.
void glcRasterPos2f(GLfloat x, GLfloat y)
{
    GLfloat modelview[16];
    GLfloat projection[16];
    glDll.glGetFloatv(GL_MODELVIEW_MATRIX, modelview);
    glDll.glGetFloatv(GL_PROJECTION_MATRIX, projection);
    const float in[4] = {x, y, 0.0f, 1.0f};
    float eye[4];
    float clip[4];
    for (int i = 0; i < 4; ++i) {
        eye[i] = modelview[i] * in[0] + modelview[4 + i] * in[1] + modelview[8 + i] * in[2] + modelview[12 + i] * in[3];
    }
    for (int i = 0; i < 4; ++i) {
        clip[i] = projection[i] * eye[0] + projection[4 + i] * eye[1] + projection[8 + i] * eye[2] +
                  projection[12 + i] * eye[3];
    }
    const float w = clip[3] != 0.0f ? clip[3] : 1.0f;
    const float halfWidth = float(mainScreenWidth) / 2.0f;
    const float halfHeight = float(mainScreenHeight) / 2.0f;
    // Maps -1..1 to the whole screen, whatever the GL viewport is: at width 640, -1 gives 0, 0
    // gives 320 and 1 gives 640, one past the last column. y grows upwards.
    glcBuffer.rasterX = int32_t(std::lround(halfWidth * (clip[0] / w) + halfWidth));
    glcBuffer.rasterY = int32_t(std::lround(halfHeight * (clip[1] / w) + halfHeight));
}

void glcColor3ub(GLubyte red, GLubyte green, GLubyte blue)
{
    glcBuffer.colour[0] = red;
    glcBuffer.colour[1] = green;
    glcBuffer.colour[2] = blue;
    glcBuffer.savedColor3ub(red, green, blue);
}

void glcClear(GLbitfield mask)
{
    if (!glcBuffer.pixels.empty() && (mask & GL_COLOR_BUFFER_BIT) != 0) {
        std::fill(glcBuffer.pixels.begin(), glcBuffer.pixels.end(), 0u);
    }
    glcBuffer.savedClear(mask);
}

static void glcMirror(GLenum capability, uint8_t on)
{
    switch (capability) {
    case GL_BLEND: glcBuffer.blend = on; break;
    case GL_ALPHA_TEST: glcBuffer.alphaTest = on; break;
    case GL_SCISSOR_TEST: glcBuffer.scissor = on; break;
    default: break;
    }
}

void glcEnable(GLenum capability)
{
    glcMirror(capability, 1);
    // Uses the saved entry, because glDll.glEnable points back to this function while the layer is
    // on.
    glcBuffer.savedEnable(capability);
}

void glcDisable(GLenum capability)
{
    glcMirror(capability, 0);
    glcBuffer.savedDisable(capability);
}
