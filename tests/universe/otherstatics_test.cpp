/*
 * Loads statics records for asteroids, dust clouds, nebulae, derelicts, missiles and mines, and
 * compares chosen fields with the expected values. The fixture tests read the files in the built
 * data folder; the plain tests either have a record built in code or write small files into a
 * temporary folder. A test passes a record to its loader, checks the result and the fields, and
 * gives a record loaded from files back through the matching free function. The base path is
 * shared state of the process, so a test or fixture that sets it also puts the empty one back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "core/debug.h"
#include "core/file.h"
#include "tests/support/temp_folder.h"
#include "tests/universe/mex_image.h"
#include "universe/otherstatics.h"
#include "universe/univ.h"

namespace {

// A failed ASSERT in SetUp makes the framework skip the test body, so no check runs against the
// wrong folder. TearDown still runs then and resets the path.
struct OtherSampleData : ::testing::Test {
    void SetUp() override { ASSERT_TRUE(fileBasePathSet(OV_BINARY_DIR "/data/")); }
    void TearDown() override { fileBasePathSet(""); }
};

// Finds a point by name, so the checks do not depend on the order of the points. A record without
// salvage info ends the loop at once and gives null. The result points into the record itself and
// is not a copy.
const SalvageStaticPoint* salvagePoint(const DerelictStatics& s, const char* name)
{
    for (int32_t i = 0; s.salvageStaticInfo && i < s.salvageStaticInfo->numSalvagePoints; ++i) {
        if (std::string(s.salvageStaticInfo->salvageStaticPoints[i].name) == name) {
            return &s.salvageStaticInfo->salvageStaticPoints[i];
        }
    }
    return nullptr;
}

// The head shared by the handwritten resource files. Its mass is above 0; the last test shows a
// derelict file being refused for a mass of 0.
const char RESOURCE_HEAD[] = "mass 100\nmomentOfInertiaX 1\nmomentOfInertiaY 1\nmomentOfInertiaZ 1\nmaxhealth 50\n";

} // namespace

TEST_F(OtherSampleData, Asteroids)
{
    AsteroidStatics minor{};
    ASSERT_TRUE(univAsteroidStaticsLoad(&minor, 0)) << debugLastError();
    EXPECT_EQ(0, minor.type);
    EXPECT_EQ(20, minor.resourcevalue);
    EXPECT_EQ(0u, minor.harvestableByMultipleShips);
    EXPECT_EQ(12.0f, minor.collision.collspheresize);
    EXPECT_EQ(0.0f, minor.collision.boxExtent.x); // the minor asteroid's box is cleared
    EXPECT_EQ(0.0f, minor.collision.boxCorner.x);
    univResourceStaticsFree(&minor);

    AsteroidStatics medium{};
    ASSERT_TRUE(univAsteroidStaticsLoad(&medium, 2)) << debugLastError();
    EXPECT_EQ(500, medium.resourcevalue);
    EXPECT_EQ(1u, medium.harvestableByMultipleShips);
    EXPECT_EQ(1, medium.canShrink);
    EXPECT_EQ(1, medium.asteroidCanBreak);
    EXPECT_EQ(0.4f, medium.minShrink);
    EXPECT_EQ(2u, medium.breakinto[1]);
    EXPECT_EQ(0u, medium.breakinto[0]);
    EXPECT_EQ(1, medium.immobile);
    EXPECT_EQ(3, medium.rightOfWay);
    EXPECT_EQ(80.0f, medium.collision.boxExtent.y);
    // Passes with a stored speed of 20, as 20 * 250 = 5000.
    EXPECT_EQ(5000.0f, medium.maxvelocity * 250.0f); // resources are not scaled
    EXPECT_FLOAT_EQ(1.6f * medium.collision.avoidRadius, medium.collision.avoidRadiusPadded);
    univResourceStaticsFree(&medium);

    // Type 4 has to fail, so there is no loaded record to free here.
    AsteroidStatics missing{};
    EXPECT_FALSE(univAsteroidStaticsLoad(&missing, 4));
}

TEST_F(OtherSampleData, DustCloudRadiusComesFromTheCloudSize)
{
    DustCloudStatics cloud{};
    ASSERT_TRUE(univDustCloudStaticsLoad(&cloud, 0)) << debugLastError();
    // One size feeds three fields: 3150 is both the sphere and the padded avoid radius, without
    // the factor 1.6 checked for the asteroid, and its square 9922500 is the squared radius.
    EXPECT_EQ(3150.0f, cloud.collision.collspheresize);
    EXPECT_EQ(3150.0f, cloud.collision.avoidRadiusPadded);
    EXPECT_EQ(3150.0f * 3150.0f, cloud.collision.radiusSquared);
    EXPECT_EQ(0.0f, cloud.collision.boxExtent.z);
    EXPECT_EQ(300, cloud.resourcevalue);
    EXPECT_EQ(0.2f, cloud.minShrink);
    univResourceStaticsFree(&cloud);
}

TEST_F(OtherSampleData, ShipwreckSalvagePointsAndBeacon)
{
    DerelictStatics wreck{};
    // Set before the read, so a loader that cleared the whole record would be noticed.
    wreck.teamColor[7] = 1;
    ASSERT_TRUE(univDerelictStaticsRead(&wreck, 20)) << debugLastError();
    EXPECT_EQ(1, wreck.teamColor[7]); // kept through the reading
    EXPECT_EQ(1, wreck.salvageable);
    EXPECT_EQ(1, wreck.rightOfWay);
    EXPECT_EQ(30000.0f * 30000.0f, wreck.renderlistLimit);
    EXPECT_EQ(0.01f * 400000.0f, wreck.rotstrength[4]);
    ASSERT_NE(nullptr, wreck.salvageStaticInfo);
    EXPECT_EQ(2, wreck.salvageStaticInfo->numSalvagePoints);
    EXPECT_EQ(2, wreck.salvageStaticInfo->numNeededForSalvage);
    EXPECT_EQ(0, wreck.salvageStaticInfo->needBigR1);
    EXPECT_EQ(1, wreck.salvageStaticInfo->needBigR2);
    const SalvageStaticPoint* sal1 = salvagePoint(wreck, "Sal1");
    ASSERT_NE(nullptr, sal1);
    EXPECT_EQ(1, sal1->number);
    EXPECT_EQ(Heading, sal1->type);
    EXPECT_EQ(-120.0f, sal1->position.y);
    EXPECT_EQ(-1.0f, sal1->conenormal.y);
    // The two angles add up to 50 degrees, and the record keeps the cosine of that, about 0.643,
    // instead of an angle.
    EXPECT_NEAR(std::cos(50.0f * 0.017453292f), sal1->coneangle, 1e-6f); // angles 30 and 20
    ASSERT_NE(nullptr, wreck.navlightStaticInfo);
    EXPECT_EQ(0xFF00C8FFu, wreck.navlightStaticInfo->navlightstatics[0].color);
    EXPECT_EQ(3, wreck.navlightStaticInfo->navlightstatics[0].minLOD);
    univDerelictStaticsFree(&wreck);
}

TEST_F(OtherSampleData, MissilesAndMinesPerRace)
{
    const struct {
        int32_t race;
        float maxvelocity;
        float rangeSquared;
    } rows[] = {{R1, 1000.0f, 90000.0f}, {R2, 1100.0f, 122500.0f}};
    for (const auto& row : rows) {
        MissileStatics missile{};
        ASSERT_TRUE(univMissileStaticsLoad(&missile, row.race)) << debugLastError();
        EXPECT_EQ(row.maxvelocity, missile.maxvelocity);
        EXPECT_EQ(255, missile.rightOfWay);
        EXPECT_EQ(6000.0f, missile.thruststrength[4]);
        EXPECT_EQ(1.0f, missile.turnspeed[2]);
        EXPECT_EQ(-1.0f, missile.trailParameters[1]);
        univMissileStaticsFree(&missile);

        MineStatics mine{};
        ASSERT_TRUE(univMineStaticsLoad(&mine, row.race)) << debugLastError();
        EXPECT_EQ(row.rangeSquared, mine.MINE_RANGESQR);
        // The range is kept both squared and plain: 90000 goes with 300 for R1 and 122500 with 350
        // for R2.
        EXPECT_NEAR(std::sqrt(row.rangeSquared), mine.mineRange, 0.2f);
        EXPECT_NEAR(600.0f, mine.forcedMineRange, 0.5f);
        EXPECT_EQ(400.0f, mine.maxvelocity_FORCED);
        EXPECT_EQ(0.9f, mine.MINE_STOP_FRICTION);
        univMineStaticsFree(&mine);
    }
    // A race without a missile or a mine must make the loader return false, and for the missile
    // the mesh pointer must still be null afterwards.
    MissileStatics none{};
    EXPECT_FALSE(univMissileStaticsLoad(&none, P2));
    EXPECT_EQ(nullptr, none.pMexData);
    MineStatics noMine{};
    EXPECT_FALSE(univMineStaticsLoad(&noMine, Traders));
}

TEST(OtherStatics, HyperspaceGateIsBuiltInCode)
{
    // The two sizes differ so that the checks can tell them apart: the box starts at -400 on x,
    // half the height, and at -600 on y, half the width, while the sphere takes the full width.
    HYPERSPACEGATE_WIDTH = 1200.0f;
    HYPERSPACEGATE_HEIGHT = 800.0f;
    DerelictStatics gate{};
    gate.mass = 5;
    ASSERT_TRUE(univDerelictStaticsRead(&gate, HyperspaceGate));
    // These are globals that other tests in the process share, so they go back to 1000 before the
    // fields are checked.
    HYPERSPACEGATE_WIDTH = 1000.0f;
    HYPERSPACEGATE_HEIGHT = 1000.0f;
    EXPECT_EQ(0.0f, gate.mass);
    EXPECT_EQ(20000.0f, gate.maxhealth);
    EXPECT_EQ(1200.0f, gate.collision.collspheresize);
    EXPECT_EQ(1200.0f * 1200.0f, gate.collision.radiusSquared);
    EXPECT_EQ(-400.0f, gate.collision.boxCorner.x);
    EXPECT_EQ(-600.0f, gate.collision.boxCorner.y);
    EXPECT_EQ(-25.0f, gate.collision.boxCorner.z);
    EXPECT_EQ(800.0f, gate.collision.boxExtent.x);
    EXPECT_EQ(nullptr, gate.LODFile);
    EXPECT_EQ(nullptr, gate.pMexData);
}

TEST(OtherStatics, CloudAndNebulaRadiiIgnoreTheirMeshExtension)
{
    TempFolder folder;
    MexImage mex;
    // The mesh carries a sphere value of 500 and a box, and neither may reach the nebula's record:
    // its radius has to be 100 and its box extent 0.
    mex.chunk("Col", "Col0", {0, 0, 0, 0, 500}).chunk("Rct", "Rct0", {0, -10, -10, -10, 20, 20, 20});
    folder.write("Resources/Nebulae/Nebula0.mex", std::string(mex.bytes.begin(), mex.bytes.end()));
    folder.write("Resources/Nebulae/Nebula0.shp", std::string(RESOURCE_HEAD) + "pMexData Nebula0.mex\n");
    folder.write("Resources/DustClouds/DustCloud2.shp", RESOURCE_HEAD);
    ASSERT_TRUE(fileBasePathSet(folder.path().c_str()));
    NebulaStatics nebula{};
    DustCloudStatics cloud{};
    // Both results are kept until the base path is reset, because a failing ASSERT leaves the test
    // at once and would skip the reset.
    bool nebulaLoaded = univNebulaStaticsLoad(&nebula, 0);
    bool cloudLoaded = univDustCloudStaticsLoad(&cloud, 2);
    fileBasePathSet("");
    ASSERT_TRUE(nebulaLoaded && cloudLoaded) << debugLastError();
    EXPECT_EQ(100.0f, nebula.collision.collspheresize);
    EXPECT_EQ(100.0f, nebula.collision.approxRadius);
    EXPECT_EQ(10000.0f, nebula.collision.radiusSquared);
    EXPECT_EQ(0.0f, nebula.collision.boxExtent.x);
    EXPECT_EQ(7200.0f, cloud.collision.collspheresize);
    EXPECT_EQ(51840000.0f, cloud.collision.radiusSquared);
    univResourceStaticsFree(&nebula);
    univResourceStaticsFree(&cloud);
}

TEST(OtherStatics, MissingOrBadDerelictFilesLeaveTheRecordUnloaded)
{
    TempFolder folder;
    folder.write("Derelicts/Crate.shp", "mass 0\n");
    ASSERT_TRUE(fileBasePathSet(folder.path().c_str()));
    DerelictStatics derelict{};
    EXPECT_FALSE(univDerelictStaticsRead(&derelict, 0)); // AngelMoon: no file
    EXPECT_FALSE(univDerelictStaticsRead(&derelict, 2)); // Crate: mass 0
    // This must follow the Crate load directly, as it reads the last error, and the next load
    // fails too. The message gives the path with a backslash although the file was written with a
    // slash.
    EXPECT_NE(nullptr, std::strstr(debugLastError(), "Derelicts\\Crate.shp refused: mass must be above 0"));
    EXPECT_FALSE(univDerelictStaticsRead(&derelict, 55));
    fileBasePathSet("");
}
