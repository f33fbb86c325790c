// The real program under a private X server: single instance, its window,
// closing it from outside, and an idle main loop that does not spin.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/instance.h"
#include "tests/support/child_process.h"
#include "tests/support/runtime_folder.h"
#include "tests/support/temp_folder.h"
#include "tests/support/xvfb.h"

namespace {

// CPU time (user + system) of a process in seconds.
double cpuSeconds(pid_t pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    long long utime = 0;
    long long stime = 0;
    for (int i = 3; fields >> field; ++i) {
        if (i == 14) {
            utime = std::stoll(field);
        } else if (i == 15) {
            stime = std::stoll(field);
            break;
        }
    }
    return double(utime + stime) / double(sysconf(_SC_CLK_TCK));
}

// The test talks to the program's port in the test program's runtime folder.
class Program : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(xserver.start()) << xserver.error();
        display = xserver.display();
        environment = {"DISPLAY=" + display, "XDG_RUNTIME_DIR=" + testRuntimeFolder(),
                       "XDG_CONFIG_HOME=" + folder.path() + "/config", "XDG_STATE_HOME=" + folder.path() + "/state",
                       "HOME=" + folder.path(),
                       "OV_Data=" OV_BINARY_DIR "/data", "SDL_AUDIODRIVER=dummy",
                       "LSAN_OPTIONS=suppressions=" OV_SOURCE_DIR "/tests/e2e/lsan-system.supp"};
    }
    void TearDown() override { stopChild(game); }

    Child startGame(const std::string& log)
    {
        return spawnChild({std::string(OV_BINARY_DIR) + "/ostravine"}, environment, folder.path() + "/" + log);
    }
    bool windowShown()
    {
        const std::string out = folder.path() + "/xwininfo.txt";
        Child info = spawnChild({"xwininfo", "-root", "-tree", "-display", display}, {}, out);
        waitChild(info, CHILD_WAIT_LIMIT);
        return readWholeFile(out).find("\"Ostravine\"") != std::string::npos;
    }
    // Polls until the game's window is shown (or gone); false after the limit.
    bool waitForWindow(bool shown = true)
    {
        const auto end = Clock::now() + CHILD_WAIT_LIMIT;
        while (Clock::now() < end) {
            if (windowShown() == shown) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }

    TempFolder folder;
    std::string display;
    std::vector<std::string> environment;
    XvfbServer xserver;
    Child game;
};

TEST_F(Program, SingleInstanceWindowAndCloseMessage)
{
    game = startGame("first.log");
    ASSERT_GT(game.pid, 0);
    ASSERT_TRUE(waitForWindow()) << readWholeFile(game.output);

    Child second = startGame("second.log");
    EXPECT_EQ(0, waitChild(second, CHILD_WAIT_LIMIT));
    EXPECT_NE(std::string::npos, readWholeFile(second.output).find("\r\nProgram already running.\r\n"));

    // Idle, the main loop sleeps between ticks instead of spinning.
    const double before = cpuSeconds(game.pid);
    std::this_thread::sleep_for(std::chrono::seconds(2));
    EXPECT_LT(cpuSeconds(game.pid) - before, 1.0) << "the idle main loop keeps a core busy";

    ASSERT_TRUE(platPortSend("Ostravine", "CloseOstravine"));
    EXPECT_EQ(0, waitChild(game, CHILD_WAIT_LIMIT)) << readWholeFile(game.output);
}

TEST_F(Program, TerminationSignalClosesInOrder)
{
    game = startGame("game.log");
    ASSERT_GT(game.pid, 0);
    ASSERT_TRUE(waitForWindow()) << readWholeFile(game.output);
    kill(game.pid, SIGTERM);
    ASSERT_EQ(0, waitChild(game, CHILD_WAIT_LIMIT)) << readWholeFile(game.output);
    // The server drops the ended program's window in its own time; a window
    // seen before that would not be the new copy's.
    ASSERT_TRUE(waitForWindow(false));
    // The lock went with the process: a new copy starts as the first one.
    game = startGame("again.log");
    ASSERT_TRUE(waitForWindow()) << readWholeFile(game.output);
    ASSERT_TRUE(platPortSend("Ostravine", "CloseOstravine"));
    EXPECT_EQ(0, waitChild(game, CHILD_WAIT_LIMIT)) << readWholeFile(game.output);
}

} // namespace
