// The renderer's own drawing, for real on Mesa under the test's X server, on
// the system library and on the in-house one: the clear colour, the
// letterbox bars and the plug image.
#include <gtest/gtest.h>

#include <string>

#include "core/file.h"
#include "render/glcap.h"
#include "render/gldll.h"
#include "render/rnd.h"
#include "render/rndstate.h"
#include "script/nis.h"
#include "tests/support/gl_screen.h"

namespace {

class Drawn : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(screen.open(GetParam(), 640, 480, &why)) << why;
        glTestFlat2D();
        glDll.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    void TearDown() override
    {
        nisLetterboxLevel = 0;
        rndPlugImageSet(0);
        fileBasePathSet("");
        rndStateReset();
    }
    GLTestScreen screen;
    std::string why;
};

TEST_P(Drawn, ClearColour)
{
    rndSetClearColor(0xFF2040C0);
    glDll.glClear(GL_COLOR_BUFFER_BIT);
    // Each channel is divided by 256.
    EXPECT_TRUE(glTestNear(screen.pixel(320, 240), 0xC0 * 255 / 256, 0x40 * 255 / 256, 0x20 * 255 / 256))
        << screen.pixel(320, 240);
}

TEST_P(Drawn, LetterboxBarsOf67Rows)
{
    rndSetClearColor(0xFF808080);
    glDll.glClear(GL_COLOR_BUFFER_BIT);
    rndLetterboxDraw(0);
    for (int row : {0, 66, 413, 479}) {
        EXPECT_TRUE(glTestNear(screen.pixel(320, row), 0, 0, 0)) << row << " " << screen.pixel(320, row);
    }
    for (int row : {67, 240, 412}) {
        EXPECT_TRUE(glTestNear(screen.pixel(320, row), 127, 127, 127)) << row << " " << screen.pixel(320, row);
    }
    EXPECT_EQ(GL_FALSE, glDll.glIsEnabled(GL_BLEND));
}

TEST_P(Drawn, LetterboxFadeIsGreyThenBlended)
{
    rndSetClearColor(0xFFFFFFFF);
    glDll.glClear(GL_COLOR_BUFFER_BIT);
    nisLetterboxLevel = 0.5f;
    rndLetterboxDraw(1);
    // Half the bars (33 rows), grey with half of black over it.
    EXPECT_TRUE(glTestNear(screen.pixel(100, 10), 64, 64, 64, 3)) << screen.pixel(100, 10);
    EXPECT_TRUE(glTestNear(screen.pixel(100, 32), 64, 64, 64, 3)) << screen.pixel(100, 32);
    EXPECT_TRUE(glTestNear(screen.pixel(100, 34), 255, 255, 255)) << screen.pixel(100, 34);
    EXPECT_TRUE(glTestNear(screen.pixel(100, 470), 64, 64, 64, 3)) << screen.pixel(100, 470);
}

// The sample's plug image (see data/images/plug.txt) lies two pixels from the
// right edge on the bottom rows: a quad on the system library (whose
// projection spans one pixel less, so it may lie a pixel further right), the
// bound texture drawn by a null-pixel glDrawPixels on the in-house one.
TEST_P(Drawn, PlugImageAtTheBottomRight)
{
    fileBasePathSet(OV_BINARY_DIR "/data");
    rndSetClearColor(0xFF000080);
    glDll.glClear(GL_COLOR_BUFFER_BIT);
    rndPlugImageDraw();
    const int left = 640 - 2 - 24;
    // Rows of the picture count from its top, 16 rows high above the bottom edge.
    auto at = [&](int x, int pictureRow) { return screen.pixel(left + x, 480 - 16 + pictureRow); };
    EXPECT_TRUE(glTestNear(at(12, 5), 90, 70, 30)) << at(12, 5);     // "o"
    EXPECT_TRUE(glTestNear(at(13, 2), 220, 180, 60)) << at(13, 2);   // "#"
    EXPECT_TRUE(glTestNear(at(3, 6), 200, 200, 210)) << at(3, 6);    // "-"
    EXPECT_TRUE(glTestNear(at(3, 12), 128, 0, 0)) << at(3, 12);      // transparent: the clear colour
    EXPECT_TRUE(glTestNear(screen.pixel(left - 1, 480 - 11), 128, 0, 0));
    EXPECT_TRUE(glTestNear(screen.pixel(320, 240), 128, 0, 0));
    // The states it changed are back.
    EXPECT_EQ(GL_FALSE, glDll.glIsEnabled(GL_BLEND));
    EXPECT_EQ(GL_FALSE, glDll.glIsEnabled(GL_TEXTURE_2D));
    GLint mode = 0;
    glDll.glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(GL_MODELVIEW, mode);
}

INSTANTIATE_TEST_SUITE_P(Libraries, Drawn, ::testing::Values("opengl32.dll", "mrx.dll"),
                         [](const ::testing::TestParamInfo<const char*>& param) {
                             return std::string(param.param[0] == 'o' ? "System" : "InHouse");
                         });

} // namespace
