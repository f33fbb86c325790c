// The saved-game fuzz seed's generator, run as the build runs it: it starts
// its skirmish as the program starts a game, so every ship it flies sits in a
// blob from the first tick on, and the saved game it writes checks out.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/child_process.h"
#include "tests/support/temp_folder.h"
#include "universe/savegame.h"

TEST(SavegameSeed, FliesEveryShipInABlobAndWritesAGameThatChecksOut)
{
    TempFolder folder;
    const std::string seed = folder.path() + "/seed";
    Child child =
        spawnChild({std::string(OV_BINARY_DIR) + "/tools/savegameseed", std::string(OV_BINARY_DIR) + "/data", seed}, {},
                   folder.path() + "/output");
    const int status = waitChild(child, CHILD_WAIT_LIMIT);
    stopChild(child);
    const std::string output = readWholeFile(folder.path() + "/output");
    ASSERT_EQ(0, status) << output;
    EXPECT_EQ(std::string::npos, output.find("flying with no blob")) << output.substr(0, 400);
    const std::string bytes = readWholeFile(seed);
    EXPECT_EQ(0, sgCheckGameBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}
