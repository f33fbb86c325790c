// Two copies of the real program on one machine, as two players of a LAN
// game start them: each with its own X server, settings folder, runtime
// folder and player name.  They run side by side, and each closes on its
// own.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/temp_folder.h"
#include "tests/support/xvfb.h"

namespace {

// One player's copy of the program and everything it owns.
struct Player {
    TempFolder folder;
    XvfbServer xserver;
    Child game;

    std::string runtime() const { return folder.path() + "/runtime"; }
    void start(const std::string& name)
    {
        folder.write("state/ostravine/Ostravine.cfg", "PlayerName    " + name + "\n");
        folder.write("runtime/.keep", "");
        game = spawnChild({std::string(OV_BINARY_DIR) + "/ostravine", "/window"},
                          {"DISPLAY=" + xserver.display(), "XDG_RUNTIME_DIR=" + runtime(),
                           "XDG_CONFIG_HOME=" + folder.path() + "/config",
                           "XDG_STATE_HOME=" + folder.path() + "/state", "HOME=" + folder.path(),
                           "OV_Data=" OV_BINARY_DIR "/data", "SDL_AUDIODRIVER=dummy", "LP_NUM_THREADS=0",
                           "LSAN_OPTIONS=suppressions=" OV_SOURCE_DIR "/tests/e2e/lsan-system.supp"},
                          folder.path() + "/game.log");
    }
    // Asks this copy to close, as the system does at shutdown.
    bool close() const { return game.pid > 0 && kill(game.pid, SIGTERM) == 0; }
    bool windowShown()
    {
        const std::string out = folder.path() + "/xwininfo.txt";
        Child info = spawnChild({"xwininfo", "-root", "-tree", "-display", xserver.display()}, {}, out);
        waitChild(info, CHILD_WAIT_LIMIT);
        return readWholeFile(out).find("\"Ostravine\"") != std::string::npos;
    }
    bool waitForWindow()
    {
        const auto end = Clock::now() + CHILD_WAIT_LIMIT;
        while (Clock::now() < end) {
            if (windowShown()) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }
    std::string log() const { return readWholeFile(game.output); }
};

class TwoPlayers : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (Player* player : {&captain, &joiner}) {
            ASSERT_TRUE(player->xserver.start()) << player->xserver.error();
        }
    }
    void TearDown() override
    {
        for (Player* player : {&captain, &joiner}) {
            if (player->close()) {
                waitChild(player->game, CHILD_WAIT_LIMIT);
            }
            stopChild(player->game);
        }
    }
    Player captain;
    Player joiner;
};

TEST_F(TwoPlayers, TwoCopiesWithTheirOwnFoldersRunSideBySide)
{
    captain.start("alpha");
    ASSERT_GT(captain.game.pid, 0);
    ASSERT_TRUE(captain.waitForWindow()) << captain.log();
    joiner.start("beta");
    ASSERT_GT(joiner.game.pid, 0);
    ASSERT_TRUE(joiner.waitForWindow()) << joiner.log();
    EXPECT_EQ(std::string::npos, joiner.log().find("Program already running.")) << joiner.log();

    // Each closes on its own.
    ASSERT_TRUE(joiner.close());
    EXPECT_EQ(0, waitChild(joiner.game, CHILD_WAIT_LIMIT)) << joiner.log();
    EXPECT_TRUE(captain.windowShown()) << captain.log();
    ASSERT_TRUE(captain.close());
    EXPECT_EQ(0, waitChild(captain.game, CHILD_WAIT_LIMIT)) << captain.log();
    for (const Player* player : {&captain, &joiner}) {
        EXPECT_EQ(std::string::npos, player->log().find("Fatal")) << player->log();
    }
}

} // namespace
