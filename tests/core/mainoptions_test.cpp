#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

#include "core/main.h"
#include "core/mainoptions.h"
#include "net/netglue.h"
#include "platform/settings.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_heap.h"

namespace {

class OptionsTest : public ::testing::Test {
protected:
    TempFolder folder;
    std::string cfg;
    void SetUp() override
    {
        // The defaults of a first start, whatever an earlier test of the
        // program set.
        mainProgramReset();
        testHeapInstall();
        // Both folders are redirected before a test loads anything, so the user's own files are
        // neither read nor written.
        setenv("XDG_CONFIG_HOME", (folder.path() + "/config").c_str(), 1);
        setenv("XDG_STATE_HOME", (folder.path() + "/state").c_str(), 1);
        cfg = folder.path() + "/state/ostravine/Ostravine.cfg";
    }
    void TearDown() override { mainProgramReset(); }
};

// Counts newlines, so a last row without one is not counted: "a\nb" gives 1.
size_t lineCount(const std::string& text)
{
    size_t count = 0;
    for (char c : text) {
        count += c == '\n';
    }
    return count;
}

TEST_F(OptionsTest, FirstStartKeepsDefaultsAndWritesEveryRowButThePassword)
{
    mainOptionsLoad();
    EXPECT_EQ(MusicVolume, 75);
    EXPECT_EQ(SpeechVolume, 60);
    EXPECT_EQ(MPGameFlags, 0x562A0000u);
    mainOptionsSave();
    std::string text = readWholeFile(cfg);
    EXPECT_EQ(lineCount(text), 85u);
    // Position 0 means that the file begins with these two rows. Colours and flags are written as
    // signed decimals: 0xFF000000 becomes -16777216, and 0x562A0000 becomes 1445593088.
    EXPECT_EQ(text.find("noPalMB    32\neffectsLevel    0\n"), 0u);
    EXPECT_NE(text.find("\nPrevColor0.base    -16777216\n"), std::string::npos);
    EXPECT_NE(text.find("\nMPGameFlags    1445593088\n"), std::string::npos);
    EXPECT_NE(text.find("\nPlayerName    \n"), std::string::npos);
    EXPECT_EQ(text.find("PlayerPwd"), std::string::npos);
}

TEST_F(OptionsTest, SavedValuesComeBackAndAnOldPasswordRowIsReadButNotWrittenAgain)
{
    folder.write("state/ostravine/Ostravine.cfg",
                 "MusicVolume    12\nPrevColor3.detail    -16711936\nPlayerName    Kestrel Nine\n"
                 "PlayerPwd    hunter2\nunknownKey    5\nlanguage    1\n");
    mainOptionsLoad();
    EXPECT_EQ(MusicVolume, 12);
    EXPECT_EQ(PrevColorDetail[3], 0xFF00FF00u);
    EXPECT_STREQ(PlayerName, "Kestrel Nine");
    EXPECT_STREQ(PlayerPwd, "hunter2");

    MusicVolume = 40;
    // A line break in a value would split its row in two, so it is written as a space. The count
    // of 85 confirms this, and also that the unknown key is not kept.
    std::strcpy(PlayerName, "Two\nlines");
    mainOptionsSave();
    std::string text = readWholeFile(cfg);
    EXPECT_EQ(text.find("hunter2"), std::string::npos);
    EXPECT_NE(text.find("\nPlayerName    Two lines\n"), std::string::npos);
    EXPECT_EQ(lineCount(text), 85u);

    // Cleared so that the values checked next can come only from the file.
    MusicVolume = 0;
    PrevColorDetail[3] = 0;
    mainOptionsLoad();
    EXPECT_EQ(MusicVolume, 40);
    EXPECT_EQ(PrevColorDetail[3], 0xFF00FF00u);
    EXPECT_STREQ(PlayerName, "Two lines");
    MusicVolume = 75;
    PrevColorDetail[3] = 0xFF000000;
    PlayerName[0] = PlayerPwd[0] = '\0';
}

// The game set-up rows are the game description's bytes: a saved skirmish
// set-up (one computer player) reaches the description, and what the set-up
// screens change in the description is written back.
TEST_F(OptionsTest, GameSetUpRowsAreTheGameDescription)
{
    const GameDescription kept = gameDescription;
    folder.write("state/ostravine/Ostravine.cfg",
                 "MultiPlayerGameSetting    16974081\nMPGameFlags    1445593345\nResInjInterval    960\n");
    mainOptionsLoad();
    // 16974081 is 0x01030101, whose bytes from the lowest up are 1, 1, 3, 1: computers, fleet,
    // bounty, resources. 1445593345 is 0x562A0101: two bytes of 1, then the flag 0x562A in the
    // upper half.
    EXPECT_EQ(gameDescription.numComputers, 1);
    EXPECT_EQ(gameDescription.startingFleet, 1);
    EXPECT_EQ(gameDescription.bountySize, 3);
    EXPECT_EQ(gameDescription.startingResources, 1);
    EXPECT_EQ(gameDescription.flag, 0x562A);
    EXPECT_EQ(gameDescription.unused194[0], 1);
    EXPECT_EQ(gameDescription.unused194[1], 1);
    EXPECT_EQ(gameDescription.ResInjInterval, 960u);
    // This row and the next checked one are not in the file, so they keep their defaults.
    EXPECT_EQ(gameDescription.ResInjAmmount, 2000u);
    EXPECT_EQ(gameDescription.ResLumpSumTime, 19200u);

    gameDescription.numComputers = 3;
    gameDescription.flag = 0x0008;
    gameDescription.ResLumpSumAmmount = 7;
    mainOptionsSave();
    const std::string text = readWholeFile(cfg);
    // Three computers instead of one raise the lowest byte by 2, to 16974083. The flag 8 gives
    // 0x00080101, which is 524545.
    EXPECT_NE(text.find("\nMultiPlayerGameSetting    16974083\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nMPGameFlags    524545\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nResLumpSumAmmount    7\n"), std::string::npos) << text;
    gameDescription = kept;
}

TEST_F(OptionsTest, OverlongTextValuesAreCut)
{
    folder.write("state/ostravine/Ostravine.cfg", "PlayerName    " + std::string(300, 'x') + "\n");
    mainOptionsLoad();
    // The last byte of the buffer is kept for the terminator.
    EXPECT_EQ(std::strlen(PlayerName), MAIN_PLAYER_TEXT_CAPACITY - 1);
    PlayerName[0] = '\0';
}

TEST_F(OptionsTest, UnwritableFileIsSkipped)
{
    mainOptionsLoad();
    mkdir(cfg.c_str(), 0700); // a folder where the file should be
    mainOptionsSave();
    EXPECT_TRUE(std::filesystem::is_directory(cfg));
    // The settings file is still written, so the failure of one store does not stop the other.
    EXPECT_NE(readWholeFile(folder.path() + "/config/ostravine/settings").find("dword screenWidth 640\n"),
              std::string::npos);
}

TEST_F(OptionsTest, RegistryValuesSurviveAndMissingOnesKeepDefaults)
{
    mainRegistryLoad();
    EXPECT_EQ(mainScreenWidth, 640);
    EXPECT_EQ(mainDeviceIndex, 0xFFFFFFFFu);

    mainScreenWidth = 1024;
    std::strcpy(mainGLToSelect, "libGL.so.1");
    mainRendererCaps = 0x1234;
    mainOptionsSave();
    mainScreenWidth = 640;
    mainGLToSelect[0] = '\0';
    mainDeviceCaps = 0;
    mainOptionsLoad();
    EXPECT_EQ(mainScreenWidth, 1024);
    EXPECT_STREQ(mainGLToSelect, "libGL.so.1");
    // Saved from mainRendererCaps but loaded into mainDeviceCaps, which was zeroed above.
    EXPECT_EQ(mainDeviceCaps, 0x1234u);

    ASSERT_TRUE(platSettingStringSet("d3dToSelect", std::string(200, 'd').c_str()));
    mainRegistryLoad();
    EXPECT_EQ(std::strlen(mainD3DToSelect), MAIN_DEVICE_TEXT_CAPACITY - 1);
}

TEST_F(OptionsTest, WebPageOpensOnlyWebAddressesWithoutAShell)
{
    const std::string bin = folder.path() + "/bin";
    // The script writes its first argument to a file beside itself. It uses only shell built-ins,
    // so it runs even though PATH holds nothing but its own folder.
    folder.write("bin/xdg-open", "#!/bin/sh\nprintf '%s' \"$1\" > \"${0%/*}/opened\"\n");
    chmod((bin + "/xdg-open").c_str(), 0700);
    const char* oldPath = std::getenv("PATH");
    // Copied because the pointer from getenv may no longer be valid after setenv.
    std::string savedPath = oldPath ? oldPath : "";
    setenv("PATH", bin.c_str(), 1);
    EXPECT_EQ(mainWebPageOpen("file:///etc/passwd"), 0);
    EXPECT_EQ(mainWebPageOpen("javascript:alert(1)"), 0);
    // The space, the semicolon and the $( ) must arrive as one unchanged argument; a shell would
    // split the text and run the command.
    EXPECT_EQ(mainWebPageOpen("https://example.org/a b;$(touch x)"), 1);
    setenv("PATH", savedPath.c_str(), 1);
    std::string opened;
    // The script runs on its own, so the file is polled for up to 200 times 10 ms, or 2 seconds.
    // It may exist while still empty, hence the wait for content.
    for (int i = 0; i < 200 && opened.empty(); i++) {
        opened = readWholeFile(bin + "/opened");
        if (opened.empty()) {
            usleep(10000);
        }
    }
    EXPECT_EQ(opened, "https://example.org/a b;$(touch x)");
}

} // namespace
