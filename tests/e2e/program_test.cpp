// The real program under a private X server: single instance, its window,
// closing it from outside, and an idle main loop that does not spin.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "platform/instance.h"
#include "tests/support/child_process.h"
#include "tests/support/runtime_folder.h"
#include "tests/support/temp_folder.h"
#include "tests/support/xvfb.h"

namespace {

// Samples of what the process's main thread is doing, taken every few
// milliseconds over the span: how many were read, and in how many it was
// blocked in a poll with a timeout of a millisecond or more. That poll is the
// main loop's wait for its next tick (window events or the timeout); the
// display library's waits for the server's replies have no timeout, and the
// frame's own short sleep is another call. A loop that spins never waits
// there; one that waits does so in a fair share of the samples even while
// the machine is busy and its frames take longer.
struct WaitSamples {
    int read = 0;
    int waiting = 0;
};

WaitSamples mainThreadWaits(pid_t pid, std::chrono::milliseconds span)
{
    // Linux x86-64: poll(fds, count, timeout in ms).
    constexpr long SYSCALL_POLL = 7;
    const std::string path = "/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/syscall";
    WaitSamples samples;
    const auto end = std::chrono::steady_clock::now() + span;
    while (std::chrono::steady_clock::now() < end) {
        std::ifstream in(path);
        std::string number, fds, count, timeout;
        // "running", or the call's number and arguments in hexadecimal.
        if (in >> number) {
            ++samples.read;
            if (number != "running" && std::stol(number) == SYSCALL_POLL && in >> fds >> count >> timeout &&
                int32_t(std::stoul(timeout, nullptr, 16)) > 0) {
                ++samples.waiting;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
    }
    return samples;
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

    // Idle, the main loop waits for its next tick instead of spinning.
    const WaitSamples samples = mainThreadWaits(game.pid, std::chrono::seconds(2));
    ASSERT_GT(samples.read, 100) << "the main thread's calls can be read in /proc";
    EXPECT_GE(samples.waiting * 20, samples.read)
        << "the idle main loop waited for its next tick in " << samples.waiting << " of " << samples.read
        << " samples: it spins";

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
