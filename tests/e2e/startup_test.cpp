// Start-up failures of the real program: each ends it with its text and the
// exit code 65237 (the parent sees its low 8 bits). They happen before the
// window exists, so no display is needed.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <thread>

#include "core/bigfile.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_folder.h"

namespace {

constexpr int STARTUP_FAILED_STATUS = 65237 & 0xFF;

class StartupRun : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(0, mkdir((folder.path() + "/run").c_str(), 0700)); }

    // Starts the program on the data folder, without a display.
    Child startGame()
    {
        return spawnChild({std::string(OV_BINARY_DIR) + "/ostravine"},
                          {"OV_Data=" + data.path(), "DISPLAY=", "WAYLAND_DISPLAY=",
                           "XDG_RUNTIME_DIR=" + folder.path() + "/run", "XDG_STATE_HOME=" + folder.path() + "/state",
                           "XDG_CONFIG_HOME=" + folder.path() + "/config", "HOME=" + folder.path(),
                           "SDL_AUDIODRIVER=dummy"},
                          folder.path() + "/game.log");
    }

    // The sample data's archive, screens, managers' pictures and fonts in the
    // data folder.
    void copySampleData()
    {
        for (const char* file : {"Ostravine.big", "OV_comp.vce"}) {
            std::filesystem::copy_file(std::string(OV_BINARY_DIR) + "/data/" + file, data.path() + "/" + file);
        }
        std::filesystem::copy(std::string(OV_BINARY_DIR) + "/data/FEMan", data.path() + "/FEMan",
                              std::filesystem::copy_options::recursive);
        std::filesystem::copy(std::string(OV_BINARY_DIR) + "/data/ResearchGUI", data.path() + "/ResearchGUI",
                              std::filesystem::copy_options::recursive);
        std::filesystem::copy(std::string(OV_BINARY_DIR) + "/data/SoundFX", data.path() + "/SoundFX",
                              std::filesystem::copy_options::recursive);
        std::filesystem::copy_file(std::string(OV_BINARY_DIR) + "/data/OV_Music.wxd", data.path() + "/OV_Music.wxd");
        std::filesystem::copy(std::string(OV_BINARY_DIR) + "/data/fonts", data.path() + "/fonts",
                              std::filesystem::copy_options::recursive);
    }

    // Starts the program, waits until its lock file exists in the user's
    // folder (it has started), then sends it SIGTERM; it must end with 0.
    void runUntilStartedThenTerminate()
    {
        Child game = startGame();
        const std::string lock = folder.path() + "/state/ostravine/AutoLock.txt";
        const auto end = Clock::now() + CHILD_WAIT_LIMIT;
        while (game.pid > 0 && Clock::now() < end && !std::filesystem::exists(lock)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        EXPECT_TRUE(std::filesystem::exists(lock)) << readWholeFile(game.output);
        if (game.pid > 0) {
            kill(game.pid, SIGTERM);
        }
        const int status = waitChild(game, CHILD_WAIT_LIMIT);
        stopChild(game);
        EXPECT_EQ(0, status) << readWholeFile(game.output);
    }

    // Runs the program on the data folder; its exit status, its output in *output.
    int runGame(std::string* output)
    {
        Child game = startGame();
        const int status = waitChild(game, CHILD_WAIT_LIMIT);
        stopChild(game);
        *output = readWholeFile(folder.path() + "/game.log");
        return status;
    }

    TempFolder folder;
    TempFolder data;
};

} // namespace

TEST_F(StartupRun, FailsWithoutMainArchive)
{
    std::string output;
    EXPECT_EQ(STARTUP_FAILED_STATUS, runGame(&output));
    EXPECT_NE(std::string::npos, output.find("Unable to open file: Ostravine.big")) << output;
}

// A FIFO in place of the archive is not waited on: it cannot be opened.
TEST_F(StartupRun, FailsOnAFifoInPlaceOfTheMainArchive)
{
    ASSERT_EQ(0, mkfifo((data.path() + "/Ostravine.big").c_str(), 0600));
    std::string output;
    EXPECT_EQ(STARTUP_FAILED_STATUS, runGame(&output));
    EXPECT_NE(std::string::npos, output.find("Unable to open file: Ostravine.big")) << output;
}

TEST_F(StartupRun, FailsOnInvalidUpdateArchive)
{
    copySampleData();
    data.write("Update.big", "DPK1.23 and nothing that fits");
    std::string output;
    EXPECT_EQ(STARTUP_FAILED_STATUS, runGame(&output));
    EXPECT_NE(std::string::npos, output.find("Incompatible file: Update.big")) << output;
}

TEST_F(StartupRun, FailsOnMissingRequiredFile)
{
    const BigFileSource language{std::string(OV_SOURCE_DIR) + "/data/archive/English.script", "English.script"};
    ASSERT_TRUE(bigFileFastCreate((data.path() + "/Ostravine.big").c_str(), {language}, false, false));
    std::string output;
    EXPECT_EQ(STARTUP_FAILED_STATUS, runGame(&output));
    EXPECT_NE(std::string::npos, output.find("fileOpen: cannot open file")) << output;
    EXPECT_NE(std::string::npos, output.find("AIShip.script")) << output;
}

// The sample data starts the game with a read-only data folder: the lock
// file and the logs go to the user's folder. It then closes in order.
TEST_F(StartupRun, SampleDataInAReadOnlyFolder)
{
    copySampleData();
    ASSERT_EQ(0, chmod(data.path().c_str(), 0555));
    runUntilStartedThenTerminate();
    chmod(data.path().c_str(), 0755);
    EXPECT_FALSE(std::filesystem::exists(data.path() + "/AutoLock.txt"));
}

// With a runtime folder others may enter there is neither a lock nor a port,
// but a termination signal still closes the game in order: it saves its
// options and ends with 0.
TEST_F(StartupRun, TerminationWithoutARuntimeFolderClosesInOrder)
{
    copySampleData();
    const std::string shared = folder.path() + "/run/ostravine";
    ASSERT_EQ(0, mkdir(shared.c_str(), 0700));
    ASSERT_EQ(0, chmod(shared.c_str(), 0777));
    runUntilStartedThenTerminate();
    EXPECT_TRUE(std::filesystem::exists(folder.path() + "/state/ostravine/Ostravine.cfg"))
        << readWholeFile(folder.path() + "/game.log");
}
