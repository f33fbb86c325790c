// Two copies of the real program on one machine, as two players of a LAN
// game start them: each with its own X server, settings folder, runtime
// folder and player name.  They run side by side, and each closes on its
// own.  For a game between them, each copy runs on a machine of its own: a
// network namespace, the two joined by a link (tests/e2e/lan-hosts.sh), so
// that each has an address of its own and hears the other's broadcasts.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/temp_folder.h"
#include "tests/support/xvfb.h"

namespace {

// Polls the condition until it holds; false after the limit.
template <typename Condition>
bool waitUntil(Condition holds)
{
    const auto end = Clock::now() + CHILD_WAIT_LIMIT;
    while (Clock::now() < end) {
        if (holds()) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        out.push_back(line);
    }
    return out;
}

// The opaque pixels of the game's arrow cursor, read from its picture file
// (a 48-byte header, then RGBA texels row after row from the top).
struct CursorArrow {
    struct Pixel {
        int x;
        int y;
        uint32_t colour;
    };
    std::vector<Pixel> pixels;

    bool read(const std::string& file)
    {
        const std::string bytes = readWholeFile(file);
        auto word = [&](size_t at) {
            const auto* p = reinterpret_cast<const uint8_t*>(bytes.data()) + at;
            return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
        };
        if (bytes.size() < 48) {
            return false;
        }
        const uint32_t width = word(16), height = word(20), texels = word(32);
        if (width == 0 || height == 0 || width > 64 || height > 64 || texels > bytes.size() ||
            bytes.size() - texels < width * height * 4) {
            return false;
        }
        for (uint32_t row = 0; row < height; ++row) {
            for (uint32_t column = 0; column < width; ++column) {
                const uint32_t texel = word(texels + (row * width + column) * 4);
                if (texel >> 24 == 255) {
                    pixels.push_back({int(column), int(row), texel & 0xFFFFFF});
                }
            }
        }
        return !pixels.empty();
    }
    // Whether the frame shows the arrow with its corner at the point: nine in
    // ten of its pixels (a hint text may cover some), where the arrow a pixel
    // away, even over black, matches at most eight in ten.
    bool drawnAt(const XvfbImage& image, int x, int y) const
    {
        size_t matching = 0;
        for (const Pixel& pixel : pixels) {
            const int column = x + pixel.x, row = y + pixel.y;
            if (column >= 0 && row >= 0 && column < image.width && row < image.height &&
                image.pixel(column, row) == pixel.colour) {
                ++matching;
            }
        }
        return matching * 10 >= pixels.size() * 9;
    }
};

// One player's copy of the program and everything it owns.
struct Player {
    TempFolder folder;
    XvfbServer xserver;
    Child game;

    std::string runtime() const { return folder.path() + "/runtime"; }
    // The sample data this copy reads: the build's, or with ownData a copy of
    // its own, as every machine of a network game has (a joiner writes the
    // map that the captain sends into it).
    std::string data = OV_BINARY_DIR "/data";
    // The player name it was started with.
    std::string playerName;
    // Starts the copy; with a host, in the network namespaces of that process.
    void start(const std::string& name, pid_t host = -1, bool ownData = false)
    {
        playerName = name;
        folder.write("state/ostravine/Ostravine.cfg", "PlayerName    " + name + "\n");
        folder.write("runtime/.keep", "");
        if (ownData) {
            data = folder.path() + "/data";
            std::filesystem::copy(OV_BINARY_DIR "/data", data, std::filesystem::copy_options::recursive);
        }
        std::vector<std::string> command;
        if (host > 0) {
            command = {"nsenter", "-t", std::to_string(host), "-U", "-n", "--"};
        }
        command.insert(command.end(), {std::string(OV_BINARY_DIR) + "/ostravine", "/window", "/logOn",
                                       "/logFilePath=" + netlogFile()});
        game = spawnChild(command,
                          {"DISPLAY=" + xserver.display(), "XDG_RUNTIME_DIR=" + runtime(),
                           "XDG_CONFIG_HOME=" + folder.path() + "/config", "XDG_STATE_HOME=" + folder.path() + "/state",
                           "HOME=" + folder.path(), "OV_Data=" + data, "SDL_AUDIODRIVER=dummy", "LP_NUM_THREADS=0",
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
        return waitUntil([&] { return windowShown(); });
    }
    std::string log() const { return readWholeFile(game.output); }
    // The service session's log and the network log of the game's packets.
    std::string serviceLog() const { return readWholeFile(folder.path() + "/state/ostravine/borealog.txt"); }
    std::string netlogFile() const { return folder.path() + "/netlog.txt"; }
    std::vector<std::string> netlog() const { return lines(readWholeFile(netlogFile())); }
    // Everything a failure report wants of this copy.
    std::string logs() const
    {
        return "--- " + playerName + "'s game log ---\n" + log() + "\n--- " + playerName + "'s service log ---\n" +
               serviceLog();
    }

    // Waits until the screen matches.
    template <typename Match>
    bool screenShows(Match matches)
    {
        return waitUntil([&] {
            XvfbImage image;
            return xvfbScreenRead(xserver.screenFile(), &image) && matches(image);
        });
    }
    // Whether a box of the 640 x 480 layout holds pixels brighter than the
    // lobby's backgrounds: text, also in the darkest team colour.
    static bool textIn(const XvfbImage& image, int left, int top, int right, int bottom)
    {
        for (int y = top; y < bottom; ++y) {
            for (int x = left; x < right; ++x) {
                const uint32_t pixel = image.pixel(x, y);
                if ((pixel & 255) + (pixel >> 8 & 255) + (pixel >> 16 & 255) > 200) {
                    return true;
                }
            }
        }
        return false;
    }
    // The rows of text of a list, from its first row down: rows of the
    // height from top, between left and right.
    static int textRows(const XvfbImage& image, int left, int right, int top, int height)
    {
        int rows = 0;
        while (rows < 6 && textIn(image, left, top + height * rows, right, top + height * (rows + 1))) {
            ++rows;
        }
        return rows;
    }
    // Waits until the LAN lobby's user list shows that many names (rows 8
    // pixels high from y 56).
    bool usersShown(int rows)
    {
        return screenShows([&](const XvfbImage& image) { return textRows(image, 428, 520, 56, 8) == rows; });
    }
    static bool near(uint32_t pixel, uint32_t r, uint32_t g, uint32_t b)
    {
        auto close = [](uint32_t a, uint32_t c) { return a + 12 >= c && a <= c + 12; };
        return close(pixel & 255, r) && close(pixel >> 8 & 255, g) && close(pixel >> 16 & 255, b);
    }
    // Opens the in-game menu of a network game with F12, which works over
    // every view once the sensors manager's zoom is over, so it is pressed
    // until the menu shows: its frame and its "Main menu" button, in a frame
    // drawn after the press or in the next one.
    bool gameMenuOpen()
    {
        auto menuShown = [&] {
            XvfbImage image;
            return xvfbScreenRead(xserver.screenFile(), &image) && near(image.pixel(230, 200), 20, 28, 60) &&
                   near(image.pixel(250, 232), 40, 60, 110);
        };
        return waitUntil([&] { return key("F12") == 0 && (menuShown() || (pointerNudged() && menuShown())); });
    }
    // Waits until the text lands in a log.
    bool logShows(std::string (Player::*log)() const, const std::string& text) const
    {
        return waitUntil([&] { return (this->*log)().find(text) != std::string::npos; });
    }
    // Runs xdotool with the arguments on this player's display; its exit status.
    int xdotool(const std::vector<std::string>& arguments)
    {
        std::vector<std::string> command = {"xdotool"};
        command.insert(command.end(), arguments.begin(), arguments.end());
        Child tool = spawnChild(command, {"DISPLAY=" + xserver.display()}, folder.path() + "/xdotool.log");
        return tool.pid > 0 ? waitChild(tool, CHILD_WAIT_LIMIT) : -1;
    }
    // The game draws its own cursor where its input pass found the pointer,
    // its arrow's top-left corner on the pointer: each step of the input
    // below waits for a frame with the arrow there, however slow the game's
    // frames are on a loaded machine.  A frame that merely changed around
    // the pointer proves nothing: a click's new screen changes it too, drawn
    // with the cursor still where it was, and a move back there would then
    // wait for a change that never comes.
    int pointerX = -1;
    int pointerY = -1;
    CursorArrow arrow;
    // Moves the pointer to the point and waits until a frame shows it there.
    bool pointerTo(int x, int y)
    {
        if (x == pointerX && y == pointerY) {
            return true;
        }
        if (arrow.pixels.empty() && !arrow.read(data + "/CursorBitmaps/cursor.LiF")) {
            return false;
        }
        if (xdotool({"mousemove", "--sync", std::to_string(x), std::to_string(y)}) != 0) {
            return false;
        }
        pointerX = x;
        pointerY = y;
        return waitUntil([&] {
            XvfbImage now;
            return xvfbScreenRead(xserver.screenFile(), &now) && arrow.drawnAt(now, x, y);
        });
    }
    // Moves the pointer by a pixel and back: an input pass has run after
    // everything sent before.
    bool pointerNudged()
    {
        const int x = std::max(pointerX, 0), y = std::max(pointerY, 0);
        return pointerTo(x + 1, y) && pointerTo(x, y);
    }
    // A click at the point of the 640 x 480 layout: the button goes down with
    // the pointer there, stays down while input passes run and comes up
    // before more of them, so that one pass sees it down and a later one up;
    // the callback of the button has run once this returns.  The pause before
    // the press keeps two clicks from making a double click.
    int click(int x, int y)
    {
        if (!pointerTo(x, y) || xdotool({"sleep", "0.6", "mousedown", "1"}) != 0 || !pointerNudged() ||
            xdotool({"mouseup", "1"}) != 0 || !pointerNudged()) {
            return -1;
        }
        return 0;
    }
    // Text typed into the focused entry, each key held for the input pass.
    int type(const std::string& text) { return xdotool({"type", "--delay", "150", text}); }
    // A key pressed and released, each seen by an input pass (see click).
    int key(const std::string& name)
    {
        if (xdotool({"keydown", name}) != 0 || !pointerNudged() || xdotool({"keyup", name}) != 0 || !pointerNudged()) {
            return -1;
        }
        return 0;
    }
    // The screens from the main menu to the LAN lobby, each by a mark of its
    // own: the main menu's logo frame, the multiplayer screen's "Firewall",
    // the LAN login's "Name".
    static bool mainMenuShown(const XvfbImage& image) { return near(image.pixel(270, 81), 200, 170, 70); }
    static bool multiplayerShown(const XvfbImage& image) { return textIn(image, 197, 250, 215, 258); }
    static bool lanLoginShown(const XvfbImage& image) { return textIn(image, 158, 128, 185, 138); }
    // From the main menu to the LAN lobby: Multiplayer, LAN, and the login
    // screen's Enter, each once its screen is up.
    void enterLanLobby()
    {
        ASSERT_TRUE(waitForWindow()) << logs();
        ASSERT_TRUE(screenShows(mainMenuShown)) << logs();
        ASSERT_EQ(0, click(320, 435)) << logs();
        ASSERT_TRUE(screenShows(multiplayerShown)) << logs();
        ASSERT_EQ(0, click(320, 175)) << logs();
        ASSERT_TRUE(screenShows(lanLoginShown)) << logs();
        ASSERT_EQ(0, click(320, 255)) << logs();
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

// Two machines on a LAN of their own: the copies run in two network
// namespaces that the test makes without privileges.
class LanGame : public TwoPlayers {
protected:
    void SetUp() override
    {
        TwoPlayers::SetUp();
        const std::string file = captain.folder.path() + "/hosts";
        hosts = spawnChild({"unshare", "-rn", "sh", OV_SOURCE_DIR "/tests/e2e/lan-hosts.sh", file}, {},
                           captain.folder.path() + "/hosts.log");
        ASSERT_GT(hosts.pid, 0);
        ASSERT_TRUE(waitUntil([&] { return std::sscanf(readWholeFile(file).c_str(), "%d %d", &first, &second) == 2; }))
            << "the two network namespaces could not be made: " << readWholeFile(captain.folder.path() + "/hosts.log");
    }
    void TearDown() override
    {
        TwoPlayers::TearDown();
        // The second holder is the first one's child, reaped by nobody here.
        if (second > 0) {
            kill(second, SIGKILL);
        }
        stopChild(hosts);
    }
    // The captain creates a game, the other player finds it in the lobby's
    // list and joins, the captain starts it, and both play it until each
    // has executed PLAYED packets.
    static constexpr size_t PLAYED = 100;
    void playTogether()
    {
        captain.start("alpha", first, true);
        joiner.start("beta", second, true);
        for (Player* player : {&captain, &joiner}) {
            ASSERT_NO_FATAL_FAILURE(player->enterLanLobby());
        }
        for (Player* player : {&captain, &joiner}) {
            ASSERT_TRUE(player->usersShown(2)) << player->logs();
        }

        // The captain creates "Duel": Create, the game's name, Done.
        ASSERT_EQ(0, captain.click(315, 415)) << captain.logs();
        ASSERT_EQ(0, captain.click(420, 318)) << captain.logs();
        ASSERT_EQ(0, captain.type("Duel")) << captain.logs();
        ASSERT_EQ(0, captain.key("Return")) << captain.logs();
        ASSERT_EQ(0, captain.click(520, 425)) << captain.logs();
        // The other lobby lists it in the first row under the headings.
        ASSERT_TRUE(joiner.screenShows([](const XvfbImage& image) { return Player::textIn(image, 28, 274, 200, 284); }))
            << joiner.logs();
        ASSERT_EQ(0, joiner.click(60, 278)) << joiner.logs();
        ASSERT_EQ(0, joiner.click(75, 415)) << joiner.logs();
        ASSERT_TRUE(captain.logShows(&Player::serviceLog, "HandleJoinGame Sent join confirm")) << captain.logs();
        // Both players are in the captain's list of the game's players.
        ASSERT_TRUE(captain.screenShows([](const XvfbImage& image) {
            return Player::textRows(image, 470, 570, 104, 9) == 2;
        })) << captain.logs();

        // Start; both load the level and play.  Every packet both executed
        // carries the same sync data.  The log is written in blocks: a hundred
        // lines are some seconds of play.
        ASSERT_EQ(0, captain.click(385, 405)) << captain.logs();
        for (Player* player : {&captain, &joiner}) {
            ASSERT_TRUE(waitUntil([&] { return player->netlog().size() >= PLAYED; })) << player->logs();
        }
    }
    Child hosts;
    pid_t first = -1;
    pid_t second = -1;
};

// The captain creates a game, the other player finds it in the lobby's list
// and joins, the captain starts it, and both play it in lockstep: every
// packet that both executed carries the same sync data on both machines, and
// neither ever misses the captain.  Then the player leaves the game, which
// ends it for the captain, and both are back in the LAN lobby.
TEST_F(LanGame, TwoPlayersJoinStartAndPlayInLockstep)
{
    ASSERT_NO_FATAL_FAILURE(playTogether());

    // The player leaves through the game's menu: the captain's game ends
    // with it, and both are back in the lobby.
    ASSERT_TRUE(joiner.gameMenuOpen()) << joiner.logs();
    ASSERT_EQ(0, joiner.click(320, 235)) << joiner.logs();
    for (Player* player : {&joiner, &captain}) {
        ASSERT_TRUE(player->logShows(&Player::log, "Quit to main menu!")) << player->logs();
    }
    for (Player* player : {&captain, &joiner}) {
        EXPECT_TRUE(player->usersShown(2)) << player->logs();
    }

    // The network logs are whole now; the captain's runs at least as far.
    const std::vector<std::string> captainLog = captain.netlog();
    const std::vector<std::string> joinerLog = joiner.netlog();
    ASSERT_GE(joinerLog.size(), PLAYED);
    ASSERT_GE(captainLog.size(), joinerLog.size());
    for (size_t i = 0; i < joinerLog.size(); ++i) {
        ASSERT_EQ(captainLog[i], joinerLog[i]) << "packet " << i;
    }
    EXPECT_EQ("Packet:0", captainLog[0].substr(0, 8));
    for (const Player* player : {&captain, &joiner}) {
        // Nobody missed the captain, lost a packet or saw another order.
        const std::string log = player->log();
        for (const char* trouble : {"Cap:Received event", "dropped out", "Expected pkt", "SYNC ERR", "Fatal"}) {
            EXPECT_EQ(std::string::npos, log.find(trouble)) << trouble << "\n" << player->logs();
        }
    }

    // Each closes on its own.
    for (Player* player : {&joiner, &captain}) {
        ASSERT_TRUE(player->close());
        EXPECT_EQ(0, waitChild(player->game, CHILD_WAIT_LIMIT)) << player->logs();
    }
}

// The player's program is closed in the middle of the game, as the system
// does at shutdown: it tells the captain that it left, so the captain's game
// ends with it as when the player leaves through the menu, without waiting
// for the player's heartbeats to stop and asking whether to drop it.
TEST_F(LanGame, APlayerClosedDuringTheGameLeavesItForTheCaptain)
{
    ASSERT_NO_FATAL_FAILURE(playTogether());

    ASSERT_TRUE(joiner.close());
    EXPECT_EQ(0, waitChild(joiner.game, CHILD_WAIT_LIMIT)) << joiner.logs();
    ASSERT_TRUE(captain.logShows(&Player::log, "Quit to main menu!")) << captain.logs();
    EXPECT_TRUE(captain.usersShown(1)) << captain.logs();
    for (const char* trouble : {"dropped out", "Fatal"}) {
        EXPECT_EQ(std::string::npos, captain.log().find(trouble)) << trouble << "\n" << captain.logs();
    }
    ASSERT_TRUE(captain.close());
    EXPECT_EQ(0, waitChild(captain.game, CHILD_WAIT_LIMIT)) << captain.logs();
}

} // namespace
