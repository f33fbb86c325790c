// The software 2-D layer on the recording renderer and in memory: switching
// (twice, without fast front-end drawing, the table's entries given back),
// the frames that upload a change, the fallback to the full redraw and its
// last tile row, the buffer rows a fill writes, ramps, dots, lines and
// triangles at the edges, pictures and pixel blocks, the save-under copies,
// the raster position, glClear, an unknown pixel format, and the 2-D
// primitives drawing into the buffer while the layer is on.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "core/main.h"
#include "render/glc.h"
#include "render/glcap.h"
#include "render/prim.h"
#include "tests/support/fake_gl.h"
#include "tests/support/fatal_exit.h"
#include "ui/mouse.h"

namespace {

class Layer : public ::testing::Test {
protected:
    void SetUp() override
    {
        mainScreenWidth = 640;
        mainScreenHeight = 480;
        caps = glCapRenderer;
        glCapRenderer.type = GLCAP_RENDERER_OPENGL;
        glCapRenderer.fastFrontEnd = 1;
        glCapRenderer.glideFrameBuffer = 0;
        glCapRenderer.renderer = nullptr;
        cursorVisible = mouseCursorVisible;
        mouseCursorVisible = 0; // the cursor draws into the buffer too
        glcInit();
    }
    void TearDown() override
    {
        glcClose();
        glCapRenderer = caps;
        mouseCursorVisible = cursorVisible;
    }
    // The buffer's pixel at a screen point (y downwards), as GL would draw it.
    static uint32_t at(int32_t x, int32_t bufferRow)
    {
        return glcBuffer.pixels[size_t(bufferRow) * size_t(glcBuffer.width) + size_t(x)];
    }
    static void allClear()
    {
        std::fill(glcBuffer.pixels.begin(), glcBuffer.pixels.end(), 0u);
    }
    // Uploads of size x size tiles since the last clear.
    size_t uploads(int size) const
    {
        const std::string prefix = "glTexImage2D(" + std::to_string(GL_TEXTURE_2D) + ", 0, " +
                                   std::to_string(GL_RGB) + ", " + std::to_string(size) + ", ";
        size_t n = 0;
        for (const std::string& call : gl.only({"glTexImage2D"})) {
            n += call.rfind(prefix, 0) == 0 ? 1 : 0;
        }
        return n;
    }
    static void noFullRedraws()
    {
        for (GlcSlot& slot : glcBuffer.slot) {
            slot.fullRedraw = 0;
        }
    }
    FakeGL gl;
    RendererCaps caps;
    int32_t cursorVisible = 0;
    static constexpr uint32_t RED = 0xFF0000FFu;
    static constexpr uint32_t GREEN = 0xFF00FF00u;
};

TEST_F(Layer, SwitchingTakesTheSixEntriesAndGivesTheLibrarysBack)
{
    const auto drawPixels = glDll.glDrawPixels;
    const auto enable = glDll.glEnable;
    EXPECT_EQ(0, glcSwitch(1));
    EXPECT_EQ(1, glcIsOn());
    EXPECT_EQ(&glcDrawPixels, glDll.glDrawPixels);
    EXPECT_EQ(&glcRasterPos2f, glDll.glRasterPos2f);
    EXPECT_EQ(&glcColor3ub, glDll.glColor3ub);
    EXPECT_EQ(&glcClear, glDll.glClear);
    EXPECT_EQ(&glcEnable, glDll.glEnable);
    EXPECT_EQ(&glcDisable, glDll.glDisable);
    EXPECT_EQ(size_t(640 * 480), glcBuffer.pixels.size());
    EXPECT_EQ(3, glcBuffer.slots) << "another OpenGL library keeps three buffers";
    EXPECT_EQ(6, glcBuffer.slot[0].fullRedraw);

    EXPECT_EQ(1, glcSwitch(1)) << "on already";
    EXPECT_EQ(&glcDrawPixels, glDll.glDrawPixels);
    glDll.glEnable(GL_BLEND);
    EXPECT_EQ(1, glcBuffer.blend) << "mirrored";
    EXPECT_EQ(1, glcSwitch(0));
    EXPECT_EQ(0, glcIsOn());
    EXPECT_EQ(drawPixels, glDll.glDrawPixels);
    EXPECT_EQ(enable, glDll.glEnable);
    EXPECT_TRUE(glcBuffer.pixels.empty());

    glCapRenderer.fastFrontEnd = 0;
    EXPECT_EQ(0, glcSwitch(1)) << "no fast front-end drawing";
    EXPECT_EQ(0, glcIsOn());
    EXPECT_EQ(drawPixels, glDll.glDrawPixels);
}

TEST_F(Layer, TheTilesAreMadeForTheScreenAndDeletedWithTheSmallTextures)
{
    EXPECT_EQ(size_t(10 * 7 + 2 * 10), glcBuffer.tiles.size()) << "640x480";
    EXPECT_NE(0u, glcBuffer.backgroundTexture);
    EXPECT_NE(0u, glcBuffer.blackTexture);
    glcTilesDelete();
    for (GLuint tile : glcBuffer.tiles) {
        EXPECT_EQ(0u, tile);
    }
    EXPECT_EQ(0u, glcBuffer.blackTexture);
    mainScreenWidth = 800;
    mainScreenHeight = 600;
    glcTilesCreate();
    EXPECT_EQ(size_t(12 * 9 + 2 * 12), glcBuffer.tiles.size()) << "800x600";
    EXPECT_NE(0u, glcBuffer.tiles.back());
}

// With three buffers a change is uploaded in its frame and the next two.
TEST_F(Layer, AChangeIsUploadedInThreeFramesWithThreeBuffers)
{
    glcSwitch(1);
    noFullRedraws();
    const PrimRect rect = {100, 100, 120, 110};
    glcRectFill(&rect, RED);
    std::vector<size_t> counts;
    for (int frame = 0; frame < 5; ++frame) {
        gl.clear();
        glcPresent();
        counts.push_back(uploads(32));
    }
    EXPECT_GT(counts[0], 0u);
    EXPECT_EQ(counts[0], counts[1]);
    EXPECT_EQ(counts[0], counts[2]);
    EXPECT_EQ(0u, counts[3]);
    EXPECT_EQ(0u, counts[4]);
}

TEST_F(Layer, AFullRedrawCoversTheScreenForTwiceTheBuffersAfterSwitchingOn)
{
    glcSwitch(1);
    std::vector<size_t> counts;
    for (int frame = 0; frame < 3; ++frame) {
        gl.clear();
        glcPresent();
        counts.push_back(uploads(64));
    }
    // Each frame presents all three slots: the centred 640x480 needs 300
    // small tiles of 90, so each is the whole buffer in 80 big ones.
    EXPECT_EQ(std::vector<size_t>(3, 3 * 80), counts);
    EXPECT_EQ(3, glcBuffer.slot[0].fullRedraw) << "six at switching on, one less per frame";
}

TEST_F(Layer, TooManyTilesFallBackToTheFullRedrawButNeverInStripMode)
{
    glcSwitch(1);
    struct Case {
        GlcRect rect;
        int strip;
        int drawn;
    };
    // 90 tiles at 640x480; 40 in strip mode, of which one row is used.
    for (const Case& c : {Case{{0, 0, 640, 160}, 0, 0},   // 20 x 5 = 100
                          Case{{0, 0, 576, 160}, 0, 0},   // 18 x 5 = 90
                          Case{{0, 0, 544, 160}, 0, 1},   // 17 x 5 = 85
                          Case{{0, 0, 640, 128}, 0, 1},   // 20 x 4 = 80
                          Case{{0, 0, 640, 480}, 1, 1}}) { // 20 of 40
        glcBuffer.stripMode = c.strip;
        if (c.strip) {
            glcBuffer.tiles.resize(40);
        }
        EXPECT_EQ(c.drawn, glcTilesDraw(c.rect)) << c.rect.right << "x" << c.rect.bottom << " strip " << c.strip;
    }
}

TEST_F(Layer, TheFullRedrawsLastTileRowOnAnEightHundredBySixHundredScreenIs24High)
{
    mainScreenWidth = 800;
    mainScreenHeight = 600;
    glcTilesCreate();
    glcSwitch(1);
    gl.clear();
    glcFullDraw();
    EXPECT_EQ(size_t(13 * 10), uploads(64));
    const std::vector<std::string> coords = gl.only({"glTexCoord2f"});
    EXPECT_NE(coords.end(), std::find(coords.begin(), coords.end(), fakeGLCall("glTexCoord2f", 0.0f, 24.0f / 64.0f)));
    // The last tile row's quads: top at 599 - 576 - 24, 24 rows high.
    const std::vector<std::string> vertices = gl.only({"glVertex2f"});
    EXPECT_NE(vertices.end(), std::find(vertices.begin(), vertices.end(), fakeGLCall("glVertex2f", 0.05f, -0.95f)));
    EXPECT_NE(vertices.end(), std::find(vertices.begin(), vertices.end(), fakeGLCall("glVertex2f", 0.05f, 23.05f)));
}

TEST_F(Layer, AFillFromRowTenToTwentyWritesTheBufferRowsTheQuadsShowThere)
{
    glcSwitch(1);
    allClear();
    const PrimRect rect = {5, 10, 8, 20};
    glcRectFill(&rect, RED & 0x00FFFFFFu);
    for (int32_t row = 480 - 22; row <= 480 - 11; ++row) {
        const bool inside = row >= 480 - 21 && row <= 480 - 12;
        EXPECT_EQ(inside ? RED : 0u, at(5, row)) << "buffer row " << row;
    }
    EXPECT_EQ(0u, at(8, 480 - 15)) << "right edge excluded";
    // Presented quads show buffer row r on screen row 478 - r: 459..468 -> 19..10.
    EXPECT_EQ(19, 478 - (480 - 21));
    // Blended: half of green over red.
    const PrimRect same = rect;
    glcRectBlend(&same, 0x8000FF00u);
    EXPECT_EQ(0xFF007F7Fu, at(6, 480 - 15));
    // The dirty rectangle: widened by one before and two after, in screen rows.
    const GlcRect& dirty = glcBuffer.slot[glcBuffer.current].dirty;
    EXPECT_EQ(4, dirty.left);
    EXPECT_EQ(9, dirty.right);
    EXPECT_EQ(479 - (480 - 12 + 2), dirty.top);
    EXPECT_EQ(479 - (480 - 21 - 1), dirty.bottom);
    const PrimRect empty = {10, 10, 10, 20};
    glcRectFill(&empty, GREEN);
    EXPECT_EQ(4, glcBuffer.slot[glcBuffer.current].dirty.left) << "an empty rectangle draws and marks nothing";
}

TEST_F(Layer, RampsClimbOrFallByTheirStepAndStopAtTheEndColour)
{
    glcSwitch(1);
    const PrimRect rect = {0, 0, 4, 1};
    const ColorRGBA rising[3] = {colorRGBA(0, 100, 200), 0, colorRGBA(40, 100, 100)};
    glcRectGradient(&rect, rising);
    EXPECT_EQ(colorRGBA(0, 100, 200), at(0, 478));
    EXPECT_EQ(colorRGBA(10, 100, 100), at(1, 478)) << "red climbs 40 / 4 a pixel; blue falls to its end at once";
    EXPECT_EQ(colorRGBA(30, 100, 50), at(3, 478)) << "and on by its step (held at or below the end, above 0)";
}

TEST_F(Layer, DotsLinesAndTrianglesKeepInsideTheBuffer)
{
    glcSwitch(1);
    allClear();
    glcPlot(639, 479, 2, RED); // bottom right corner: only itself
    EXPECT_EQ(RED, at(639, 0));
    glcPlot(639, 0, 2, RED);
    EXPECT_EQ(RED, at(639, 479));
    EXPECT_EQ(RED, at(639, 478));
    glcPlot(640, 0, 1, GREEN);
    glcPlot(-1, 0, 1, GREEN);
    EXPECT_EQ(RED, at(639, 479));

    allClear();
    glcLine(10, 20, 14, 20, 3, GREEN); // along x, 3 rows: 19, 20, 21; the end not drawn
    for (int32_t x = 10; x < 14; ++x) {
        for (int32_t y : {19, 20, 21}) {
            EXPECT_EQ(GREEN, at(x, 479 - y)) << x << ", " << y;
        }
        EXPECT_EQ(0u, at(x, 479 - 22));
    }
    EXPECT_EQ(0u, at(14, 479 - 20));
    glcLine(630, 5, 700, 40, 2, GREEN); // runs off the right edge
    glcLine(3, 3, 3, 3, 1, RED);
    EXPECT_EQ(0u, at(3, 476)) << "zero length";

    allClear();
    const int32_t triangle[6] = {0, 0, 4, 0, 0, 4};
    glcTriangleFill(triangle, RED);
    int32_t filled = 0;
    for (int32_t y = 0; y < 5; ++y) {
        for (int32_t x = 0; x < 5; ++x) {
            filled += at(x, 479 - y) == RED ? 1 : 0;
        }
    }
    EXPECT_EQ(4 + 3 + 2 + 1, filled);
    const int32_t outside[6] = {-100, -50, 700, 2000, 900, -40};
    glcTriangleFill(outside, GREEN);
}

TEST_F(Layer, PicturesFlipAndClipAndPalettesAreLookedUp)
{
    glcSwitch(1);
    allClear();
    // Two rows of two palette indices: row 0 = {1, 2}, row 1 = {3, 4}.
    const uint8_t indices[4] = {1, 2, 3, 4};
    std::vector<ColorRGBA> palette(256, 0);
    for (uint32_t i = 1; i <= 4; ++i) {
        palette[i] = 0xFF000000u | i;
    }
    const PrimRect rect = {10, 10, 12, 12};
    glcImageDraw(&rect, 2, 2, indices, palette.data(), 1);
    // The rectangle's bottom buffer row is 479 - 12; with flip it shows the last picture row.
    EXPECT_EQ(0xFF000003u, at(10, 467));
    EXPECT_EQ(0xFF000004u, at(11, 467));
    EXPECT_EQ(0xFF000001u, at(10, 468));
    glcImageDraw(&rect, 2, 2, indices, palette.data(), 0);
    EXPECT_EQ(0xFF000001u, at(10, 467));

    // Half off the left edge: the visible column starts at the picture's second.
    const uint32_t pixels[4] = {0xFF0000AAu, 0xFF0000BBu, 0xFF0000CCu, 0xFF0000DDu};
    const PrimRect left = {-1, 0, 1, 2};
    glcImageDraw(&left, 2, 2, pixels, nullptr, 0);
    EXPECT_EQ(0xFF0000BBu, at(0, 477));
    EXPECT_EQ(0xFF0000DDu, at(0, 478));

    // Scaled to 4x4 by the nearest picture pixel (halves round up).
    const PrimRect big = {20, 20, 24, 24};
    glcImageDrawScaled(&big, 2, 2, pixels, nullptr, 0);
    EXPECT_EQ(0xFF0000AAu, at(20, 479 - 24));
    EXPECT_EQ(0xFF0000BBu, at(21, 479 - 24));
    EXPECT_EQ(0xFF0000CCu, at(20, 479 - 23));
    EXPECT_EQ(0xFF0000DDu, at(23, 479 - 21));
}

TEST_F(Layer, PixelBlocksLandAtTheRasterPositionClippedAndKeyed)
{
    glcSwitch(1);
    allClear();
    // Identity matrices: the raster position is the window point of the NDC point.
    gl.values[GL_MODELVIEW_MATRIX] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    gl.values[GL_PROJECTION_MATRIX] = gl.values[GL_MODELVIEW_MATRIX];
    glDll.glRasterPos2f(-1.0f - 5.0f / 320.0f, -1.0f);
    EXPECT_EQ(-5, glcBuffer.rasterX) << "nearest integer to 320 x ndc + 320";
    EXPECT_EQ(0, glcBuffer.rasterY);
    std::vector<uint32_t> block(8 * 2);
    for (uint32_t i = 0; i < block.size(); ++i) {
        block[i] = 0x00000000u | (i + 1);
    }
    glDll.glDrawPixels(8, 2, GL_RGBA, GL_UNSIGNED_BYTE, block.data());
    EXPECT_EQ(0xFF000006u, at(0, 0)) << "column 5 of the block at the left edge";
    EXPECT_EQ(0xFF000008u, at(2, 0));
    EXPECT_EQ(0xFF00000Eu, at(0, 1));
    EXPECT_EQ(0u, at(3, 0));
    // Blending on: alpha 0 is skipped.
    allClear();
    glDll.glEnable(GL_BLEND);
    glDll.glDrawPixels(8, 2, GL_RGBA, GL_UNSIGNED_BYTE, block.data());
    EXPECT_EQ(0u, at(0, 0));
    glDll.glDisable(GL_BLEND);
    // Glyph coverage in the current colour.
    glDll.glColor3ub(255, 128, 0);
    glcBuffer.rasterX = 100;
    const uint8_t glyph[2] = {0, 8};
    glDll.glDrawPixels(2, 1, GLC_GLYPH_FORMAT, GL_UNSIGNED_BYTE, glyph);
    EXPECT_EQ(0u, at(100, 0));
    EXPECT_EQ(colorRGBA(127, 64, 0), at(101, 0));
}

TEST_F(Layer, TheSaveUnderCopiesABorderedBlockBottomRowFirst)
{
    glcSwitch(1);
    allClear();
    glcPlot(0, 0, 1, RED);
    // A 1 x 1 block at (0, 0): columns -1..1, screen rows 0..2, bottom row first.
    uint32_t saved[9];
    std::fill(std::begin(saved), std::end(saved), 7u);
    glcPixelsCopy(saved, 1, 1, 0, 0, 1);
    EXPECT_EQ(0u, saved[6]) << "outside: 0";
    EXPECT_EQ(RED, saved[7]) << "screen row 0, column 0: the last row";
    EXPECT_EQ(0u, saved[0]);
    allClear();
    glcPixelsCopy(saved, 1, 1, 0, 0, 0);
    EXPECT_EQ(RED, at(0, 479));
}

TEST_F(Layer, ClearingWipesTheBufferOnlyForTheColourBit)
{
    glcSwitch(1);
    const PrimRect rect = {0, 0, 10, 10};
    glcRectFill(&rect, RED);
    glDll.glClear(GL_DEPTH_BUFFER_BIT);
    EXPECT_EQ(RED, at(0, 470));
    glDll.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    EXPECT_EQ(0u, at(0, 470));
    EXPECT_EQ(fakeGLCall("glClear", GLbitfield(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT)), gl.calls.back())
        << "the library's clear is called too";
}

// While the layer is on the 2-D primitives draw into its buffer and issue
// no GL geometry.
TEST_F(Layer, PrimitivesDrawIntoTheBufferWhileTheLayerIsOn)
{
    glcSwitch(1);
    struct Case {
        const char* what;
        void (*draw)();
        int32_t x, y; // a screen point the shape covers
    };
    for (const Case& c : {
             Case{"rect fill", [] { const PrimRect r = {10, 10, 20, 20}; primRectFill2D(&r, RED); }, 15, 15},
             Case{"translucent", [] { const PrimRect r = {10, 10, 20, 20}; primRectFillTranslucent2D(&r, RED); }, 15,
                  15},
             Case{"bevelled", [] { const PrimRect r = {10, 10, 20, 20}; primRectBeveledFill2D(&r, RED, 3, 3); }, 10,
                  10},
             Case{"frame", [] { const PrimRect r = {10, 10, 20, 20}; primRectFrame2D(&r, 1, RED); }, 10, 11},
             Case{"gouraud",
                  [] {
                      const PrimRect r = {10, 10, 20, 20};
                      const uint32_t colours[4] = {RED, RED, RED, RED};
                      primRectGouraud2D(&r, colours);
                  },
                  15, 15},
             Case{"triangle", [] { const PrimTriangle t = {10, 10, 30, 10, 10, 30}; primTriangleFill2D(&t, RED); }, 12,
                  12},
             Case{"line", [] { primLine2D(10, 15, 30, 15, RED); }, 20, 15},
             Case{"circle", [] { primCircleFill2D(20, 20, 5, 16, RED); }, 16, 16},
         }) {
        SCOPED_TRACE(c.what);
        allClear();
        gl.clear();
        c.draw();
        // Fills count rows from the quads' mapping, dots and lines from GL's;
        // an opaque blend keeps 255 / 256 of its colour.
        const auto red = [](uint32_t pixel) { return colorRed(pixel) >= 254 && colorGreen(pixel) == 0; };
        EXPECT_TRUE(red(at(c.x, 479 - c.y)) || red(at(c.x, 478 - c.y))) << c.x << ", " << c.y;
        EXPECT_TRUE(gl.only({"glBegin"}).empty()) << gl.only({"glBegin"}).front();
    }
}

TEST_F(Layer, AnUnknownPixelFormatIsFatal)
{
    glcSwitch(1);
    const uint8_t pixel[4] = {};
    EXPECT_EXIT(glcDrawPixels(1, 1, GL_RGB, GL_UNSIGNED_BYTE, pixel), testFatalExit(), "unknown format 6407");
}

} // namespace
