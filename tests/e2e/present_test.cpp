// The real program on the sample data under a private X server that keeps
// its screen in a file: it presents frames on the first start through the
// in-house renderer library, and through the system OpenGL library when that
// is the saved choice.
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
    // shows the game's black clear colour in every sampled pixel.
    bool presented()
    {
        const auto end = Clock::now() + CHILD_WAIT_LIMIT;
        while (Clock::now() < end) {
            XvfbImage image;
            if (xvfbScreenRead(xserver.screenFile(), &image) && allBlack(image)) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }
    static bool allBlack(const XvfbImage& image)
    {
        for (int y = 0; y < 480; y += 7) {
            for (int x = 0; x < 640; x += 7) {
                if (image.pixel(x, y) != 0) {
                    return false;
                }
            }
        }
        return true;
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
    ASSERT_FALSE(allBlack(before)) << "the bare screen must differ from a presented frame";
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
    folder.write("config/ostravine/settings", "string glToSelect opengl32.dll\n");
    start();
    ASSERT_TRUE(presented()) << readWholeFile(game.output);
    const std::string maps = mapped();
    EXPECT_EQ(std::string::npos, maps.find("/libmrx.so")) << maps;
    EXPECT_NE(std::string::npos, maps.find("libGL.so.1")) << maps;
}

} // namespace
