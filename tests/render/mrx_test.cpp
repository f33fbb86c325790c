// The in-house renderer library libmrx.so, drawing on Mesa under the test's
// own X server: what the game relies on beyond plain OpenGL.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "core/mainoptions.h"
#include "platform/dynlib.h"
#include "render/glcap.h"
#include "render/gldll.h"
#include "tests/support/gl_screen.h"
#include "tests/support/xvfb.h"

namespace {

// Drives the in-house library through the glDll table and the entries in glCapMrx, then judges the
// result by the pixels that come out. Fixture tests get a fresh 320 x 240 screen in SetUp, but no
// projection: a test that draws geometry sets its own, mostly with pixelProjection, after
// clearing. Drawing counts rows from the bottom while screen.pixel counts them from the top, so
// at() flips y with 239 - y. The library test without the fixture loads the library itself and
// therefore has to unload it and empty the shared tables at its end.
class InHouse : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(screen.open("mrx.dll", 320, 240, &why)) << why; }

    // A 2-D projection in window pixels from the bottom-left corner.
    void pixelProjection()
    {
        glDll.glMatrixMode(GL_PROJECTION);
        glDll.glLoadIdentity();
        glDll.glOrtho(0, 320, 0, 240, -1, 1);
        glDll.glMatrixMode(GL_MODELVIEW);
        glDll.glLoadIdentity();
    }
    // Corners run counter-clockwise from the bottom left. Under pixelProjection the quad fills
    // columns x0 to x1 - 1, so quads sharing an edge do not overlap.
    void quad(float x0, float y0, float x1, float y1)
    {
        glDll.glBegin(GL_QUADS);
        glDll.glVertex2f(x0, y0);
        glDll.glVertex2f(x1, y0);
        glDll.glVertex2f(x1, y1);
        glDll.glVertex2f(x0, y1);
        glDll.glEnd();
    }
    // The pixel at x, y counted from the bottom-left corner.
    GLTestPixel at(int x, int y) { return screen.pixel(x, 239 - y); }
    void clear(float r, float g, float b)
    {
        glDll.glClearColor(r, g, b, 1);
        glDll.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }

    GLTestScreen screen;
    std::string why;
};

TEST(InHouseLibrary, AnswersBeforeAnyContext)
{
    mainRendererCaps = mainRendererCaps2 = 0;
    platLibraryRendererFolderSet(OV_BINARY_DIR);
    ASSERT_EQ(1, glCapLoadLibrary("mrx.dll")) << platLibraryError();
    // Fills glCapRenderer and glCapMrx from the loaded library; the checks below read what it
    // found.
    glCapDetect();
    EXPECT_EQ(GLCAP_RENDERER_SOFTWARE, glCapRenderer.type);
    EXPECT_EQ(1, glCapMrx.inHouse);
    EXPECT_EQ(1, glCapRenderer.compiledArrays);
    EXPECT_EQ(0, glCapTexFormatLookup(0x805B));
    EXPECT_EQ(GLenum(GL_LESS), glCapRenderer.depthFunction);
    // Its extension entries and the auxiliary ones are there, none a guard.
    EXPECT_NE(nullptr, glDll.wglGetProcAddress("mrxauxInitPosition"));
    EXPECT_NE(nullptr, glDll.wglGetProcAddress("glLitColorTableEXT"));
    // An ordinary GL name resolves to the same address the table holds, while the window-system
    // name below resolves to null.
    EXPECT_EQ(glDll.glBegin, glDll.wglGetProcAddress("glBegin"));
    EXPECT_EQ(nullptr, glDll.wglGetProcAddress("wglSwapBuffers"));
    EXPECT_EQ(1, glCapSupported(GLCAP_COLOR_BIAS));
    EXPECT_EQ(0, glCapSupported(GL_SHARED_TEXTURE_PALETTE_EXT));
    // Drawing before a context does nothing and breaks nothing.
    glDll.glClear(GL_COLOR_BUFFER_BIT);
    EXPECT_EQ(GLenum(GL_NO_ERROR), glDll.glGetError());
    // Starts at -1 so that the 0 checked below can only have been written by the call.
    int32_t lit = -1;
    reinterpret_cast<MrxLitColorTableFn>(glDll.wglGetProcAddress("glLitColorTableEXT"))(0, 0, 0, 0, 0, &lit);
    EXPECT_EQ(0, lit);
    platLibraryCloseNamed("mrx.dll");
    glCapFeaturesReset();
    // The table's entries point into the library closed above, so none may be called after this
    // point.
    glDll = GLFunctionTable{};
}

TEST_F(InHouse, FeatureCodesAreTakenAndKeptInOrder)
{
    auto log = reinterpret_cast<MrxFeatureLogFn>(glDll.wglGetProcAddress("mrxauxFeatureLog"));
    ASSERT_NE(nullptr, log);
    // With no buffer the call just returns the number of codes logged so far. Codes logged before
    // this point are counted here and skipped in the comparison.
    const int32_t before = log(nullptr, 0);
    // Deliberately not in ascending order, and ending in an arbitrary value, so sorting or
    // filtering the codes would fail the test.
    const std::vector<uint32_t> codes = {0x1002, 0x1003, 0x100B, 0x4601, 0x4641, 0x2002, 0x100E, 0xDEAD};
    for (uint32_t code : codes) {
        glCapMrx.mrxFeature(code);
    }
    std::vector<uint32_t> kept(size_t(before) + codes.size());
    // The total must have grown by exactly the eight codes sent: none merged, none dropped.
    ASSERT_EQ(int32_t(kept.size()), log(kept.data(), int32_t(kept.size())));
    EXPECT_EQ(codes, std::vector<uint32_t>(kept.begin() + before, kept.end()));
    // Another device name leaves the one device.
    glCapMrx.mrxSelectDevice("d3d", "");
    glCapDetect();
    EXPECT_EQ(GLCAP_RENDERER_SOFTWARE, glCapRenderer.type);
}

// What reaches the X server's screen (the window lies at its top-left corner).
TEST_F(InHouse, FlushPresents)
{
    EXPECT_EQ(GLCAP_RENDERER_SOFTWARE, glCapRenderer.type);
    clear(1, 0, 0);
    glDll.glFlush();
    XvfbImage image;
    // The X server is a separate process and may draw later than glFlush returns, so the screen is
    // read again until the pixel is red or ten seconds have gone by.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    do {
        // A failed read ends the test at once instead of polling until the deadline. Red sits in
        // the low byte of an XvfbImage pixel, hence 0x0000FF.
        ASSERT_TRUE(xvfbScreenRead(xvfbDisplayScreenFile(), &image, &why)) << why;
    } while (image.pixel(100, 100) != 0x0000FF && std::chrono::steady_clock::now() < end);
    EXPECT_EQ(0x0000FFu, image.pixel(100, 100));
    // The window's last column and row, so the whole picture was presented and not just a part of
    // it.
    EXPECT_EQ(0x0000FFu, image.pixel(319, 239));
}

TEST_F(InHouse, GlyphsAreTintedCoverage)
{
    clear(0, 0, 0);
    pixelProjection();
    // Coverage 15 everywhere but a hole of coverage 0 at the block's second pixel.
    std::vector<uint8_t> glyph(8 * 4, 15);
    // One byte a pixel, bottom row first, so these two land at (51, 60) and (52, 60).
    glyph[1] = 0;
    glyph[2] = 8;
    glDll.glColor3ub(200, 100, 40);
    glDll.glRasterPos2f(50, 60);
    glDll.glDrawPixels(8, 4, 0x8051, GL_UNSIGNED_BYTE, glyph.data());
    // Coverage c scales the colour by c x 16 / 256. Full coverage 15 gives 200 x 240 / 256 = 187,
    // a little less than the colour itself; coverage 8 gives exactly half, 100.
    EXPECT_TRUE(glTestNear(at(50, 60), 200 * 15 * 16 / 256, 100 * 15 * 16 / 256, 40 * 15 * 16 / 256)) << at(50, 60);
    EXPECT_TRUE(glTestNear(at(51, 60), 0, 0, 0)) << at(51, 60);
    EXPECT_TRUE(glTestNear(at(52, 60), 200 * 8 * 16 / 256, 100 * 8 * 16 / 256, 40 * 8 * 16 / 256)) << at(52, 60);
    // The block's top right pixel; the next check is one column past its right edge.
    EXPECT_TRUE(glTestNear(at(57, 63), 187, 93, 37)) << at(57, 63);
    EXPECT_TRUE(glTestNear(at(58, 60), 0, 0, 0)) << at(58, 60);
}

TEST_F(InHouse, PackedFourBitPixels)
{
    clear(0, 0, 0);
    pixelProjection();
    // Alpha 15, red 15, green 8, blue 1: little-endian 16-bit words.
    const std::vector<uint8_t> frame = {0x81, 0xFF, 0x81, 0xFF, 0x81, 0xFF, 0x81, 0xFF};
    glDll.glRasterPos2f(10, 10);
    glDll.glDrawPixels(2, 2, 0x805B, GL_UNSIGNED_BYTE, frame.data());
    // Four bits widen to eight by multiplying by 17: 15 becomes 255, 8 becomes 136 and 1 becomes
    // 17.
    EXPECT_TRUE(glTestNear(at(11, 11), 255, 8 * 17, 17)) << at(11, 11);
    EXPECT_TRUE(glTestNear(at(12, 11), 0, 0, 0)) << at(12, 11);
}

TEST_F(InHouse, NullPixelsDrawTheBoundTextureAtTheLastTextureCoordinate)
{
    clear(0, 0, 0);
    pixelProjection();
    GLuint texture = 0;
    glDll.glGenTextures(1, &texture);
    glDll.glBindTexture(GL_TEXTURE_2D, texture);
    // The default minifying filter needs mipmaps, and only level 0 is loaded, so without this the
    // texture would be incomplete. Nearest filtering also keeps the texel colours unmixed.
    glDll.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glDll.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    std::vector<uint8_t> texels(4 * 4 * 4, 0);
    for (int i = 0; i < 16; ++i) {
        texels[4 * i + 2] = 255;
        texels[4 * i + 3] = 255;
    }
    texels[0] = 255; // the first texel (bottom left) is magenta
    glDll.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 4, 4, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    glDll.glColor3ub(10, 10, 10); // a colour the texture is not tinted with
    // Taken as the window position of the picture's lower left corner, in pixels, not as a place
    // in the texture.
    glDll.glTexCoord2f(100, 50);
    glDll.glDrawPixels(64, 32, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The 4 x 4 texture is stretched over 64 x 32 pixels, 16 x 8 for each texel. This pixel falls
    // in the first texel and (160, 80) in the last one.
    EXPECT_TRUE(glTestNear(at(101, 51), 255, 0, 255)) << at(101, 51);
    EXPECT_TRUE(glTestNear(at(160, 80), 0, 0, 255)) << at(160, 80);
    // The picture covers columns 100 to 163 and rows 50 to 81; this check and the two below lie
    // just outside it.
    EXPECT_TRUE(glTestNear(at(99, 60), 0, 0, 0)) << at(99, 60);
    EXPECT_TRUE(glTestNear(at(164, 60), 0, 0, 0)) << at(164, 60);
    EXPECT_TRUE(glTestNear(at(120, 82), 0, 0, 0)) << at(120, 82);
    // Texturing was off before and stays off.
    EXPECT_EQ(GL_FALSE, glDll.glIsEnabled(GL_TEXTURE_2D));
    glDll.glDeleteTextures(1, &texture);
}

TEST_F(InHouse, ColourBiasesAddToWhatIsDrawn)
{
    clear(0, 0, 0);
    pixelProjection();
    glDll.glColor3ub(64, 64, 64);
    glDll.glPixelTransferf(GL_RED_BIAS, 0.5f);
    glDll.glPixelTransferf(GL_BLUE_BIAS, 0.25f);
    quad(0, 0, 100, 100);
    // A bias may be negative and then darkens: 0.125 of 255 is about 32, so red falls from 64 to
    // 32.
    glDll.glPixelTransferf(GL_RED_BIAS, -0.125f);
    glDll.glPixelTransferf(GL_BLUE_BIAS, 0.0f);
    quad(100, 0, 200, 100);
    glDll.glPixelTransferf(GL_RED_BIAS, 0.0f);
    quad(200, 0, 300, 100);
    // Each quad keeps the biases in force when it was drawn: 0.5 adds about 128 to red and 0.25
    // about 64 to blue.
    EXPECT_TRUE(glTestNear(at(50, 50), 64 + 128, 64, 64 + 64, 3)) << at(50, 50);
    EXPECT_TRUE(glTestNear(at(150, 50), 64 - 32, 64, 64, 3)) << at(150, 50);
    EXPECT_TRUE(glTestNear(at(250, 50), 64, 64, 64)) << at(250, 50);
}

TEST_F(InHouse, FogDensityDecidesTheLinearFog)
{
    clear(0, 0, 0);
    glDll.glMatrixMode(GL_PROJECTION);
    glDll.glLoadIdentity();
    glDll.glFrustum(-1, 1, -1, 1, 1, 100);
    glDll.glMatrixMode(GL_MODELVIEW);
    glDll.glLoadIdentity();
    const GLfloat white[4] = {1, 1, 1, 1};
    // Start and end are left at their defaults of 0 and 1, with which plain linear fog would turn
    // both squares fully white. The greys expected below therefore come from the density and the
    // far plane.
    glDll.glFogi(GL_FOG_MODE, GL_LINEAR);
    glDll.glFogfv(GL_FOG_COLOR, white);
    glDll.glFogf(GL_FOG_DENSITY, 0.5f);
    glDll.glEnable(GL_FOG);
    glDll.glColor3ub(0, 0, 0);
    // A black square near the eye, one near the far plane: at distance d the
    // fog share is d x density / far.
    for (float z : {-2.0f, -90.0f}) {
        glDll.glBegin(GL_QUADS);
        // Size and offset grow with the distance, so both squares project to the same size. At z
        // -2, x runs from -1.2 to -0.8, which is -0.6 to -0.4 after the divide; at z -90 it is 0.4
        // to 0.6. Their centres lie 80 pixels left and right of the middle.
        const float s = -z * 0.2f;
        const float x = z == -2.0f ? -0.6f * -z : 0.4f * -z;
        glDll.glVertex3f(x, -s, z);
        glDll.glVertex3f(x + s, -s, z);
        glDll.glVertex3f(x + s, s, z);
        glDll.glVertex3f(x, s, z);
        glDll.glEnd();
    }
    glDll.glDisable(GL_FOG);
    const GLTestPixel near = at(160 - 80, 120);
    const GLTestPixel far = at(160 + 80, 120);
    // 255 x 2 x 0.5 / 100 is 2.55, rounded to 3; the far square gives 114.75, rounded to 115.
    EXPECT_TRUE(glTestNear(near, int(std::lround(255 * 2 * 0.5 / 100)), 3, 3, 3)) << near;
    EXPECT_TRUE(glTestNear(far, int(std::lround(255 * 90 * 0.5 / 100)), 115, 115, 4)) << far;
}

TEST_F(InHouse, CursorSaveUnderRoundTrip)
{
    clear(0, 1, 0);
    // Left, top, width and height, counted from the top left corner like screen.pixel: columns 20
    // to 29, rows 30 to 35.
    const MrxRect rect{20, 30, 10, 6};
    std::vector<uint8_t> saved(10 * 6 * 4);
    glCapMrx.mrxSaveCursorUnder(saved.data(), &rect);
    // Overwrites the green, so green found afterwards must come from the saved pixels. The last
    // two checks show that nothing outside the rectangle was restored.
    clear(0, 0, 1);
    glCapMrx.mrxRestoreCursorUnder(saved.data(), &rect);
    EXPECT_TRUE(glTestNear(screen.pixel(20, 30), 0, 255, 0)) << screen.pixel(20, 30);
    EXPECT_TRUE(glTestNear(screen.pixel(29, 35), 0, 255, 0)) << screen.pixel(29, 35);
    EXPECT_TRUE(glTestNear(screen.pixel(30, 35), 0, 0, 255)) << screen.pixel(30, 35);
    EXPECT_TRUE(glTestNear(screen.pixel(20, 36), 0, 0, 255)) << screen.pixel(20, 36);
}

} // namespace
