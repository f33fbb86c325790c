// The real program's video options under a private X server: the player
// opens the options from the main menu, goes to the video screen, chooses
// the system OpenGL library in place of the in-house software device and
// accepts.  The new renderer asks to be confirmed: left alone, the previous
// one comes back by itself; confirmed, it stays and is the next start's.
//
// Every wait is on something only the step under test shows: a screen's own
// background colour, the highlight moving to the row clicked, the countdown
// box's colour, a renderer library mapped or unmapped.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/instance.h"
#include "tests/support/child_process.h"
#include "tests/support/runtime_folder.h"
#include "tests/support/temp_folder.h"
#include "tests/support/xvfb.h"

namespace {

// Colours at 640 x 480, red in the low byte: each screen's own background
// (its frame's second colour in the sample screen file), sampled at a corner
// no control covers, and the countdown box's body.
struct Point {
    int x, y;
    uint32_t rgb;
};
constexpr Point MAIN_MENU{10, 470, 0x1C0C08};      // 8, 12, 28
constexpr Point SOUND_SCREEN{10, 470, 0x1E280A};   // 10, 40, 30
constexpr Point VIDEO_SCREEN{10, 470, 0x2C1422};   // 34, 20, 44
constexpr Point COUNTDOWN_BOX{185, 322, 0x161640}; // 64, 22, 22

class VideoOptions : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(xserver.start(frames.path())) << xserver.error(); }
    void TearDown() override
    {
        if (game.pid > 0) {
            platPortSend("Ostravine", "CloseOstravine");
            waitChild(game, CHILD_WAIT_LIMIT);
        }
        stopChild(game);
    }
    void start()
    {
        game = spawnChild({std::string(OV_BINARY_DIR) + "/ostravine", "/window"},
                          {"DISPLAY=" + xserver.display(), "XDG_RUNTIME_DIR=" + testRuntimeFolder(),
                           "XDG_CONFIG_HOME=" + folder.path() + "/config", "XDG_STATE_HOME=" + folder.path() + "/state",
                           "HOME=" + folder.path(), "OV_Data=" OV_BINARY_DIR "/data", "LP_NUM_THREADS=0",
                           "SDL_AUDIODRIVER=dummy",
                           "LSAN_OPTIONS=suppressions=" OV_SOURCE_DIR "/tests/e2e/lsan-system.supp"},
                          folder.path() + "/game.log");
        ASSERT_GT(game.pid, 0);
    }
    std::string log() const { return readWholeFile(game.output); }
    static bool near(uint32_t pixel, uint32_t rgb)
    {
        for (int shift = 0; shift < 24; shift += 8) {
            const int d = int(pixel >> shift & 255) - int(rgb >> shift & 255);
            if (d < -2 || d > 2) {
                return false;
            }
        }
        return true;
    }
    // Polls until the condition holds; false after the limit.
    template <typename Condition>
    static bool waitFor(Condition condition, std::chrono::seconds limit = CHILD_WAIT_LIMIT)
    {
        const auto end = Clock::now() + limit;
        while (Clock::now() < end) {
            if (condition()) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }
    bool shows(const Point& point)
    {
        XvfbImage image;
        return xvfbScreenRead(xserver.screenFile(), &image) && image.width > point.x &&
               near(image.pixel(point.x, point.y), point.rgb);
    }
    bool waitShown(const Point& point, bool shown = true)
    {
        return waitFor([&] { return shows(point) == shown; });
    }
    std::string mapped() const
    {
        std::ifstream in("/proc/" + std::to_string(game.pid) + "/maps");
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    bool waitMapped(const std::string& name, bool wanted)
    {
        return waitFor([&] { return (mapped().find(name) != std::string::npos) == wanted; });
    }
    int xdotool(const std::vector<std::string>& arguments)
    {
        std::vector<std::string> command = {"xdotool"};
        command.insert(command.end(), arguments.begin(), arguments.end());
        Child tool = spawnChild(command, {"DISPLAY=" + xserver.display()}, folder.path() + "/xdotool.log");
        return tool.pid > 0 ? waitChild(tool, CHILD_WAIT_LIMIT) : -1;
    }
    uint32_t pixelAt(int x, int y)
    {
        XvfbImage image;
        return xvfbScreenRead(xserver.screenFile(), &image) && image.width > x ? image.pixel(x, y) : 0;
    }
    // A button pressed as a player does: the pointer on it until the button
    // shows the mouse over it (at the sample point, clear of its text), held
    // down until it shows itself pressed, then released.
    ::testing::AssertionResult pressButton(int x, int y, int sampleX, int sampleY)
    {
        const uint32_t idle = pixelAt(sampleX, sampleY);
        if (xdotool({"mousemove", "--sync", std::to_string(x), std::to_string(y)}) != 0) {
            return ::testing::AssertionFailure() << "xdotool";
        }
        if (!waitFor([&] { return !near(pixelAt(sampleX, sampleY), idle); })) {
            return ::testing::AssertionFailure() << "no mouse-over state at " << x << ", " << y;
        }
        const uint32_t over = pixelAt(sampleX, sampleY);
        xdotool({"mousedown", "1"});
        const bool pressed = waitFor([&] { return !near(pixelAt(sampleX, sampleY), over); });
        xdotool({"mouseup", "1"});
        if (!pressed) {
            return ::testing::AssertionFailure() << "no pressed state at " << x << ", " << y;
        }
        return ::testing::AssertionSuccess();
    }
    // From the main menu to the video options, the OpenGL row chosen and
    // accepted: the countdown box is up over the main menu, drawn by the
    // system library.
    void changeToOpenGL()
    {
        start();
        ASSERT_TRUE(waitShown(MAIN_MENU)) << log();
        ASSERT_TRUE(waitMapped("/libmrx.so", true)) << "the first start's in-house device";
        ASSERT_TRUE(pressButton(320, 235, 235, 223)); // Options
        ASSERT_TRUE(waitShown(SOUND_SCREEN)) << log();
        ASSERT_TRUE(pressButton(475, 26, 445, 17)); // the video tab
        ASSERT_TRUE(waitShown(VIDEO_SCREEN)) << log();
        // The device list's rows (18 pixels from y = 56): the software
        // device, which runs and is highlighted, then OpenGL.  A list row shows
        // no pressed state: the pointer rests before the press and after the
        // release (the game reads the pointer when it handles the button),
        // longer each time, until the highlight is seen on the OpenGL row with
        // the pointer off the list.
        const uint32_t plain = pixelAt(250, 83);
        const uint32_t highlighted = pixelAt(250, 65);
        ASSERT_FALSE(near(plain, highlighted)) << "the running device's row is highlighted";
        bool moved = false;
        for (int hold = 1; hold <= 5 && !moved; ++hold) {
            const std::string pause = std::to_string(0.4 * hold);
            ASSERT_EQ(0, xdotool({"mousemove", "--sync", "150", "83", "sleep", pause, "mousedown", "1", "sleep", pause,
                                  "mouseup", "1", "sleep", pause, "mousemove", "--sync", "620", "300"}));
            moved = waitFor([&] { return near(pixelAt(250, 83), highlighted) && near(pixelAt(250, 65), plain); },
                            std::chrono::seconds(5));
        }
        ASSERT_TRUE(moved) << log();
        ASSERT_TRUE(pressButton(250, 445, 215, 433)); // Accept
        ASSERT_TRUE(waitMapped("/libmrx.so", false))
            << "the in-house library unloaded; main menu shown " << shows(MAIN_MENU) << log();
        ASSERT_NE(std::string::npos, mapped().find("libGL.so.1"));
        ASSERT_TRUE(waitShown(COUNTDOWN_BOX)) << log();
    }
    TempFolder folder;
    TempFolder frames;
    XvfbServer xserver;
    Child game;
};

TEST_F(VideoOptions, AnUnconfirmedRendererChangeRevertsByItself)
{
    changeToOpenGL();
    if (HasFatalFailure()) {
        return;
    }
    // Nothing clicked: the countdown runs out, the in-house device comes
    // back and the main menu is shown again without the box.
    EXPECT_TRUE(waitMapped("/libmrx.so", true)) << log();
    EXPECT_TRUE(waitShown(COUNTDOWN_BOX, false)) << log();
    EXPECT_TRUE(waitShown(MAIN_MENU)) << log();
    ASSERT_TRUE(platPortSend("Ostravine", "CloseOstravine"));
    EXPECT_EQ(0, waitChild(game, CHILD_WAIT_LIMIT)) << log();
    const std::string settings = readWholeFile(folder.path() + "/config/ostravine/settings");
    EXPECT_NE(std::string::npos, settings.find("string glToSelect mrx.dll")) << settings;
    EXPECT_EQ(std::string::npos, log().find("Fatal")) << log();
}

TEST_F(VideoOptions, AConfirmedRendererChangeIsKept)
{
    changeToOpenGL();
    if (HasFatalFailure()) {
        return;
    }
    ASSERT_TRUE(pressButton(250, 299, 215, 287)); // Keep
    EXPECT_TRUE(waitShown(COUNTDOWN_BOX, false)) << log();
    EXPECT_TRUE(waitShown(MAIN_MENU)) << log();
    EXPECT_EQ(std::string::npos, mapped().find("/libmrx.so"));
    ASSERT_TRUE(platPortSend("Ostravine", "CloseOstravine"));
    EXPECT_EQ(0, waitChild(game, CHILD_WAIT_LIMIT)) << log();
    const std::string settings = readWholeFile(folder.path() + "/config/ostravine/settings");
    EXPECT_NE(std::string::npos, settings.find("string glToSelect opengl32.dll")) << settings;
    EXPECT_EQ(std::string::npos, log().find("Fatal")) << log();
}

} // namespace
