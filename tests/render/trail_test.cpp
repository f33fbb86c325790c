// Trail descriptions: a 10-entry ramp with entries 3 and 6 given, colour
// lines that name no entry, a file without a segment count, and the ramps
// recoloured by the players' trail colours.
#include <gtest/gtest.h>

#include <string>

#include "core/file.h"
#include "render/teamcolor.h"
#include "render/trail.h"
#include "tests/support/temp_folder.h"

namespace {

class TrailStatics : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(fileBasePathSet((folder.path() + "/").c_str())); }
    void TearDown() override
    {
        trailFree(trail);
        fileBasePathSet("");
    }
    TrailStatic* load(const std::string& text)
    {
        folder.write("R1/Ship.shp", text);
        trail = trailStaticsLoad("R1\\", "Ship.shp");
        return trail;
    }
    TempFolder folder;
    TrailStatic* trail = nullptr;
};

TEST_F(TrailStatics, TheEndsTakeTheNearestGivenEntryAndTheMiddleIsInterpolated)
{
    ASSERT_NE(nullptr, load("trailSegments 10\ntrailGranularity 2\n"
                            "trailColor 0,3,30,60,90\ntrailColor 0,6,60,0,150\n"));
    EXPECT_EQ(10, trail->segments);
    EXPECT_EQ(2, trail->granularity);
    const ColorRGBA three = colorRGBA(30, 60, 90, 0);
    const ColorRGBA six = colorRGBA(60, 0, 150, 0);
    const ColorRGBA* ramp = trail->ramps[0];
    for (int k : {0, 3}) {
        EXPECT_EQ(three, ramp[k]) << k << ": given";
    }
    for (int k : {1, 2}) {
        EXPECT_EQ(three | 0xFF000000u, ramp[k]) << k << ": interpolated between equal ends";
    }
    EXPECT_EQ(colorRGBA(40, 40, 110, 255), ramp[4]);
    EXPECT_EQ(colorRGBA(50, 20, 130, 255), ramp[5]);
    for (int k : {6, 9}) {
        EXPECT_EQ(six, ramp[k]) << k;
    }
    for (int k : {7, 8}) {
        EXPECT_EQ(six | 0xFF000000u, ramp[k]) << k;
    }
}

TEST_F(TrailStatics, ColourLinesOutsideTheRampsAreDropped)
{
    ASSERT_NE(nullptr, load("trailSegments 4\ntrailColor 8,0,1,1,1\ntrailColor -1,0,1,1,1\n"
                            "trailColor 0,4,1,1,1\ntrailColor 0,-1,1,1,1\ntrailColor 0,1,9,9,9\n"
                            "trailColor 7,2,5,5,5\n"));
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(colorRGBA(9, 9, 9, 0), trail->ramps[0][k] & 0x00FFFFFFu) << k << ": only entry 1 was given";
        EXPECT_EQ(colorRGBA(5, 5, 5, 0), trail->ramps[7][k] & 0x00FFFFFFu) << k;
    }
}

TEST_F(TrailStatics, NoSegmentCountGivesNoDescription)
{
    EXPECT_EQ(nullptr, load("trailGranularity 2\ntrailColor 0,0,1,2,3\n"));
    EXPECT_EQ(nullptr, load("trailSegments 0\ntrailColor 0,0,1,2,3\n")) << "a count of 0 is refused";
    EXPECT_EQ(nullptr, load("trailSegments 5000\n"));
}

TEST_F(TrailStatics, RecolouringPutsThePlayersTrailColoursInOrder)
{
    ASSERT_NE(nullptr, load("trailSegments 6\ntrailColor 2,1,1,1,1\ntrailColor 2,4,2,2,2\n"));
    const TeamColorScheme kept = teamColorSchemes[2];
    teamColorSchemes[2].trail[0] = colorRGBA(100, 0, 0);
    teamColorSchemes[2].trail[1] = colorRGBA(0, 100, 0);
    teamColorSchemes[2].trail[2] = colorRGBA(0, 0, 100);
    teamColorSchemes[2].trail[3] = colorRGBA(200, 200, 200);
    trailColorsRecolor(trail);
    teamColorSchemes[2] = kept;
    // Given after reading: 0 (from 1), 1, 4, 5 (from 4).
    const ColorRGBA* ramp = trail->ramps[2];
    EXPECT_EQ(colorRGBA(100, 0, 0, 0), ramp[0]);
    EXPECT_EQ(colorRGBA(0, 100, 0, 0), ramp[1]);
    EXPECT_EQ(colorRGBA(0, 66, 33, 255), ramp[2]);
    EXPECT_EQ(colorRGBA(0, 33, 66, 255), ramp[3]);
    EXPECT_EQ(colorRGBA(0, 0, 100, 0), ramp[4]);
    EXPECT_EQ(colorRGBA(200, 200, 200, 0), ramp[5]);
}

} // namespace
