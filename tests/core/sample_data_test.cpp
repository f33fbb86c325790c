/*
 * Checks the built data folder from both sides: the scripts must be found in the main archive, and
 * devstats.dat must be a loose file outside it. The base path is set before the archive is opened
 * by its bare name, and both are undone before the last check.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/bigfile.h"
#include "core/file.h"

// The built data folder holds the main archive with every script that
// start-up reads, and the loose files that are never taken from an archive.
TEST(SampleData, ArchiveHoldsEveryStartUpScript)
{
    const std::string data = std::string(OV_BINARY_DIR) + "/data";
    ASSERT_TRUE(fileBasePathSet(data.c_str()));
    ASSERT_EQ(1, bigFileArchiveValid((data + "/Ostravine.big").c_str()));
    ASSERT_EQ(1, bigFileArchivesOpen("Ostravine.big", nullptr));
    const char* names[] = {
        "AIShip.script", "AITrack.script", "Camera.script", "CameraCommand.script",
        "CommandLayer.script", "Formation.script", "Galaxy.script", "Tweak.script",
        "Flightman.script", "Dock.script", "Soundevent.script", "Trail.script",
        "Resource.script", "Cloud.script", "SinglePlayer.script", "Nebulae.script",
        "AIPlayer.script", "NetTweak.script", "AIResourceMan.script", "UnitLimitCaps.script",
        "Damage.script", "ShipView.script", "AutoLOD.script", "GatherStatsFor.script",
        "FEColour.script", "Crates.script", "Parade_R1Mothership.script",
        "Parade_R2Mothership.script", "Parade_Carrier.script", "Parade_R2Carrier.script",
        "Parade_P1Mothership.script", "Parade_P2Mothership.script", "gametypes.script",
        "English.script", "TeamColors.script",
    };
    // EXPECT rather than ASSERT lets one run name each absent script and still reach the close
    // below.
    for (const char* name : names) {
        EXPECT_TRUE(fileInArchive(name)) << name;
    }
    EXPECT_FALSE(fileInArchive("devstats.dat"));
    bigFileArchivesClose();
    // The base path is global, so it is cleared for later tests; the check after it passes the
    // full path.
    fileBasePathSet("");
    EXPECT_NE(0, fileCheckExists((data + "/devstats.dat").c_str(), FILE_LITERAL_PATH));
}
