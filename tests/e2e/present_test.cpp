// The real program on the sample data under a private X server that keeps
// its screen in a file: it presents frames on the first start through the
// in-house renderer library, and through the system OpenGL library when that
// is the saved choice; the frames show the sample main menu, whose buttons a
// new player clicks through the X test extension.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/instance.h"
#include "tests/support/device_settings.h"
#include "tests/support/child_process.h"
#include "tests/support/runtime_folder.h"
#include "tests/support/temp_folder.h"
#include "tests/support/xvfb.h"

namespace {

// Sample points of "Main_game_screen" at 640 x 480: the screen's background,
// and the title picture drawn with its bottom-left corner at (170, 120).
struct MenuPoint {
    int x, y;
    uint32_t rgb; // red in the low byte
};
constexpr MenuPoint MENU_POINTS[] = {
    {10, 10, 0x1C0C08},  {630, 470, 0x1C0C08}, {100, 300, 0x1C0C08}, // background 8, 12, 28
    {175, 81, 0x46AAC8},                                           // the title's gold band 200, 170, 70
    {195, 100, 0xFAF0F0},                                          // a title letter 240, 240, 250
    {180, 110, 0x3C1810},                                          // the title's ground 16, 24, 60
};

class Presenting : public ::testing::Test {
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
                           "XDG_CONFIG_HOME=" + folder.path() + "/config",
                           "XDG_STATE_HOME=" + folder.path() + "/state", "HOME=" + folder.path(),
                           "OV_Data=" OV_BINARY_DIR "/data", "LP_NUM_THREADS=0",
                           "LSAN_OPTIONS=suppressions=" OV_SOURCE_DIR "/tests/e2e/lsan-system.supp"},
                          folder.path() + "/game.log");
        ASSERT_GT(game.pid, 0);
    }
    // Waits until the 640 x 480 client area at the screen's top-left corner
    // shows a frame in every sampled pixel: none of them the bare screen's white.
    bool presented()
    {
        const auto end = Clock::now() + CHILD_WAIT_LIMIT;
        while (Clock::now() < end) {
            XvfbImage image;
            if (xvfbScreenRead(xserver.screenFile(), &image) && !anyBare(image)) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }
    static bool anyBare(const XvfbImage& image)
    {
        for (int y = 0; y < 480; y += 7) {
            for (int x = 0; x < 640; x += 7) {
                if (image.pixel(x, y) == 0xFFFFFF) {
                    return true;
                }
            }
        }
        return false;
    }
    // Waits until the screen matches; the last picture read goes to *last.
    template <typename Match> bool screenShows(XvfbImage* last, Match matches)
    {
        const auto end = Clock::now() + CHILD_WAIT_LIMIT;
        while (Clock::now() < end) {
            if (xvfbScreenRead(xserver.screenFile(), last) && matches(*last)) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }
    // Waits until every menu point shows its colour; the last picture read
    // goes to *last.
    bool menuShown(XvfbImage* last)
    {
        return screenShows(last, menuMatches);
    }
    static bool menuMatches(const XvfbImage& image)
    {
        for (const MenuPoint& point : MENU_POINTS) {
            for (int shift = 0; shift < 24; shift += 8) {
                const int d = int(image.pixel(point.x, point.y) >> shift & 255) - int(point.rgb >> shift & 255);
                if (d < -2 || d > 2) {
                    return false;
                }
            }
        }
        return true;
    }
    static std::string menuDescribe(const XvfbImage& image)
    {
        std::string text;
        for (const MenuPoint& point : MENU_POINTS) {
            char line[96];
            std::snprintf(line, sizeof line, "(%d, %d): %06X, wanted %06X\n", point.x, point.y,
                          image.width > point.x ? image.pixel(point.x, point.y) : 0, point.rgb);
            text += line;
        }
        return text;
    }
    // Runs xdotool with the arguments on the test's display; its exit status.
    int xdotool(const std::vector<std::string>& arguments)
    {
        std::vector<std::string> command = {"xdotool"};
        command.insert(command.end(), arguments.begin(), arguments.end());
        Child tool = spawnChild(command, {"DISPLAY=" + xserver.display()}, folder.path() + "/xdotool.log");
        return tool.pid > 0 ? waitChild(tool, CHILD_WAIT_LIMIT) : -1;
    }
    // A press and release at the pointer, held long enough for the game's
    // input pass to see the button down.
    int clickHere() { return xdotool({"sleep", "0.6", "mousedown", "1", "sleep", "0.3", "mouseup", "1"}); }
    // Waits until the pixel shows the colour (red in the low byte) within 2.
    bool pixelShown(int x, int y, uint32_t rgb, XvfbImage* last)
    {
        return screenShows(last, [&](const XvfbImage& image) { return near(image.pixel(x, y), rgb); });
    }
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
    // Waits until the game view shows the scene: the menu's background gone
    // from the corners and the middle (clear colour, dark), something drawn
    // within 40 pixels of the window's centre (the camera's mothership).
    bool sceneShown(XvfbImage* last)
    {
        return screenShows(last, sceneMatches);
    }
    static bool sceneMatches(const XvfbImage& image)
    {
        for (const MenuPoint& corner : {MenuPoint{4, 4, 0}, MenuPoint{635, 4, 0}, MenuPoint{4, 475, 0}}) {
            if (near(image.pixel(corner.x, corner.y), 0x1C0C08) || bright(image.pixel(corner.x, corner.y))) {
                return false;
            }
        }
        int drawn = 0;
        for (int y = 200; y <= 280; y += 2) {
            for (int x = 280; x <= 360; x += 2) {
                const uint32_t pixel = image.pixel(x, y);
                drawn += pixel != 0 && !near(pixel, 0x1C0C08) && !near(pixel, 0x3C1C14);
            }
        }
        return drawn >= 20;
    }
    static bool bright(uint32_t pixel) { return (pixel & 255) + (pixel >> 8 & 255) + (pixel >> 16 & 255) > 200; }
    // Waits until the game's output holds the text.
    bool logShows(const std::string& text)
    {
        const auto end = Clock::now() + CHILD_WAIT_LIMIT;
        while (Clock::now() < end) {
            if (readWholeFile(game.output).find(text) != std::string::npos) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }
    // Waits until the game has the library mapped, or has not.
    bool libraryMapped(const std::string& name, bool wanted)
    {
        const auto end = Clock::now() + CHILD_WAIT_LIMIT;
        while (Clock::now() < end) {
            if ((mapped().find(name) != std::string::npos) == wanted) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }
    // F12 pressed and released over the window, with Ctrl and Shift held
    // around it or not.
    int f12(bool ctrlAndShift)
    {
        std::vector<std::string> steps = {"mousemove", "--sync", "320", "420", "sleep", "0.3"};
        if (ctrlAndShift) {
            steps.insert(steps.end(), {"keydown", "ctrl", "keydown", "shift", "sleep", "0.3"});
        }
        steps.insert(steps.end(), {"keydown", "F12", "sleep", "0.3", "keyup", "F12", "sleep", "0.3"});
        if (ctrlAndShift) {
            steps.insert(steps.end(), {"keyup", "shift", "keyup", "ctrl", "sleep", "0.3"});
        }
        return xdotool(steps);
    }
    // The game's shared libraries, from its memory map.
    std::string mapped() const
    {
        std::ifstream in("/proc/" + std::to_string(game.pid) + "/maps");
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    TempFolder folder;
    TempFolder frames;
    XvfbServer xserver;
    Child game;
};

TEST_F(Presenting, FirstStartDrawsThroughTheInHouseLibrary)
{
    XvfbImage before;
    ASSERT_TRUE(xvfbScreenRead(xserver.screenFile(), &before));
    ASSERT_TRUE(anyBare(before)) << "the bare screen must differ from a presented frame";
    start();
    ASSERT_TRUE(presented()) << readWholeFile(game.output);
    EXPECT_NE(std::string::npos, mapped().find("/libmrx.so")) << mapped();
    ASSERT_TRUE(platPortSend("Ostravine", "CloseOstravine"));
    EXPECT_EQ(0, waitChild(game, CHILD_WAIT_LIMIT)) << readWholeFile(game.output);
    // The choice is kept for the next start.
    EXPECT_NE(std::string::npos, readWholeFile(folder.path() + "/config/ostravine/settings").find("string glToSelect mrx.dll"));
}

TEST_F(Presenting, SavedSystemLibraryDrawsThroughLibGL)
{
    folder.write("config/ostravine/settings", systemLibrarySettings());
    start();
    ASSERT_TRUE(presented()) << readWholeFile(game.output);
    const std::string maps = mapped();
    EXPECT_EQ(std::string::npos, maps.find("/libmrx.so")) << maps;
    EXPECT_NE(std::string::npos, maps.find("libGL.so.1")) << maps;
}

TEST_F(Presenting, TheSystemLibraryShowsTheSampleMainMenu)
{
    folder.write("config/ostravine/settings", systemLibrarySettings());
    start();
    XvfbImage image;
    EXPECT_TRUE(menuShown(&image)) << menuDescribe(image) << readWholeFile(game.output);
    ASSERT_TRUE(platPortSend("Ostravine", "CloseOstravine"));
    EXPECT_EQ(0, waitChild(game, CHILD_WAIT_LIMIT)) << readWholeFile(game.output);
}

// A new player (the tutorial is wanted) asks for a skirmish from the main
// menu with the mouse: the tutorial alert comes up over the menu, its Back
// button returns to the menu, and the program closes cleanly.
TEST_F(Presenting, ANewPlayerIsAskedAboutTheTutorialBeforeASkirmish)
{
    folder.write("config/ostravine/settings", systemLibrarySettings());
    start();
    XvfbImage image;
    ASSERT_TRUE(menuShown(&image)) << menuDescribe(image) << readWholeFile(game.output);
    // The skirmish button; the alert's frame is 20, 28, 60.
    ASSERT_EQ(0, xdotool({"mousemove", "--sync", "320", "195"}));
    ASSERT_EQ(0, clickHere());
    ASSERT_TRUE(pixelShown(200, 300, 0x3C1C14, &image)) << "the tutorial alert" << readWholeFile(game.output);
    // Back: the menu's background again where the alert stood.
    ASSERT_EQ(0, xdotool({"mousemove", "--sync", "390", "375"}));
    ASSERT_EQ(0, clickHere());
    EXPECT_TRUE(pixelShown(200, 300, 0x1C0C08, &image)) << "the main menu again" << readWholeFile(game.output);
    ASSERT_TRUE(platPortSend("Ostravine", "CloseOstravine"));
    EXPECT_EQ(0, waitChild(game, CHILD_WAIT_LIMIT)) << readWholeFile(game.output);
    const std::string log = readWholeFile(game.output);
    EXPECT_EQ(std::string::npos, log.find("Fatal")) << log;
    EXPECT_EQ(std::string::npos, log.find("Non-fatal")) << log;
}

// A player who has saved one computer player as the skirmish set-up declines
// the tutorial and plays the sample skirmish: the game view replaces the menu
// with the scene, the camera on the player's mothership at the window's
// centre and empty space in the corners; a band box dragged over the fleet,
// and the program closes cleanly with exit code 0.
TEST_F(Presenting, TheSampleSkirmishIsPlayedFromTheMainMenu)
{
    folder.write("config/ostravine/settings", systemLibrarySettings());
    // One computer player, the rest of the set-up word as the defaults.
    folder.write("state/ostravine/Ostravine.cfg", "MultiPlayerGameSetting    16974081\n");
    start();
    XvfbImage image;
    ASSERT_TRUE(menuShown(&image)) << menuDescribe(image) << readWholeFile(game.output);
    ASSERT_EQ(0, xdotool({"mousemove", "--sync", "320", "195"}));
    ASSERT_EQ(0, clickHere());
    ASSERT_TRUE(pixelShown(200, 300, 0x3C1C14, &image)) << "the tutorial alert" << readWholeFile(game.output);
    // "Skirmish" on the alert.
    ASSERT_EQ(0, xdotool({"mousemove", "--sync", "250", "375"}));
    ASSERT_EQ(0, clickHere());
    ASSERT_TRUE(sceneShown(&image)) << "the game view" << readWholeFile(game.output);
    // A band box from the top-left to the bottom-right quarter, held while
    // the game view draws it.
    ASSERT_EQ(0, xdotool({"mousemove", "--sync", "120", "90", "sleep", "0.3", "mousedown", "1", "sleep", "0.3",
                          "mousemove", "--sync", "300", "220", "sleep", "0.3", "mousemove", "--sync", "520", "390",
                          "sleep", "0.6", "mouseup", "1", "sleep", "1"}));
    EXPECT_TRUE(sceneShown(&image)) << "the game goes on" << readWholeFile(game.output);
    ASSERT_TRUE(platPortSend("Ostravine", "CloseOstravine"));
    EXPECT_EQ(0, waitChild(game, CHILD_WAIT_LIMIT)) << readWholeFile(game.output);
    const std::string log = readWholeFile(game.output);
    EXPECT_EQ(std::string::npos, log.find("Fatal")) << log;
    EXPECT_NE(std::string::npos, log.find("\nNew game started")) << log;
    EXPECT_NE(std::string::npos, log.find("SYNC NUMBER")) << "the game began" << log;
}

// Ctrl+Shift+F12 under the system library switches to the in-house software
// device: the window is made again, the in-house library draws the main menu
// in it, and the choice is what the next start loads.
TEST_F(Presenting, CtrlShiftF12SwitchesTheSystemLibraryToTheSoftwareDevice)
{
    folder.write("config/ostravine/settings", systemLibrarySettings());
    start();
    XvfbImage image;
    ASSERT_TRUE(menuShown(&image)) << menuDescribe(image) << readWholeFile(game.output);
    ASSERT_EQ(std::string::npos, mapped().find("/libmrx.so"));
    ASSERT_EQ(0, f12(true));
    EXPECT_TRUE(logShows("\n-- load mRX device sw --")) << readWholeFile(game.output);
    EXPECT_TRUE(libraryMapped("/libmrx.so", true)) << mapped();
    EXPECT_TRUE(menuShown(&image)) << "the menu through the in-house library" << menuDescribe(image)
                                   << readWholeFile(game.output);
    ASSERT_TRUE(platPortSend("Ostravine", "CloseOstravine"));
    EXPECT_EQ(0, waitChild(game, CHILD_WAIT_LIMIT)) << readWholeFile(game.output);
    const std::string settings = readWholeFile(folder.path() + "/config/ostravine/settings");
    EXPECT_NE(std::string::npos, settings.find("string glToSelect mrx.dll")) << settings;
    EXPECT_NE(std::string::npos, settings.find("string deviceToSelect sw")) << settings;
}

// Under the in-house library F12 alone only names the renderer; with Ctrl
// and Shift the software device is loaded again, and the menu drawn anew.
TEST_F(Presenting, F12UnderTheInHouseLibraryNamesTheRendererAndCtrlShiftReloadsIt)
{
    start();
    XvfbImage image;
    ASSERT_TRUE(menuShown(&image)) << menuDescribe(image) << readWholeFile(game.output);
    ASSERT_EQ(0, f12(false));
    EXPECT_TRUE(logShows("\nprevious GL RENDERER: ")) << readWholeFile(game.output);
    EXPECT_EQ(std::string::npos, readWholeFile(game.output).find("new GL RENDERER"));
    ASSERT_EQ(0, f12(true));
    EXPECT_TRUE(logShows("\nnew GL RENDERER: ")) << readWholeFile(game.output);
    EXPECT_TRUE(menuShown(&image)) << menuDescribe(image) << readWholeFile(game.output);
    ASSERT_TRUE(platPortSend("Ostravine", "CloseOstravine"));
    EXPECT_EQ(0, waitChild(game, CHILD_WAIT_LIMIT)) << readWholeFile(game.output);
    EXPECT_EQ(std::string::npos, readWholeFile(game.output).find("Fatal")) << readWholeFile(game.output);
}

} // namespace
