#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/debug.h"
#include "core/file.h"
#include "core/tweakfiles.h"
#include "orders/tactics.h"
#include "tests/support/fatal_exit.h"
#include "tests/support/temp_folder.h"
#include "tests/universe/mex_image.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"

namespace {

// A data folder of its own holding one statics file (and a mesh extension).
struct StaticsFixture : ::testing::Test {
    TempFolder folder;
    ShipStatics statics{};

    void SetUp() override
    {
        MexImage mex;
        mex.chunk("Col", "Col0", {0, 0, 0, 0, 20}).chunk("Gun", "Gun0", {0, 0, 20, 0, 0, 1, 5, 10});
        folder.write("R1/Hull.mex", std::string(mex.bytes.begin(), mex.bytes.end()));
        ASSERT_TRUE(fileBasePathSet(folder.path().c_str()));
    }
    void TearDown() override
    {
        univShipStaticsFree(&statics);
        fileBasePathSet("");
    }
    // Loads "R1\<type>.shp" with the head every test needs, then body.
    bool load(int32_t type, const std::string& body)
    {
        std::string head = "pMexData Hull.mex\nmass 10\nmomentOfInertiaX 1\nmomentOfInertiaY 1\n"
                           "momentOfInertiaZ 1\nmaxhealth 100\n";
        const char* names[] = {"LightInterceptor", "Mothership", "ResourceCollector", "StandardFrigate"};
        int index = type == LightInterceptor ? 0 : type == Mothership ? 1 : type == ResourceCollector ? 2 : 3;
        folder.write(std::string("R1/") + names[index] + ".shp", head + body);
        bool loaded = univShipStaticsLoad(&statics, type, R1);
        if (loaded) {
            univShipStaticsFinish(&statics);
        }
        return loaded;
    }
};

const char FIGHTER_GUN[] = "shipclass CLASS_Fighter\nNUMBER_OF_GUNS 1\nGUN 0\n{\nType GUN_Fixed\n"
                           "SoundType GS_Laser\nBulletType BULLET_Beam\nDamageLo 10\nDamageHi 20\n"
                           "BulletRange 100\nBulletSpeed 50\n}\n";

} // namespace

TEST_F(StaticsFixture, FighterDamageAndRangeTakeTheTacticsBonuses)
{
    float damage[3] = {0.8f, 1.0f, 1.2f};
    float range[3] = {0.5f, 1.0f, 2.0f};
    for (int t = 0; t < 3; ++t) {
        DamageBonus[Tactics_Fighter][t] = damage[t];
        BulletRangeBonus[Tactics_Fighter][t] = range[t];
    }
    BulletSpeedBonus[Tactics_Fighter][0] = 2.0f;
    bool loaded = load(LightInterceptor, FIGHTER_GUN);
    for (int t = 0; t < 3; ++t) {
        DamageBonus[Tactics_Fighter][t] = 1.0f;
        BulletRangeBonus[Tactics_Fighter][t] = 1.0f;
    }
    BulletSpeedBonus[Tactics_Fighter][0] = 1.0f;
    ASSERT_TRUE(loaded) << debugLastError();
    const GunStatics& gun = statics.gunStaticInfo->gunStatics[0];
    EXPECT_FLOAT_EQ(8.0f, gun.damageLo[0]);
    EXPECT_FLOAT_EQ(10.0f, gun.damageLo[1]);
    EXPECT_FLOAT_EQ(12.0f, gun.damageLo[2]);
    EXPECT_FLOAT_EQ(24.0f, gun.damageHi[2]);
    EXPECT_EQ(50.0f, statics.bulletRange[0]);
    EXPECT_EQ(200.0f, statics.bulletRange[2]);
    EXPECT_EQ(40000.0f, statics.bulletRangeSquared[2]);
    EXPECT_EQ(0.5f, gun.BulletLifeTime); // (100 x 0.5) / (50 x 2)
}

TEST_F(StaticsFixture, DefaultsWhereTheFileIsSilent)
{
    const struct {
        const char* body;
        float retaliate;
        float combatTime;
        float side;
    } cases[] = {
        {"passiveRetaliateZone 0\n", 1000.0f, 0.0f, 1.0f},
        {"passiveRetaliateZone -5\nrepairTime 10\n", 0.0f, 10.0f, 1.0f},
        {"passiveRetaliateZone 250\nrepairTime 10\nrepairCombatTime 3\n", 250.0f, 3.0f, 1.0f},
        {"repairCombatTime 4\nisCapitalShip TRUE\n", 1000.0f, 4.0f, 0.75f},
        {"collSideModifiers[TRANS_DOWN] 0.3\nisCapitalShip TRUE\n", 1000.0f, 0.0f, 0.75f},
        {"collSideModifiers[TRANS_UP] 0.3\nisCapitalShip TRUE\n", 1000.0f, 0.0f, 0.3f},
    };
    float kept = capitalSideModifiers[0];
    capitalSideModifiers[0] = 0.75f;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        univShipStaticsFree(&statics);
        ASSERT_TRUE(load(StandardFrigate, c.body)) << debugLastError();
        EXPECT_EQ(c.retaliate, statics.passiveRetaliateZone);
        EXPECT_EQ(c.combatTime, statics.repairCombatTime);
        EXPECT_EQ(c.side, statics.collSideModifiers[0]);
    }
    capitalSideModifiers[0] = kept;
}

TEST_F(StaticsFixture, HealthModifierOfZeroLeavesOneHitPoint)
{
    GLOBAL_SHIP_HEALTH_MODIFIER = 0.0f;
    // (a mothership or collector from a bare file would lack the named dock
    // points their procedures need)
    bool loaded = load(StandardFrigate, "");
    GLOBAL_SHIP_HEALTH_MODIFIER = 1.0f;
    ASSERT_TRUE(loaded) << debugLastError();
    EXPECT_EQ(1.0f, statics.maxhealth);
    EXPECT_EQ(1.0f, statics.inverseHealth);
}

// The named dock points of a collector's latch procedure.
const char COLLECTOR_DOCK_POINTS[] = "NUMBER_OF_DOCK_POINTS 2\nDockPoint Fight0, LatchPoint, 1, 2, 3, 2, 0\n"
                                     "DockPoint Corv0, LatchPoint, 1, 2, 3, 2, 4\n";

// The dock procedures of a host work with its named points: a host type whose
// file lacks one cannot be loaded.
TEST_F(StaticsFixture, AHostWithoutTheNamedDockPointsOfItsProceduresIsFatal)
{
    EXPECT_EXIT(load(ResourceCollector, "NUMBER_OF_DOCK_POINTS 1\nDockPoint Fight0, LatchPoint, 1, 2, 3, 2, 0\n"),
                testFatalExit(), "Dock name Corv0 not found");
}

TEST_F(StaticsFixture, MissingMeshExtensionFallsBackToTheDefault)
{
    ASSERT_TRUE(load(ResourceCollector, std::string("pMexData Nowhere.mex\n") + COLLECTOR_DOCK_POINTS))
        << debugLastError();
    EXPECT_EQ(univStaticsDefaultMex, statics.pMexData);
    EXPECT_EQ(400.0f, statics.bulletRange[1]);
}

TEST_F(StaticsFixture, BadFilesAreRefused)
{
    folder.write("R1/Bad.mex", "mongo, not a mesh extension");
    const struct {
        const char* body;
        const char* reason;
    } cases[] = {
        {"mass 0\n", "mass must be above 0"},
        {"momentOfInertiaY -1\n", "momentOfInertiaY must be above 0"},
        {"mass inf\n", "mass must be a finite number (it is inf)"},
        {"NUMBER_OF_GUNS 2\nGUN 2\n{\n}\n", "GUN \"2\" is not a gun index from 0 to 1"},
        {"NUMBER_OF_GUNS 2\nGUN -1\n", "is not a gun index"},
        {"NUMBER_OF_GUNS 100000\n", "NUMBER_OF_GUNS 100000 is more than 256"},
        {"NUMBER_OF_GUNS 4294967297\n", "NUMBER_OF_GUNS 4294967297 is more than 256"},
        {"NUMBER_OF_GUNS 1\nGUN 0\n{\nType GUN_Huge\n}\n", "unknown Type, SoundType or BulletType"},
        {"NUMBER_OF_DOCK_POINTS 1\nDockPoint ANameThatIsFarTooLongHere, LatchPoint, 1, 2, 3, 0, 1\n",
         "longer than 19 characters"},
        {"NUMBER_OF_DOCK_POINTS 1\nDockPoint Latch0, Latchpoint2, 1, 2, 3, 0, 1\n", "unknown dock point kind"},
        {"NUMBER_OF_DOCK_POINTS 1\nDockPoint Latch0, LatchPoint, 1, 2\n", "DockPoint line does not hold"},
        {"NUMBER_OF_DOCK_OVERIDES 1\nDockOveride R7, Probe, 1, 0, 0, 1, 0, 0, 0\n", "unknown race \"R7\""},
        {"NUMBER_OF_DOCK_OVERIDES 1\nDockOveride R2, Probe2, 1, 0, 0, 1, 0, 0, 0\n", "unknown ship type"},
        {"NUMBER_OF_NAV_LIGHTS 1\nNavLight Tip, NAVLIGHT_Default, 1, 1, 1\n", "NavLight line does not hold"},
        {"NUMBER_OF_SALVAGE_POINTS 1\nNUM_NEEDED_FOR_SALVAGE 1\nNEED_BIGR1 TRUE\nNEED_BIGR2 TRUE\n"
         "WILL_FIT_CARRIER TRUE\nSalvagePoint Sal0, Sideways\n",
         "unknown salvage point kind"},
        {"shipclass CLASS_Battleship\n", "unknown ship class"},
        {"buildTime 845094001\n", "buildTime 845094001 is not from 0 to 134217727 seconds"},
        {"buildTime -1\n", "buildTime -1 is not from 0"},
        {"pMexData Bad.mex\n", "Invalid MEX file R1\\Bad.mex"},
        {"pMexData ..\\..\\secret.mex\n", "leaves the data folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        statics = ShipStatics{};
        EXPECT_FALSE(load(StandardFrigate, c.body));
        EXPECT_NE(nullptr, std::strstr(debugLastError(), c.reason)) << debugLastError();
        EXPECT_NE(nullptr, std::strstr(debugLastError(), "R1\\StandardFrigate.shp refused"));
        EXPECT_EQ(0, statics.loadFlags & STATICS_LOADED);
        EXPECT_EQ(nullptr, statics.gunStaticInfo);
        EXPECT_EQ(nullptr, statics.dockStaticInfo);
        EXPECT_EQ(nullptr, statics.pMexData);
    }
}

TEST_F(StaticsFixture, CountsBelowOneAndEntriesBeyondTheCount)
{
    ASSERT_TRUE(load(StandardFrigate,
                     "NUMBER_OF_GUNS 0\nGUN 5\nNUMBER_OF_NAV_LIGHTS 1\nNavLight A, NAVLIGHT_Default, 1, 1, 1, 1, 1, "
                     "NULL\nNavLight NameFarTooLongForTheField, Bogus\n"))
        << debugLastError();
    EXPECT_EQ(nullptr, statics.gunStaticInfo);
    ASSERT_NE(nullptr, statics.navlightStaticInfo);
    EXPECT_STREQ("A", statics.navlightStaticInfo->navlightstatics[0].name);
}
