// What the render task draws over the regions: the cinematic letterbox, the
// sync-error overlay and the plug image.
//
// The plug image file is an uncompressed true-colour TGA of 32 bits a pixel:
//   byte 0      identification length n
//   byte 2      image type (2: uncompressed true colour)
//   bytes 12-15 width, height (little-endian u16)
//   byte 16     bits a pixel (32)
//   byte 18     n identification bytes, then width x height pixels of
//               blue, green, red and 255 minus the opacity, bottom row first.
#include <cstring>

#include "core/file.h"
#include "core/mem.h"
#include "net/lag.h"
#include "net/net.h"
#include "net/netcmd.h"
#include "core/maincmdline.h"
#include "core/maingame.h"
#include "render/glcap.h"
#include "render/gldll.h"
#include "render/glfont.h"
#include "render/rnd.h"
#include "render/rndstate.h"
#include "render/tr.h"
#include "render/view.h"
#include "script/nis.h"
#include "universe/univ.h"

static constexpr size_t TGA_HEADER_BYTES = 18;
static constexpr uint8_t TGA_TRUE_COLOUR = 2;

// Per program: the plug image's texture (0 when not loaded) and the hold of
// the slow-computer icon.
static struct {
    GLuint plugTexture = 0;
    bool plugTried = false; // a load was tried since the last free: a file that does not fit is read once
    int32_t plugWidth = 0;
    int32_t plugHeight = 0;
    int32_t slowIconHold = 0;
} overlay;

// Two quads over the rows 0 to bar and height - bar to height.
static void rndLetterboxBars(int width, int height, int bar)
{
    // The corners are given in the range -1 to 1, so the matrices in force must pass them through
    // unchanged. The offsets push the quads a fraction of a pixel past both side edges: at width
    // 640 they run from pixel -0.675 to 640.325.
    const float left = (-0.675f / float(width)) * 2.0f - 1.0f;
    const float right = ((float(width) + 0.325f) / float(width)) * 2.0f - 1.0f;
    auto rowY = [height](int row) { return 1.0f - ((float(row) + 0.325f) / float(height)) * 2.0f; };
    for (const int top : {0, height - bar}) {
        glDll.glBegin(GL_QUADS);
        glDll.glVertex2f(left, rowY(top));
        glDll.glVertex2f(right, rowY(top));
        glDll.glVertex2f(right, rowY(top + bar));
        glDll.glVertex2f(left, rowY(top + bar));
        glDll.glEnd();
    }
}

void rndLetterboxDraw(int scissorWasOn)
{
    GLint viewport[4] = {0, 0, 640, 480};
    glDll.glGetIntegerv(GL_VIEWPORT, viewport);
    const int width = viewport[2];
    const int height = viewport[3];
    // Height of one bar when the picture between them has a ratio of 37 to 20. For 640 by 480, 640
    // * 20 / 37 is 345 in integers, and (480 - 345) / 2 gives bars of 67 rows, at 0 to 67 and 413
    // to 480.
    const int fullBar = (height - width * 20 / 37) / 2;
    const float fade = nisLetterboxLevel;
    if (fade == 0.0f && !scissorWasOn) {
        glDll.glColor3f(0, 0, 0);
        rndLetterboxBars(width, height, fullBar);
    } else {
        // While fading, the bars grow with the level and darken too: grey first, then black
        // blended over it with the level as opacity. A full bar of 67 rows at level 0.5 is 33 rows
        // high and ends at a grey of 0.25.
        const int bar = int(float(fullBar) * fade);
        glDll.glColor3f(0.5f, 0.5f, 0.5f);
        rndLetterboxBars(width, height, bar);
        glDll.glEnable(GL_BLEND);
        glDll.glColor4f(0, 0, 0, fade);
        rndLetterboxBars(width, height, bar);
    }
    glDll.glDisable(GL_BLEND);
}

void rndSyncErrorsDraw()
{
    if (!(netMultiplayerGame || netPlayback) || !mainGameRunning) {
        return;
    }
    const uint32_t white = 0xFFFFFFFF;
    const NetcmdSyncErrors& errors = netcmdSyncErrors;
    // Each message has its own row, ten units below the one before, so several errors can show at
    // once without overlapping.
    if (errors.randomErrors) {
        glfontPrintF(400, 10, white, "RAND SYNC ERR: Frame %d", errors.randomFrame);
    }
    if (errors.universeErrors) {
        glfontPrintF(400, 20, white, "UNIV SYNC ERR: Frame %d", errors.universeFrame);
    }
    if (netMultiplayerGame && errors.playerErrors) {
        glfontPrintF(400, 30, white, netcmdPlayerSyncErrorFormat(), errors.playerErrors);
    }
    if (errors.packetErrors) {
        glfontPrint(400, 40, white, "PKT SYNC ERR");
    }
    const bool lagging = netcmdSyncPacketsWaiting > PRINTLAG_IFGREATERTHAN;
    const bool holding = overlay.slowIconHold != 0;
    // The hold is refilled on every lagging frame and counts down only afterwards, so the icon
    // stays for PRINTLAG_MINFRAMES more frames once the lag ends. A lag that comes and goes
    // doesn't make it flicker.
    if (lagging) {
        overlay.slowIconHold = PRINTLAG_MINFRAMES;
    } else if (holding) {
        --overlay.slowIconHold;
    }
    if (lagging || holding) {
        lagDrawSlowComputerIcon();
    }
    lagDrawSlowInternetIcon();
    if (mainPacketPlayRequest && !netRecording && !netPlayback) {
        glfontPrintF(400, 50, white, "%d %f", netcmdLastSyncFrame, double(universe.time));
    }
}

uint8_t* rndPlugImageDecode(uint8_t* bytes, size_t size, int* width, int* height)
{
    // The size is tested first, because the tests after it read header bytes up to index 16.
    if (!bytes || size < TGA_HEADER_BYTES || bytes[2] != TGA_TRUE_COLOUR || bytes[16] != 32) {
        return nullptr;
    }
    const int w = bytes[12] | bytes[13] << 8;
    const int h = bytes[14] | bytes[15] << 8;
    // The pixels follow the header and the identification bytes. Start is compared with size
    // before the subtraction, which would otherwise wrap around, and dividing the remainder by 4
    // avoids a product that could overflow. A 2 by 2 image without identification needs 34 bytes:
    // (34 - 18) / 4 is 4 pixels, while 33 bytes give 3 and are refused.
    const size_t start = TGA_HEADER_BYTES + bytes[0];
    const size_t pixels = size_t(w) * size_t(h);
    if (w == 0 || h == 0 || start > size || pixels > (size - start) / 4) {
        return nullptr;
    }
    uint8_t* pixel = bytes + start;
    // Swaps blue and red and inverts the last byte, so 0 in the file becomes 255, fully opaque. It
    // works in place, so a second pass over the same bytes would undo it.
    for (size_t i = 0; i < pixels; ++i, pixel += 4) {
        const uint8_t blue = pixel[0];
        pixel[0] = pixel[2];
        pixel[2] = blue;
        pixel[3] = uint8_t(255 - pixel[3]);
    }
    *width = w;
    *height = h;
    return bytes + start;
}

GLuint rndPlugImageLoad(const char* path, int* width, int* height)
{
    void* block = nullptr;
    const int32_t size = fileLoadAlloc(path, &block, 0);
    auto* bytes = static_cast<uint8_t*>(block);
    uint8_t* pixels = size > 0 ? rndPlugImageDecode(bytes, size_t(size), width, height) : nullptr;
    GLuint texture = 0;
    // The decoded pixels lie inside the loaded block. glTexImage2D copies them, which is why the
    // block can be released below, but not before.
    if (pixels) {
        glDll.glGenTextures(1, &texture);
        trCurrentInvalidate();
        glDll.glBindTexture(GL_TEXTURE_2D, texture);
        glDll.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glDll.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        glDll.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glDll.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glDll.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, *width, *height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    }
    if (block) {
        memRelease(block);
    }
    return texture;
}

void rndPlugImageSet(int load)
{
    if (load) {
        // Set even if the load fails; rndPlugImageDraw then doesn't read the file again on each
        // frame. Freeing clears it, so the next draw loads anew.
        overlay.plugTried = true;
        overlay.plugTexture = rndPlugImageLoad("plug.tga", &overlay.plugWidth, &overlay.plugHeight);
        return;
    }
    if (overlay.plugTexture) {
        glDll.glDeleteTextures(1, &overlay.plugTexture);
    }
    overlay.plugTexture = 0;
    overlay.plugTried = false;
}

void rndPlugImageDraw()
{
    if (!overlay.plugTexture && !overlay.plugTried) {
        rndPlugImageSet(1);
    }
    if (!overlay.plugTexture) {
        return;
    }
    GLint viewport[4] = {0, 0, 640, 480};
    glDll.glGetIntegerv(GL_VIEWPORT, viewport);
    const int width = viewport[2];
    const int height = viewport[3];
    GLint matrixMode = GL_MODELVIEW;
    glDll.glGetIntegerv(GL_MATRIX_MODE, &matrixMode);
    glDll.glMatrixMode(GL_PROJECTION);
    glDll.glPushMatrix();
    glDll.glLoadIdentity();
    // Units are now pixels with the origin at the bottom left, which agrees with the image's
    // bottom-row-first order: texture row 0 lies at y 0.
    viewOrtho2D(0, width - 1, 0, height - 1);
    glDll.glMatrixMode(GL_MODELVIEW);
    glDll.glPushMatrix();
    glDll.glLoadIdentity();
    const int lighting = rndSetLighting(0);
    const GLboolean blend = glDll.glIsEnabled(GL_BLEND);
    const GLboolean depthTest = glDll.glIsEnabled(GL_DEPTH_TEST);
    if (!blend) {
        glDll.glEnable(GL_BLEND);
    }
    if (depthTest) {
        glDll.glDisable(GL_DEPTH_TEST);
    }
    // Leaves two units free at the right: an image 100 wide in a viewport of 640 spans 538 to 638.
    const float x0 = float(width - 2 - overlay.plugWidth);
    const float x1 = float(width - 2);
    const float y1 = float(overlay.plugHeight);
    if (glCapRenderer.type != GLCAP_RENDERER_SOFTWARE) {
        const int texturing = rndSetTexturing(1);
        const int additive = rndSetAdditiveBlend(0);
        trCurrentInvalidate();
        glDll.glBindTexture(GL_TEXTURE_2D, overlay.plugTexture);
        glDll.glColor4ub(255, 255, 255, 255);
        glDll.glBegin(GL_QUADS);
        glDll.glTexCoord2f(0, 1);
        glDll.glVertex2f(x0, y1);
        glDll.glTexCoord2f(0, 0);
        glDll.glVertex2f(x0, 0);
        glDll.glTexCoord2f(1, 0);
        glDll.glVertex2f(x1, 0);
        glDll.glTexCoord2f(1, 1);
        glDll.glVertex2f(x1, y1);
        glDll.glEnd();
        rndSetAdditiveBlend(additive);
        rndSetTexturing(texturing);
    } else {
        glDll.glTexCoord2f(x0, 0);
        trCurrentInvalidate();
        glDll.glBindTexture(GL_TEXTURE_2D, overlay.plugTexture);
        glDll.glDrawPixels(overlay.plugWidth, overlay.plugHeight, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    }
    glDll.glMatrixMode(GL_MODELVIEW);
    glDll.glPopMatrix();
    glDll.glMatrixMode(GL_PROJECTION);
    glDll.glPopMatrix();
    // The projection mode is current after the pops, so only a caller that was in model-view mode
    // needs a change.
    if (matrixMode == GL_MODELVIEW) {
        glDll.glMatrixMode(GL_MODELVIEW);
    }
    rndSetLighting(lighting);
    if (!blend) {
        glDll.glDisable(GL_BLEND);
    }
    if (depthTest) {
        glDll.glEnable(GL_DEPTH_TEST);
    }
}
