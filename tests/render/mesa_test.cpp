// The system's OpenGL library on Mesa under the test's own X server.
#include <gtest/gtest.h>

#include "render/glcap.h"
#include "render/gldll.h"
#include "tests/support/gl_screen.h"

namespace {

TEST(Mesa, SystemLibraryCapabilities)
{
    GLTestScreen screen;
    std::string why;
    ASSERT_TRUE(screen.open("opengl32.dll", 640, 480, &why)) << why;
    EXPECT_EQ(GLCAP_RENDERER_OPENGL, glCapRenderer.type);
    EXPECT_EQ(0, glCapMrx.inHouse);
    EXPECT_EQ(1, glCapRenderer.noPalette);
    EXPECT_EQ(1, glCapRenderer.compiledArrays);
    EXPECT_EQ(1, glCapRenderer.doubleBuffered);
    EXPECT_EQ(1, glCapTexFormatLookup(GL_RGBA));
    EXPECT_EQ(0, glCapTexFormatLookup(0x805B));
    // The refused probe left no error for later code to find.
    EXPECT_EQ(GLenum(GL_NO_ERROR), glDll.glGetError());
    EXPECT_EQ(1, glCapValidGL());
}

TEST(Mesa, ClearColourReadsBack)
{
    GLTestScreen screen;
    std::string why;
    ASSERT_TRUE(screen.open("opengl32.dll", 320, 240, &why)) << why;
    glDll.glClearColor(1.0f, 0.5f, 0.25f, 1.0f);
    glDll.glClear(GL_COLOR_BUFFER_BIT);
    EXPECT_TRUE(glTestNear(screen.pixel(5, 5), 255, 128, 64)) << screen.pixel(5, 5);
    EXPECT_TRUE(glTestNear(screen.pixel(319, 239), 255, 128, 64)) << screen.pixel(319, 239);
    screen.present();
}

} // namespace
