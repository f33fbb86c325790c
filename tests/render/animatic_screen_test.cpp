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
#include "render/gldll.h"
#include "render/rnd.h"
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
decltype(GLFunctionTable::glFlush) libraryFlush = nullptr;
bool looked = false;
GLTestPixel top;
GLTestPixel bottom;

// The flush that ends the first movie frame: the frame is looked at (in the
// buffer drawn, or on the screen where the in-house library presents it on
// that flush) and the movie stopped.  The flushes that clear the screen
// around the movie come while no movie plays.
void flushAndLook()
{
    libraryFlush();
    if (!binkPlaying || looked) {
        return;
    }
    looked = true;
    if (glCapMrx.inHouse) {
        screenLook(&top, &bottom);
    } else {
        top = drawnOn->pixel(320, 100);
        bottom = drawnOn->pixel(320, 380);
    }
    binkStop();
}

// Plays the movie as an animatic on one library, looking at the first frame
// shown.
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
    libraryFlush = glDll.glFlush;
    glDll.glFlush = flushAndLook;
    looked = false;
    top = bottom = GLTestPixel{};
    glTestFlat2D();
    glcInit();
    EXPECT_EQ(1, animaticPlay(-1, "Movies\\Split.bik"));
    glcClose();
    glDll.glFlush = libraryFlush;
    EXPECT_TRUE(looked) << "no frame was shown";
    EXPECT_TRUE(glTestNear(top, 255, 0, 0, 40)) << top;
    EXPECT_TRUE(glTestNear(bottom, 0, 0, 255, 40)) << bottom;
    rndStateReset();
    rndPostMovieSkip = 0;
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
