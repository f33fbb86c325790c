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
    // Waits until the LAN lobby's user list shows text on its first rows
    // (8 pixels high from y 56) and none on the next.
    bool usersShown(int rows)
    {
        const auto end = Clock::now() + CHILD_WAIT_LIMIT;
        while (Clock::now() < end) {
            XvfbImage image;
            if (xvfbScreenRead(xserver.screenFile(), &image) && textRows(image) == rows) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }
    static int textRows(const XvfbImage& image)
    {
        int rows = 0;
        while (rows < 6 && textIn(image, 56 + 8 * rows)) {
            ++rows;
        }
        return rows;
    }
    static bool textIn(const XvfbImage& image, int top)
    {
        for (int y = top; y < top + 8; ++y) {
            for (int x = 428; x < 520; ++x) {
                const uint32_t pixel = image.pixel(x, y);
                if ((pixel & 255) + (pixel >> 8 & 255) + (pixel >> 16 & 255) > 300) {
                    return true;
                }
            }
        }
        return false;
    }
    // Runs xdotool with the arguments on this player's display; its exit status.
    int xdotool(const std::vector<std::string>& arguments)
    {
        std::vector<std::string> command = {"xdotool"};
        command.insert(command.end(), arguments.begin(), arguments.end());
        Child tool = spawnChild(command, {"DISPLAY=" + xserver.display()}, folder.path() + "/xdotool.log");
        return tool.pid > 0 ? waitChild(tool, CHILD_WAIT_LIMIT) : -1;
    }
    // A click at the point of the 640 x 480 layout, held long enough for the
    // game's input pass to see the button down, and time for the next screen.
    int click(int x, int y)
    {
        return xdotool({"mousemove", "--sync", std::to_string(x), std::to_string(y), "sleep", "0.6", "mousedown",
                        "1", "sleep", "0.3", "mouseup", "1", "sleep", "1"});
    }
};

class TwoPlayers : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (Player* player : {&captain, &joiner}) {
            ASSERT_TRUE(player->xserver.start(player->folder.path())) << player->xserver.error();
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

// Both players go from the main menu to the LAN lobby (Multiplayer, LAN, and
// the login screen's Launch) and meet there over the loopback: each lobby
// lists both names.
TEST_F(TwoPlayers, BothPlayersEnterTheLanLobby)
{
    captain.start("alpha");
    joiner.start("beta");
    for (Player* player : {&captain, &joiner}) {
        ASSERT_TRUE(player->waitForWindow()) << player->log();
        // The window comes before the menu has its first frames.
        std::this_thread::sleep_for(std::chrono::seconds(3));
        ASSERT_EQ(0, player->click(320, 435));
        ASSERT_EQ(0, player->click(320, 175));
        ASSERT_EQ(0, player->click(320, 255));
    }
    // Each lobby's user list shows two names: rows of text at its top.
    for (Player* player : {&captain, &joiner}) {
        EXPECT_TRUE(player->usersShown(2)) << player->log();
    }
}

} // namespace
