// The real program with an option it does not know: it shows the usage text
// (on standard error without a display) and ends with 0 before start-up,
// keeping the command line it was given in its settings.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

#include "tests/support/child_process.h"
#include "tests/support/temp_folder.h"

TEST(CommandLineRun, UnknownOptionShowsUsageAndEnds)
{
    TempFolder folder;
    ASSERT_EQ(0, mkdir((folder.path() + "/run").c_str(), 0700));
    Child game = spawnChild({std::string(OV_BINARY_DIR) + "/ostravine", "-window", "/bogus"},
                            {"DISPLAY=", "WAYLAND_DISPLAY=", "XDG_RUNTIME_DIR=" + folder.path() + "/run",
                             "XDG_STATE_HOME=" + folder.path() + "/state",
                             "XDG_CONFIG_HOME=" + folder.path() + "/config", "HOME=" + folder.path()},
                            folder.path() + "/game.log");
    const int status = waitChild(game, std::chrono::seconds(30));
    stopChild(game);
    const std::string output = readWholeFile(folder.path() + "/game.log");
    EXPECT_EQ(0, status) << output;
    EXPECT_NE(std::string::npos, output.find("Invalid or unrecognised command line option: '/bogus'")) << output;
    EXPECT_NE(std::string::npos, output.find("    /window - display in a window.")) << output;
    EXPECT_EQ("string CmdLine -window /bogus\n", readWholeFile(folder.path() + "/config/ostravine/settings"));
}
