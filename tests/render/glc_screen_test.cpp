// The software 2-D layer presented for real on Mesa under the test's X
// server with the system library: a rectangle filled into the back buffer
// from row 10 to 20 shows on screen rows 10 to 19 after the frame's tiles,
// the rest of the screen keeps what the layer's buffer holds, and the black
// frame edges the screen.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <string>

#include "core/main.h"
#include "render/glc.h"
#include "render/glcap.h"
#include "render/gldll.h"
#include "render/prim.h"
#include "render/rndstate.h"
#include "tests/support/gl_screen.h"
#include "ui/mouse.h"

namespace {

constexpr int W = 640, H = 480;

TEST(LayerShown, AFillShowsOnTheRowsItWasDrawnForAndAFrameEdgesTheScreen)
{
    GLTestScreen screen;
    std::string why;
    ASSERT_TRUE(screen.open("opengl32.dll", W, H, &why)) << why;
    mainScreenWidth = W;
    mainScreenHeight = H;
    glTestFlat2D();
    const int32_t cursor = mouseCursorVisible;
    mouseCursorVisible = 0;
    const int32_t fast = glCapRenderer.fastFrontEnd;
    glCapRenderer.fastFrontEnd = 1;
    glcInit();
    ASSERT_EQ(0, glcSwitch(1));
    glDll.glClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    glDll.glClear(GL_COLOR_BUFFER_BIT); // the layer's buffer too
    const PrimRect rect = {100, 10, 140, 20};
    glcRectFill(&rect, colorRGBA(255, 0, 0));
    glcPresent(); // a full redraw of the whole buffer
    EXPECT_TRUE(glTestNear(screen.pixel(120, 10), 255, 0, 0)) << screen.pixel(120, 10);
    EXPECT_TRUE(glTestNear(screen.pixel(120, 19), 255, 0, 0)) << screen.pixel(120, 19);
    EXPECT_TRUE(glTestNear(screen.pixel(100, 15), 255, 0, 0)) << screen.pixel(100, 15);
    EXPECT_TRUE(glTestNear(screen.pixel(120, 9), 0, 0, 0)) << "the buffer's black: " << screen.pixel(120, 9);
    EXPECT_TRUE(glTestNear(screen.pixel(120, 20), 0, 0, 0)) << screen.pixel(120, 20);
    EXPECT_TRUE(glTestNear(screen.pixel(140, 15), 0, 0, 0)) << screen.pixel(140, 15);
    EXPECT_TRUE(glTestNear(screen.pixel(0, 240), 0, 0, 0)) << "the frame: " << screen.pixel(0, 240);

    // Only the change goes up in the next frames: what GL drew elsewhere stays.
    for (GlcSlot& slot : glcBuffer.slot) {
        slot.fullRedraw = 0;
    }
    const PrimRect second = {300, 200, 310, 210};
    glcRectFill(&second, colorRGBA(0, 255, 0));
    glDll.glScissor(400, 100, 10, 10);
    glDll.glEnable(GL_SCISSOR_TEST);
    glDll.glClearColor(1.0f, 1.0f, 1.0f, 1.0f);
    glcBuffer.savedClear(GL_COLOR_BUFFER_BIT); // the library's clear: white outside the buffer
    glDll.glDisable(GL_SCISSOR_TEST);
    glcPresent();
    EXPECT_TRUE(glTestNear(screen.pixel(305, 205), 0, 255, 0)) << screen.pixel(305, 205);
    EXPECT_TRUE(glTestNear(screen.pixel(405, 375), 255, 255, 255)) << "untouched: " << screen.pixel(405, 375);

    glcClose();
    glCapRenderer.fastFrontEnd = fast;
    mouseCursorVisible = cursor;
    rndStateReset();
}

} // namespace
