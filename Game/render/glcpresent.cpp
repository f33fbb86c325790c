// The software 2-D layer's way to the screen: each frame the changes of the
// last frames (one bounding box per GL back buffer) and the cursor's area go
// up as 32x32 textures on screen-aligned quads, or the whole buffer as 64x64
// ones; 640x480 pictures go straight to the screen the same way.
#include <algorithm>
#include <cstring>

#include "core/calllog.h"
#include "core/main.h"
#include "platform/time.h"
#include "render/glc.h"
#include "render/glcap.h"
#include "render/lif.h"
#include "render/rndstate.h"
#include "render/tr.h"
#include "render/view.h"
#include "ui/mouse.h"
#include "ui/uic.h"

static constexpr int32_t GLC_TILE = 32;
// The larger tile decides what the scratch must hold: 64 x 64 texels of up to 4 bytes, 16384 in
// all.
static constexpr int32_t GLC_BIG_TILE = 64;
static constexpr int32_t GLC_PICTURE_WIDTH = 640;
static constexpr int32_t GLC_PICTURE_HEIGHT = 480;
static constexpr int GLC_VOODOO_WAIT_MS = 30;

// Only all four sides at -1 count as empty. A box without width or height passes here, and
// glcTilesDraw tests for that itself.
static bool glcRectEmpty(const GlcRect& rect)
{
    return rect.left == -1 && rect.top == -1 && rect.right == -1 && rect.bottom == -1;
}

// The calls must come in pairs, on then off, and must not nest: the old state is kept in one set
// of fields, and a second on would overwrite it.
void glcOrtho(int32_t on)
{
    if (on) {
        glcBuffer.cullWasOn = glDll.glIsEnabled(GL_CULL_FACE) ? 1 : 0;
        // With y running down the screen the winding of quads is reversed, so culling could drop
        // them.
        glDll.glDisable(GL_CULL_FACE);
        // The matrix mode has to be read before the first glMatrixMode below, and is put back only
        // after both matrices are restored.
        glDll.glGetIntegerv(GL_MATRIX_MODE, &glcBuffer.matrixMode);
        glDll.glGetFloatv(GL_PROJECTION_MATRIX, glcBuffer.projection);
        glDll.glMatrixMode(GL_PROJECTION);
        glDll.glLoadIdentity();
        viewOrtho2D(0.0, double(mainScreenWidth), double(mainScreenHeight), 0.0);
        glDll.glMatrixMode(GL_MODELVIEW);
        glDll.glPushMatrix();
        glDll.glLoadIdentity();
        return;
    }
    glDll.glMatrixMode(GL_MODELVIEW);
    glDll.glPopMatrix();
    glDll.glMatrixMode(GL_PROJECTION);
    glDll.glLoadMatrixf(glcBuffer.projection);
    glDll.glMatrixMode(GLenum(glcBuffer.matrixMode));
    if (glcBuffer.cullWasOn) {
        glDll.glEnable(GL_CULL_FACE);
    }
}

// Copies rows y.. y + rows - 1 and columns x .. x + size - 1 of the source
// into the scratch (0 outside it) and uploads it as a size x size texture.
// The source is the back buffer, or a 640x480 picture.
static void glcTileUpload(const uint32_t* picture, int32_t x, int32_t y, int32_t size, int32_t rows)
{
    const uint32_t* source = picture != nullptr ? picture : glcBuffer.pixels.data();
    const int32_t width = picture != nullptr ? GLC_PICTURE_WIDTH : glcBuffer.width;
    const int32_t height = picture != nullptr ? GLC_PICTURE_HEIGHT : glcBuffer.height;
    const bool alpha = glCapRenderer.type == GLCAP_RENDERER_D3D;
    const size_t texel = alpha ? 4 : 3;
    uint8_t* scratch = glcBuffer.scratch.data();
    // Clearing first leaves black wherever the tile reaches past the source or past the given
    // rows.
    std::memset(scratch, 0, size_t(size) * size_t(size) * texel);
    for (int32_t j = 0; j < std::min(rows, size); ++j) {
        const int32_t row = y + j;
        if (source == nullptr || row < 0 || row >= height) {
            continue;
        }
        for (int32_t i = 0; i < size; ++i) {
            const int32_t column = x + i;
            if (column < 0 || column >= width) {
                continue;
            }
            const uint32_t pixel = source[size_t(row) * size_t(width) + size_t(column)];
            uint8_t* to = scratch + (size_t(j) * size_t(size) + size_t(i)) * texel;
            to[0] = uint8_t(colorRed(pixel));
            to[1] = uint8_t(colorGreen(pixel));
            to[2] = uint8_t(colorBlue(pixel));
            if (alpha) {
                to[3] = 255;
            }
        }
    }
    glDll.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, size, size, 0, alpha ? GL_RGBA : GL_RGB, GL_UNSIGNED_BYTE, scratch);
    // The default minifying filter expects mipmaps. None are uploaded, so without this the texture
    // would be incomplete and would not be applied.
    glDll.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glDll.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glDll.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glDll.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
}

// A tile's quad: its texture's first row at the bottom, a twentieth of a
// pixel off the corners; scaled (without the offset) when asked.
static void glcTileQuadAt(float x, float y, float w, float h, float t, float offset)
{
    glDll.glBegin(GL_QUADS);
    glDll.glTexCoord2f(0.0f, t);
    glDll.glVertex2f(x + offset, y + offset);
    glDll.glTexCoord2f(1.0f, t);
    glDll.glVertex2f(x + w + offset, y + offset);
    glDll.glTexCoord2f(1.0f, 0.0f);
    glDll.glVertex2f(x + w + offset, y + h + offset);
    glDll.glTexCoord2f(0.0f, 0.0f);
    glDll.glVertex2f(x + offset, y + h + offset);
    glDll.glEnd();
}

static void glcTileQuad(int32_t x, int32_t y, int32_t w, int32_t h)
{
    // The height over the width picks out the filled part of the texture: a 64 x 32 quad uses t up
    // to 0.5, the 32 rows glcTileUpload copied.
    glcTileQuadAt(float(x), float(y), float(w), float(h), float(h) / float(w), 0.05f);
}

static void glcTileQuadScaled(float x, float y, float w, float h, float sx, float sy)
{
    // The texture coordinate comes from the unscaled size, as scaling the quad does not change how
    // many texture rows are filled.
    glcTileQuadAt(x * sx, y * sy, w * sx, h * sy, h / w, 0.0f);
}

// A quad with the whole texture on it.
static void glcQuad(int32_t x, int32_t y, int32_t w, int32_t h)
{
    glDll.glBegin(GL_QUADS);
    glDll.glTexCoord2f(0.0f, 0.0f);
    glDll.glVertex2f(float(x), float(y));
    glDll.glTexCoord2f(1.0f, 0.0f);
    glDll.glVertex2f(float(x + w), float(y));
    glDll.glTexCoord2f(1.0f, 1.0f);
    glDll.glVertex2f(float(x + w), float(y + h));
    glDll.glTexCoord2f(0.0f, 1.0f);
    glDll.glVertex2f(float(x), float(y + h));
    glDll.glEnd();
}

// The state of all tile drawing: the pixel projection, replacing textures,
// no lighting, depth test or blending, white.
static void glcTileStateEnter()
{
    glcOrtho(1);
    rndSetTexEnv(RND_TEXENV_REPLACE);
    rndSetTexturing(1);
    rndSetLighting(0);
    glDll.glDisable(GL_DEPTH_TEST);
    glDll.glDisable(GL_BLEND);
    glDll.glColor4ub(255, 255, 255, 255);
    // Tiles are bound directly through GL, so whatever texture was current before no longer is.
    trCurrentInvalidate();
}

static void glcTileStateLeave()
{
    // Only texturing, the matrices and culling are dealt with here; depth test, blending and
    // lighting stay off, so later drawing must set what it needs.
    rndSetTexturing(0);
    glcOrtho(0);
}

static void glcTileBind(int32_t index)
{
    glDll.glBindTexture(GL_TEXTURE_2D, glcBuffer.tiles[size_t(index)]);
    glcBuffer.highestTile = std::max(glcBuffer.highestTile, index);
}

// Returns 1 when the area is drawn or there is nothing to draw. It returns 0 before touching any
// GL state when there are too few textures, so the caller can turn to glcFullDraw.
int glcTilesDraw(const GlcRect& rect)
{
    if (glcRectEmpty(rect) || rect.left >= rect.right || rect.top >= rect.bottom) {
        return 1;
    }
    const int32_t columns = (rect.right - rect.left + GLC_TILE - 1) / GLC_TILE;
    const int32_t rows = (rect.bottom - rect.top + GLC_TILE - 1) / GLC_TILE;
    // Sizes are rounded up to whole tiles: 100 pixels take (100 + 31) / 32 = 4. In strip mode one
    // row of textures serves all rows, which works because GL finishes a quad with the image bound
    // when it was issued.
    const int64_t count = glcBuffer.stripMode ? columns : int64_t(columns) * rows;
    if (count >= int64_t(glcBuffer.tiles.size())) {
        return 0;
    }
    glcTileStateEnter();
    int32_t index = 0;
    for (int32_t y = rect.top; y < rect.bottom; y += GLC_TILE) {
        if (glcBuffer.stripMode) {
            index = 0;
        }
        for (int32_t x = rect.left; x < rect.right; x += GLC_TILE) {
            glcTileBind(index++);
            // Buffer rows run upwards on screen, so the tile starts at its lowest row: with height
            // 480 and y 0 that is row 447, which the quad puts at its lower edge.
            glcTileUpload(nullptr, x, (glcBuffer.height - 1 - y) - GLC_TILE, GLC_TILE, GLC_TILE);
            glcTileQuad(x, y, GLC_TILE, GLC_TILE);
        }
    }
    glcTileStateLeave();
    return 1;
}

void glcFullDraw()
{
    glcTileStateEnter();
    int32_t index = 0;
    const auto count = int32_t(glcBuffer.tiles.size());
    // Works from the bottom of the screen upwards and stops when the textures run out. A 640x480
    // buffer takes 10 x 8 = 80 tiles, the last row with n = 32.
    for (int32_t j = 0; j < glcBuffer.height && index < count; j += GLC_BIG_TILE) {
        const int32_t n = std::min(GLC_BIG_TILE, glcBuffer.height - j);
        for (int32_t x = 0; x < glcBuffer.width && index < count; x += GLC_BIG_TILE) {
            glcTileBind(index++);
            glcTileUpload(nullptr, x, j, GLC_BIG_TILE, n);
            glcTileQuad(x, (glcBuffer.height - 1) - j - n, GLC_BIG_TILE, n);
        }
    }
    glcTileStateLeave();
}

void glcScreenFill(int32_t mode)
{
    const int32_t w = mainScreenWidth;
    const int32_t h = mainScreenHeight;
    glcTileStateEnter();
    if (mode == 0) {
        // The buffer's first pixel decides between background and black; the masks leave alpha out
        // of the comparison.
        const bool background = !glcBuffer.pixels.empty() &&
                                (glcBuffer.pixels[0] & 0xFFFFFFu) == (feColourBackground & 0xFFFFFFu);
        glDll.glBindTexture(GL_TEXTURE_2D, background ? glcBuffer.backgroundTexture : glcBuffer.blackTexture);
        glcQuad(-1, -1, w + 1, h + 1);
    } else {
        glDll.glBindTexture(GL_TEXTURE_2D, glcBuffer.blackTexture);
        // The strips begin one pixel outside the screen, so two pixels show at the top and left
        // and one at the right and bottom.
        glcQuad(-1, -1, w + 1, 3);
        glcQuad(w - 1, -1, 3, h + 1);
        glcQuad(-1, h - 1, w + 1, 3);
        glcQuad(-1, -1, 3, h + 1);
    }
    glcTileStateLeave();
}

// Shrinks tile images to 2 x 2 to give texture memory back. The texture names stay valid, and
// glcTileUpload gives them a full-size image again when they are next used.
void glcTilesShrink()
{
    static const uint8_t black[2 * 2 * 3] = {};
    for (int32_t i = 0; i < glcBuffer.highestTile && size_t(i) < glcBuffer.tiles.size(); ++i) {
        glDll.glBindTexture(GL_TEXTURE_2D, glcBuffer.tiles[size_t(i)]);
        glDll.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 2, 2, 0, GL_RGB, GL_UNSIGNED_BYTE, black);
    }
    glcBuffer.highestTile = 0;
    trCurrentInvalidate();
}

// The black frame round the screen and the mouse cursor.
static void glcFrameFinish()
{
    // The cursor comes last so that it lies over the frame.
    glcScreenFill(1);
    mouseCursorDraw();
}

// A rectangle of the buffer through the in-house renderer's pitched-pixel
// call.
static void glcRectPresent(const GlcRect& rect)
{
    // The entry can be null even with the in-house library loaded, since glCapFeaturesLoad keeps
    // null ones. With any other renderer the slot holds a guard, so this is called only for the
    // Direct3D type.
    if (glcRectEmpty(rect) || glCapMrx.mrxDrawPitchedPixels == nullptr) {
        return;
    }
    glCapMrx.mrxDrawPitchedPixels(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                                  glcBuffer.pitch, glcBuffer.pixels.data());
}

// k is the slot's age in frames, 0 for the newest. While fullRedraw is above 0 it replaces the
// dirty box and counts down once per call.
static void glcSlotPresent(GlcSlot& slot, int32_t k)
{
    if (glCapRenderer.type == GLCAP_RENDERER_D3D) {
        if (slot.fullRedraw == 0) {
            glcRectPresent(slot.dirty);
            glcRectPresent(slot.cursor);
        } else {
            --slot.fullRedraw;
            glcRectPresent({0, 0, glcBuffer.width, glcBuffer.height});
        }
        glcFrameFinish();
        return;
    }
    if (slot.fullRedraw == 0) {
        if (glcRectEmpty(slot.dirty)) {
            if (glcBuffer.voodoo && k == 0) {
                platSleepMs(GLC_VOODOO_WAIT_MS);
            }
        } else if (!glcTilesDraw(slot.dirty)) {
            glcFullDraw();
        }
    } else {
        // The whole screen is painted first because the tiles cover only the centred 640x480 area:
        // at 800x600 it starts at (80, 60).
        --slot.fullRedraw;
        glcScreenFill(0);
        const int32_t left = (mainScreenWidth - GLC_PICTURE_WIDTH) / 2;
        const int32_t top = (mainScreenHeight - GLC_PICTURE_HEIGHT) / 2;
        if (!glcTilesDraw({left, top, left + GLC_PICTURE_WIDTH, top + GLC_PICTURE_HEIGHT})) {
            glcFullDraw();
        }
    }
    // Drawing the buffer over the slot's cursor area wipes out the cursor left there by an earlier
    // frame.
    glcTilesDraw(slot.cursor);
    glcFrameFinish();
}

void glcPresent()
{
    CALL_TRACE();
    const int32_t n = std::clamp(glcBuffer.slots, 1, GLC_SLOTS);
    glcBuffer.current = std::clamp(glcBuffer.current, 0, n - 1);
    // A back buffer may have missed the changes of the frames since it was last drawn, so all
    // slots are replayed, newest first: with n = 3 and current = 0 the order is 0, 2, 1. Adding n
    // keeps the index from going negative.
    for (int32_t k = 0; k < n; ++k) {
        glcSlotPresent(glcBuffer.slot[(glcBuffer.current - k + n) % n], k);
    }
    const LifHeader* cursor = mouseCursorImage(mouseCurrentMode);
    const int32_t cw = cursor != nullptr ? cursor->width : 0;
    const int32_t ch = cursor != nullptr ? cursor->height : 0;
    // Stored only after the loop, which still needed the slot's older cursor area.
    glcBuffer.slot[glcBuffer.current].cursor = {mouseCursorX - 2, mouseCursorY - ch, mouseCursorX + cw, mouseCursorY};
    glcBuffer.current = (glcBuffer.current + 1) % n;
    // The slot that now becomes current held the oldest changes, already replayed n times. It is
    // emptied to collect the next frame's; its cursor area stays until it has been presented.
    glcBuffer.slot[glcBuffer.current].dirty = GlcRect{};
}

// Widens the stored area and doubles its height downwards: {98, 68, 132, 100} becomes {96, 68,
// 133, 132}.
GlcRect glcCursorRectGet()
{
    const GlcRect& r = glcBuffer.slot[glcBuffer.current].cursor;
    const int32_t ch = r.bottom - r.top;
    return {r.left - 2, r.top, r.right + 1, r.bottom + ch};
}

// A 640x480 picture in 64x64 tiles, eight tile rows (the last 32 high) of ten.
static void glcPictureDraw(const uint32_t* picture, bool scaled)
{
    if (picture == nullptr) {
        return;
    }
    const float sx = float(mainScreenWidth) / float(GLC_PICTURE_WIDTH);
    const float sy = float(mainScreenHeight) / float(GLC_PICTURE_HEIGHT);
    // On a screen smaller than the picture these go negative, and the edges fall outside.
    const int32_t dx = (mainScreenWidth - GLC_PICTURE_WIDTH) / 2;
    const int32_t dy = (mainScreenHeight - GLC_PICTURE_HEIGHT) / 2;
    glcTileStateEnter();
    int32_t index = 0;
    const auto count = int32_t(glcBuffer.tiles.size());
    for (int32_t j = 0; j < GLC_PICTURE_HEIGHT; j += GLC_BIG_TILE) {
        const int32_t n = std::min(GLC_BIG_TILE, GLC_PICTURE_HEIGHT - j);
        for (int32_t x = 0; x < GLC_PICTURE_WIDTH && count > 0; x += GLC_BIG_TILE) {
            glcTileBind(index);
            // Textures are reused in a circle when there are fewer than the 80 tiles needed; each
            // quad is issued before its texture is loaded again. The count test in the loop keeps
            // this from dividing by zero.
            index = (index + 1) % count;
            glcTileUpload(picture, x, j, GLC_BIG_TILE, n);
            const int32_t top = (GLC_PICTURE_HEIGHT - 1) - n - j;
            if (scaled) {
                glcTileQuadScaled(float(x), float(top), float(GLC_BIG_TILE), float(n), sx, sy);
            } else {
                glcTileQuad(x + dx, top + dy, GLC_BIG_TILE, n);
            }
        }
        platSleepMs(0);
    }
    glcTileStateLeave();
}

void glcImageScreenDraw(const uint32_t* picture)
{
    glcPictureDraw(picture, true);
}

void glcImageCentredDraw(const uint32_t* picture)
{
    glcPictureDraw(picture, false);
}
