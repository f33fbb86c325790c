// Movie frames drawn for real on Mesa under the test's X server: a frame whose
// top half is red and bottom half blue shows the right way up and in its
// colours, through the picture tiles of the system library and the 4-4-4-4
// frames of the in-house library.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "core/main.h"
#include "render/animatic.h"
#include "render/bink.h"
#include "render/glc.h"
#include "render/glcap.h"
#include "render/rndstate.h"
#include "tests/support/gl_screen.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_folder.h"
#include "tests/support/xvfb.h"
#include "ui/mouse.h"

namespace {

constexpr int W = 640, H = 480;

// Three 16 x 16 frames, red above blue (limited-range YUV 4:2:0).
std::string redOverBlue()
{
    std::string bytes = "YUV4MPEG2 W16 H16 F25:1 Ip A1:1 C420jpeg\n";
    for (int frame = 0; frame < 3; ++frame) {
        bytes += "FRAME\n" + std::string(128, char(81)) + std::string(128, char(41));
        bytes += std::string(32, char(90)) + std::string(32, char(240));
        bytes += std::string(32, char(240)) + std::string(32, char(110));
    }
    return bytes;
}

// The two sample points as the X server's screen shows them, once the
// presented frame has arrived there (the pixel words are 0xBBGGRR).
void screenLook(GLTestPixel* upper, GLTestPixel* lower)
{
    auto colour = [](uint32_t word) {
        return GLTestPixel{uint8_t(word), uint8_t(word >> 8), uint8_t(word >> 16), 255};
    };
    XvfbImage image;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    do {
        std::string why;
        ASSERT_TRUE(xvfbScreenRead(xvfbDisplayScreenFile(), &image, &why)) << why;
        *upper = colour(image.pixel(320, 100));
        *lower = colour(image.pixel(320, 380));
    } while (!glTestNear(*upper, 255, 0, 0, 40) && std::chrono::steady_clock::now() < end);
}

GLTestScreen* drawnOn = nullptr;
GLTestPixel top;
GLTestPixel bottom;

void drawAndLook(BinkCopyFn copy)
{
    binkSimpleDisplayProc(copy);
    top = drawnOn->pixel(320, 100);
    bottom = drawnOn->pixel(320, 380);
    binkStop();
}

// Plays the movie on one library, looking at the first frame shown.  One
// library a test: each runs in a process of its own.
void movieShownOn(const char* library)
{
    TempFolder data;
    data.write("Movies/Split.bik", redOverBlue());
    const ScopedEnv dataPath("OV_Data", data.path());
    mainScreenWidth = W;
    mainScreenHeight = H;
    mainAppActive = 1;
    const int32_t cursor = mouseCursorVisible;
    mouseCursorVisible = 0;
    GLTestScreen screen;
    std::string why;
    ASSERT_TRUE(screen.open(library, W, H, &why)) << why;
    drawnOn = &screen;
    glTestFlat2D();
    glcInit();
    binkInit(glCapRenderer.type);
    animaticFrameCallback(1);
    EXPECT_EQ(1, binkPlay("Movies\\Split.bik", drawAndLook, animaticFrameCallback, BINK_FORMAT_565, 0, -1));
    if (glCapMrx.inHouse) {
        // The in-house library presents on the flush that ends the frame: look at the screen.
        screenLook(&top, &bottom);
    }
    binkClose();
    glcClose();
    EXPECT_TRUE(glTestNear(top, 255, 0, 0, 40)) << top;
    EXPECT_TRUE(glTestNear(bottom, 0, 0, 255, 40)) << bottom;
    rndStateReset();
    mouseCursorVisible = cursor;
    mainAppActive = 0;
}

TEST(MovieShown, UprightInItsColoursThroughThePictureTilesOfTheSystemLibrary)
{
    movieShownOn("opengl32.dll");
}

TEST(MovieShown, UprightInItsColoursAsFourBitFramesOfTheInHouseLibrary)
{
    movieShownOn("mrx.dll");
}

} // namespace
