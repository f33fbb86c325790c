#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/calllog.h"
#include "ingame/rm.h"
#include "core/debug.h"
#include "core/file.h"
#include "core/tweakfiles.h"
#include "orders/dockproc.h"
#include "orders/tactics.h"
#include "tests/support/temp_folder.h"
#include "universe/mex.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"

namespace {

constexpr float DEG = 0.017453292f;

// Uses the built sample data folder for the test's file look-ups.
struct SampleData : ::testing::Test {
    void SetUp() override { ASSERT_TRUE(fileBasePathSet(OV_BINARY_DIR "/data/")); }
    void TearDown() override { fileBasePathSet(""); }
};

// A loaded and finished record of the sample data, released at the end.
struct LoadedShip {
    ShipStatics statics{};
    bool loaded;
    LoadedShip(int32_t type, int32_t race) : loaded(univShipStaticsLoad(&statics, type, race))
    {
        if (loaded) {
            univShipStaticsFinish(&statics);
        }
    }
    ~LoadedShip() { univShipStaticsFree(&statics); }
};

const DockStaticPoint* dockPoint(const ShipStatics& s, const char* name)
{
    for (int32_t i = 0; s.dockStaticInfo && i < s.dockStaticInfo->numDockPoints; ++i) {
        if (std::strcmp(s.dockStaticInfo->dockstaticpoints[i].name, name) == 0) {
            return &s.dockStaticInfo->dockstaticpoints[i];
        }
    }
    return nullptr;
}

} // namespace

TEST_F(SampleData, ShipKeysPerTypeAndRace)
{
    struct Row {
        int32_t type;
        int32_t race;
        float mass;
        float maxhealth;
        int32_t shipclass;
        int32_t buildTime;
        uint8_t rightOfWay;
        float padding;
        float bulletRange0;
        float minBulletRange0;
    };
    const Row rows[] = {
        {Mothership, R1, 100000, 160000, CLASS_Mothership, 0, 4, 1.0f, 0, 0},
        {Mothership, R2, 120000, 200000, CLASS_Mothership, 0, 4, 1.0f, 0, 0},
        {ResourceCollector, R1, 400, 2500, CLASS_Resource, 480, 1, 1.0f, 400, 0},
        {ResourceCollector, R2, 400, 2800, CLASS_Resource, 480, 1, 1.0f, 400, 0},
        {LightInterceptor, R1, 10, 100, CLASS_Fighter, 80, 0, 1.2f, 1000, 1000},
        {LightInterceptor, R2, 10, 110, CLASS_Fighter, 80, 0, 1.2f, 1100, 1100},
        {StandardFrigate, R1, 2000, 9000, CLASS_Frigate, 640, 1, 1.0f, 1500, 1200},
        {StandardFrigate, R2, 2000, 9500, CLASS_Frigate, 640, 1, 1.0f, 1600, 1200},
        {MissileDestroyer, R1, 8000, 30000, CLASS_Destroyer, 1120, 2, 1.0f, 3000, 2000},
        {MissileDestroyer, R2, 8000, 33000, CLASS_Destroyer, 1120, 2, 1.0f, 3000, 2000},
        {MinelayerCorvette, R1, 100, 700, CLASS_Corvette, 320, 0, 1.2f, 500, 500},
        {MinelayerCorvette, R2, 100, 750, CLASS_Corvette, 320, 0, 1.2f, 500, 500},
        {Probe, R1, 5, 40, CLASS_NonCombat, 96, 0, 1.0f, 0, 0},
        {Probe, R2, 5, 45, CLASS_NonCombat, 96, 0, 1.0f, 0, 0},
        {SalCapCorvette, R1, 120, 900, CLASS_Corvette, 288, 0, 1.2f, 0, 0},
        {SalCapCorvette, R2, 120, 1000, CLASS_Corvette, 288, 0, 1.2f, 0, 0},
        {AdvanceSupportFrigate, R1, 2400, 8000, CLASS_Frigate, 720, 1, 1.0f, 1100, 1100},
        {AdvanceSupportFrigate, R2, 2400, 8500, CLASS_Frigate, 720, 1, 1.0f, 1100, 1100},
        {ResearchShip, R1, 1500, 6000, CLASS_NonCombat, 800, 2, 1.0f, 0, 0},
        {ResearchShip, R2, 1500, 6500, CLASS_NonCombat, 800, 2, 1.0f, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.type) + " race " + std::to_string(row.race));
        LoadedShip ship(row.type, row.race);
        ASSERT_TRUE(ship.loaded) << debugLastError();
        const ShipStatics& s = ship.statics;
        EXPECT_EQ(row.type, s.shiptype);
        EXPECT_EQ(row.race, s.shiprace);
        EXPECT_EQ(row.mass, s.mass);
        EXPECT_EQ(1.0f / row.mass, s.inverseMass);
        EXPECT_EQ(row.maxhealth, s.maxhealth);
        EXPECT_EQ(1.0f / row.maxhealth, s.inverseHealth);
        EXPECT_EQ(row.shipclass, s.shipclass);
        EXPECT_EQ(row.buildTime, s.buildTime);
        EXPECT_EQ(row.rightOfWay, s.rightOfWay);
        EXPECT_EQ(row.padding, s.formationPaddingModifier);
        EXPECT_EQ(row.bulletRange0, s.bulletRange[0]);
        EXPECT_EQ(row.minBulletRange0, s.minBulletRange[0]);
        EXPECT_EQ(row.bulletRange0 * row.bulletRange0, s.bulletRangeSquared[0]);
        // Collision damage defaults from the health; forces from accelerations.
        EXPECT_FLOAT_EQ(0.2f * row.maxhealth, s.minCollDamage);
        EXPECT_EQ(row.maxhealth, s.maxCollDamage);
        EXPECT_NE(nullptr, s.pMexData);
        EXPECT_GT(s.collision.collspheresize, 0.0f);
        EXPECT_EQ(1.0f, s.Overlay_Selection_Scalar);
        EXPECT_EQ(255u, s.preciseSelection);
        EXPECT_EQ(1.5f, s.blastRadiusShockWave);
    }
}

TEST_F(SampleData, MothershipDockPointsAndDerivedValues)
{
    LoadedShip r1(Mothership, R1);
    LoadedShip r2(Mothership, R2);
    ASSERT_TRUE(r1.loaded && r2.loaded) << debugLastError();
    const ShipStatics& s = r1.statics;
    ASSERT_NE(nullptr, s.dockStaticInfo);
    ASSERT_EQ(8, s.dockStaticInfo->numDockPoints);
    const DockStaticPoint* latch = dockPoint(s, "ResU");
    ASSERT_NE(nullptr, latch);
    EXPECT_EQ(LatchPoint, latch->type);
    EXPECT_EQ(6, latch->dockindex);
    EXPECT_EQ(420.0f, latch->position.y);
    EXPECT_EQ(1.0f, latch->conenormal.y);
    EXPECT_NEAR(std::cos(30 * DEG), latch->coneangle, 1e-6f);
    EXPECT_EQ(400.0f, latch->parameters[2]);
    const DockStaticPoint* bay = dockPoint(s, "In");
    ASSERT_NE(nullptr, bay);
    EXPECT_EQ(0, bay->dockindex);
    EXPECT_EQ(DockingCone, bay->type);
    EXPECT_EQ(1150.0f, bay->position.z);
    EXPECT_EQ(1250.0f, dockPoint(r2.statics, "In0")->position.z);

    ASSERT_NE(nullptr, s.dockOverideInfo);
    ASSERT_EQ(1, s.dockOverideInfo->numDockOverrides);
    const DockOverride& override = s.dockOverideInfo->dockOverrides[0];
    EXPECT_EQ(R1, override.race);
    EXPECT_EQ(R2, r2.statics.dockOverideInfo->dockOverrides[0].race);
    EXPECT_EQ(ResourceCollector, override.shipType);
    EXPECT_EQ(1, override.useNewOrientation);
    EXPECT_EQ(2, override.heading);
    EXPECT_EQ(1, override.useNewOffsetOnLaunch);
    EXPECT_EQ(20.0f, override.offset.x);
    EXPECT_EQ(30.0f, override.offset.y);
    EXPECT_EQ(-10.0f, override.offset.z);
    EXPECT_EQ(1, override.hasDockPointName);
    EXPECT_STREQ("ResU", override.dockPointName);

    // The procedures bound to the type, and its named points resolved: the
    // collectors' latches of the first race's mothership.
    EXPECT_EQ(dockBigHostDockStep, s.dockFunction);
    EXPECT_EQ(dockBigHostLaunchStep, s.launchFunction);
    const int8_t* latches = dockLatchSetGet(2);
    EXPECT_EQ((std::vector<int>{6, 7, -1}), (std::vector<int>{latches[0], latches[1], latches[2]}));

    ASSERT_NE(nullptr, s.navlightStaticInfo);
    EXPECT_EQ(0xFF2828FFu, s.navlightStaticInfo->navlightstatics[0].color);
    EXPECT_EQ(-1, s.navlightStaticInfo->navlightstatics[0].texture);
    EXPECT_EQ(460.0f, s.navlightStaticInfo->navlightstatics[0].position.z);

    EXPECT_EQ(0.0f, s.passiveRetaliateZone); // -5 in the file
    EXPECT_EQ(1, s.canReceiveSomething);
    EXPECT_EQ(1, s.multipleEngines);
    EXPECT_EQ(150.0f, s.engineNozzleOffset[1].x);
    EXPECT_EQ(-1250.0f, s.engineNozzleOffset[1].z);
    EXPECT_EQ(0.0f, s.engineNozzleOffset[2].z);
    float range = 500.0f + s.collision.approxRadius;
    EXPECT_EQ(range * range, s.dockShipRange);
    EXPECT_EQ(2.0f * 100000.0f, s.thruststrength[4]);
    EXPECT_EQ(0.05f * 1000000.0f, s.rotstrength[0]);
    EXPECT_EQ(0.5f, s.turnspeed[0]);
    EXPECT_EQ(1.0f, s.turnspeed[1]);
    EXPECT_EQ(30, s.maxDockableFighters);
    EXPECT_EQ(40, r2.statics.maxDockableFighters);
    // Capital ship without side modifiers of its own.
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(capitalSideModifiers[i], s.collSideModifiers[i]);
    }
}

TEST_F(SampleData, CollectorAndFighterDerivedValues)
{
    LoadedShip collector(ResourceCollector, R1);
    ASSERT_TRUE(collector.loaded) << debugLastError();
    const ShipStatics& c = collector.statics;
    EXPECT_EQ(nullptr, c.gunStaticInfo);
    EXPECT_EQ(160000.0f, c.bulletRangeSquared[2]);
    ASSERT_NE(nullptr, c.resNozzleStatic);
    EXPECT_EQ(95.0f, c.resNozzleStatic->position.z);
    EXPECT_EQ(200.0f, c.lowfuelpoint);
    EXPECT_EQ(10.0f, c.repairCombatTime);
    EXPECT_EQ(20.0f, c.repairCombatDamage);
    EXPECT_EQ(0.015625f, c.attackfuelburnrate);
    EXPECT_EQ(0, c.multipleEngines);

    LoadedShip fighter(LightInterceptor, R1);
    ASSERT_TRUE(fighter.loaded) << debugLastError();
    const ShipStatics& f = fighter.statics;
    ASSERT_NE(nullptr, f.gunStaticInfo);
    ASSERT_EQ(1, f.gunStaticInfo->numGuns);
    const GunStatics& gun = f.gunStaticInfo->gunStatics[0];
    EXPECT_EQ(GUN_Fixed, gun.Type);
    EXPECT_EQ(10, gun.SoundType); // GS_SmallEnergyCannon
    EXPECT_EQ(-1, gun.SlaveDriver);
    EXPECT_EQ(16.0f, gun.position.z);
    EXPECT_EQ(1.0f, gun.direction.z);
    EXPECT_NEAR(std::cos(10 * DEG), gun.MinAngle, 1e-6f);
    EXPECT_NEAR(std::cos(15 * DEG), gun.MaxAngle, 1e-6f);
    EXPECT_EQ(0.5f, gun.BulletLifeTime); // range over speed
    EXPECT_EQ(1.0f, gun.angletracking);
    EXPECT_EQ(0.03125f, f.attackfuelburnrate);
    EXPECT_EQ(480.0f, f.lowfuelpoint);
}

TEST_F(SampleData, FrigateTurretsKeepTheirOwnAngles)
{
    LoadedShip r1(StandardFrigate, R1);
    LoadedShip r2(StandardFrigate, R2);
    ASSERT_TRUE(r1.loaded && r2.loaded) << debugLastError();
    const GunStatics* guns = r1.statics.gunStaticInfo->gunStatics;
    EXPECT_EQ(GUN_Gimble, guns[0].Type);
    EXPECT_NEAR(std::cos(10 * DEG), guns[0].MinAngle, 1e-6f); // from the file, not the mex
    EXPECT_NEAR(std::cos(60 * DEG), guns[0].MaxAngle, 1e-6f);
    EXPECT_NEAR(std::cos(60 * DEG), guns[1].MinAngle, 1e-6f); // from the mex angles 45 and 60
    EXPECT_NEAR(std::cos(105 * DEG), guns[1].MaxAngle, 1e-6f);
    EXPECT_NEAR(-90 * DEG, guns[0].minturnangle, 1e-6f);
    EXPECT_EQ(0.7f, guns[1].BulletLifeTime);
    EXPECT_EQ(1, guns[1].index);
    EXPECT_EQ(-40.0f, guns[1].position.y);
    EXPECT_EQ(BULLET_Projectile, guns[1].BulletType);
    EXPECT_EQ(BULLET_Beam, r2.statics.gunStaticInfo->gunStatics[1].BulletType);
    EXPECT_NEAR(0.7071068f, r2.statics.gunStaticInfo->gunStatics[0].direction.y, 1e-3f);
    // Only the down side was set: the modifiers count as unset.
    for (float side : r1.statics.collSideModifiers) {
        EXPECT_EQ(1.0f, side);
    }
    EXPECT_EQ(40.0f, guns[0].damageLo[2]);
}

TEST_F(SampleData, SalvageCorvetteBeamAndSupportFrigateLatchesRepairAndSalvagePoints)
{
    LoadedShip salvager(SalCapCorvette, R2);
    ASSERT_TRUE(salvager.loaded) << debugLastError();
    const NozzleStatic* beam = salvager.statics.salvageNozzleStatic;
    ASSERT_NE(nullptr, beam);
    EXPECT_EQ(38.0f, beam->position.z);
    EXPECT_NEAR(-1.0f / std::sqrt(17.0f), beam->direction.y, 1e-6f);
    EXPECT_NEAR(4.0f / std::sqrt(17.0f), beam->direction.z, 1e-6f);
    EXPECT_EQ(nullptr, salvager.statics.repairNozzleStatic);
    EXPECT_EQ(nullptr, salvager.statics.gunStaticInfo);

    // Each race's latch points carry the names its docking looks up.
    struct Latch {
        int32_t race;
        const char* name;
        float x, y, z;
        float cone; // degrees
    };
    const Latch latches[] = {
        {R1, "FightL0", -72, 0, 100, 30}, {R1, "FightR4", 72, 0, -100, 30}, {R1, "Corv3", 0, -72, -60, 35},
        {R2, "Fight0", -78, 0, 120, 30},  {R2, "Fight9", 78, 0, -120, 30},  {R2, "Corv1", 0, 78, -70, 35},
    };
    LoadedShip r1(AdvanceSupportFrigate, R1);
    LoadedShip r2(AdvanceSupportFrigate, R2);
    ASSERT_TRUE(r1.loaded && r2.loaded) << debugLastError();
    for (const Latch& latch : latches) {
        const ShipStatics& s = latch.race == R1 ? r1.statics : r2.statics;
        ASSERT_EQ(14, s.dockStaticInfo->numDockPoints);
        const DockStaticPoint* point = dockPoint(s, latch.name);
        ASSERT_NE(nullptr, point) << latch.name;
        EXPECT_EQ(LatchPoint, point->type);
        EXPECT_EQ(latch.x, point->position.x) << latch.name;
        EXPECT_EQ(latch.y, point->position.y) << latch.name;
        EXPECT_EQ(latch.z, point->position.z) << latch.name;
        EXPECT_NEAR(std::cos(latch.cone * DEG), point->coneangle, 1e-6f) << latch.name;
    }
    const ShipStatics& s = r1.statics;
    EXPECT_EQ(1, s.canReceiveSomething);
    EXPECT_EQ(1, s.repairBeamCapable);
    ASSERT_NE(nullptr, s.repairNozzleStatic);
    EXPECT_EQ(145.0f, s.repairNozzleStatic->position.z);
    EXPECT_EQ(nullptr, s.salvageNozzleStatic);
    ASSERT_NE(nullptr, s.salvageStaticInfo);
    const SalvageStaticTable& salvage = *s.salvageStaticInfo;
    ASSERT_EQ(2, salvage.numSalvagePoints);
    EXPECT_EQ(2, salvage.numNeededForSalvage);
    EXPECT_EQ(0, salvage.needBigR1);
    EXPECT_EQ(1, salvage.willFitCarrier);
    EXPECT_STREQ("SalBottom", salvage.salvageStaticPoints[1].name);
    EXPECT_EQ(2, salvage.salvageStaticPoints[1].type); // AttachPoint
    EXPECT_EQ(-72.0f, salvage.salvageStaticPoints[1].position.y);
    EXPECT_EQ(-1.0f, salvage.salvageStaticPoints[1].conenormal.y);
    EXPECT_EQ(0xFFFFFFFFu, s.navlightStaticInfo->navlightstatics[0].color);
    EXPECT_EQ(0xFF3CC8FFu, r2.statics.navlightStaticInfo->navlightstatics[0].color);
}

TEST_F(SampleData, ResearchShipsDockFaceToFaceAndProbesFlyWithoutFuel)
{
    LoadedShip r1(ResearchShip, R1);
    LoadedShip r2(ResearchShip, R2);
    ASSERT_TRUE(r1.loaded && r2.loaded) << debugLastError();
    const DockStaticPoint* aft = dockPoint(r1.statics, "Research1");
    ASSERT_NE(nullptr, aft);
    EXPECT_EQ(1, aft->dockindex);
    EXPECT_EQ(6, aft->headingdirection); // the heading, negated
    EXPECT_EQ(-1.0f, aft->conenormal.z);
    EXPECT_EQ(105.0f, dockPoint(r2.statics, "Research0")->position.y);
    EXPECT_EQ(nullptr, r1.statics.gunStaticInfo);

    LoadedShip probe(Probe, R1);
    ASSERT_TRUE(probe.loaded) << debugLastError();
    EXPECT_EQ(0.0f, probe.statics.maxfuel);
    EXPECT_EQ(0.0f, probe.statics.lowfuelpoint);
    EXPECT_EQ(0, probe.statics.multipleEngines);
    EXPECT_EQ(-11.0f, probe.statics.engineNozzleOffset[0].z);
    EXPECT_EQ(1400.0f, probe.statics.maxvelocity);
}

TEST_F(SampleData, MissingStaticsFileTakesTheTypeOutOfTheGame)
{
    ShipStatics statics{};
    statics.loadFlags = STATICS_NEEDED;
    callLogClear();
    EXPECT_FALSE(univShipStaticsLoad(&statics, HeavyDefender, R1));
    EXPECT_EQ(0, statics.loadFlags & STATICS_NEEDED);
    EXPECT_NE(0u, uint32_t(rmDepTables[RM_SPR1][HeavyDefender]) & RM_FORBIDDEN) << "forbidden to build";
    rmShipTypeAllowSet(R1, HeavyDefender, true);
    EXPECT_FALSE(univShipStaticsLoad(&statics, P1Fighter, R1)); // not a type of R1
    EXPECT_FALSE(univShipStaticsLoad(&statics, Mothership, 6));
}
