#include <gtest/gtest.h>

#include <cstring>

#include "core/calllog.h"
#include "ingame/rm.h"
#include "core/file.h"
#include "ui/hr.h"
#include "universe/otherstatics.h"
#include "universe/staticsload.h"
#include "universe/univ.h"

namespace {

// Each test starts from cleared tables on the sample data and releases all.
struct LoadPass : ::testing::Test {
    void SetUp() override
    {
        ASSERT_TRUE(fileBasePathSet(OV_BINARY_DIR "/data/"));
        univStaticsTablesClear();
    }
    void TearDown() override
    {
        univStaticsFreeAll();
        fileBasePathSet("");
    }
};

void need(ObjStatics* record)
{
    record->loadFlags |= STATICS_NEEDED;
}

} // namespace

TEST_F(LoadPass, LoadsExactlyTheMarkedRecords)
{
    need(univShipStatics(LightInterceptor, R1));
    need(univShipStatics(Mothership, R2));
    need(&asteroidStatics[2]);
    need(&derelictStatics[20]);
    callLogClear();
    univStaticsLoadMarked(true);
    // One loading phase, with the progress reported before each of the 167 records.
    EXPECT_EQ(0u, callLogFind("hrPhaseBegin"));
    EXPECT_EQ(168u, callLogCount());
    EXPECT_EQ(167u, callLogCount() - callLogFind("hrProgressReport"));

    ShipStatics* fighter = univShipStatics(LightInterceptor, R1);
    EXPECT_EQ(STATICS_NEEDED | STATICS_LOADED, fighter->loadFlags);
    EXPECT_EQ(fighter, univShipStaticsIfLoaded(LightInterceptor, R1));
    EXPECT_EQ(nullptr, univShipStaticsIfLoaded(LightInterceptor, R2));
    EXPECT_EQ(nullptr, univShipStaticsIfLoaded(Mothership, R1));
    EXPECT_EQ(1, univShipStatics(Mothership, R2)->immobile);
    EXPECT_EQ(STATICS_NEEDED | STATICS_LOADED, asteroidStatics[2].loadFlags);
    EXPECT_EQ(0, asteroidStatics[0].loadFlags);
    // A derelict's reading keeps its needed bit, so that a later pass keeps it.
    EXPECT_EQ(STATICS_NEEDED | STATICS_LOADED, derelictStatics[20].loadFlags);
    EXPECT_EQ(0, mineStatics[R1].loadFlags);
    EXPECT_EQ(0.0f, univMineCollisionReach);
    ASSERT_NE(nullptr, univStaticsDefaultMex); // the shared default assets
    ASSERT_NE(nullptr, univStaticsDefaultLod);
    // The fighter names a level-of-detail script of its own.
    ASSERT_NE(nullptr, fighter->LODFile);
    EXPECT_NE(univStaticsDefaultLod, fighter->LODFile);
}

TEST_F(LoadPass, KeepsLoadedRecordsAndReleasesUnneededOnes)
{
    univStaticsNeedRace(R1, true);
    univStaticsLoadMarked(false);
    ShipStatics* mothership = univShipStatics(Mothership, R1);
    ASSERT_TRUE(mothership->loadFlags & STATICS_LOADED);
    EXPECT_EQ(0, mothership->immobile);
    // The race's missile and mine records come with its destroyer and minelayer.
    EXPECT_TRUE(missileStatics[R1].loadFlags & STATICS_LOADED);
    EXPECT_TRUE(mineStatics[R1].loadFlags & STATICS_LOADED);
    EXPECT_EQ(20.0f, univMineCollisionReach);
    // Types without a file are taken out of the game.
    EXPECT_EQ(0, univShipStatics(HeavyDefender, R1)->loadFlags);

    // A record both needed and loaded is not read again.
    ShipStatics* fighter = univShipStatics(LightInterceptor, R1);
    fighter->maxhealth = 12345.0f;
    mothership->loadFlags &= uint8_t(~STATICS_NEEDED);
    univStaticsLoadMarked(false);
    EXPECT_EQ(12345.0f, fighter->maxhealth);
    EXPECT_EQ(0, mothership->loadFlags);
    EXPECT_EQ(nullptr, mothership->pMexData);
    EXPECT_EQ(nullptr, mothership->dockStaticInfo);
    // The mine reach does not depend on which pass loaded the mines.
    EXPECT_EQ(20.0f, univMineCollisionReach);
}

TEST_F(LoadPass, MarkingHelpers)
{
    univStaticsNeedAll();
    EXPECT_TRUE(univShipStatics(P3Megaship, P3)->loadFlags & STATICS_NEEDED);
    EXPECT_TRUE(gascloudStatics[1].loadFlags & STATICS_NEEDED);
    EXPECT_TRUE(derelictStatics[54].loadFlags & STATICS_NEEDED);
    EXPECT_TRUE(missileStatics[Traders].loadFlags & STATICS_NEEDED);
    EXPECT_TRUE(mineStatics[R2].loadFlags & STATICS_NEEDED);
    univStaticsNeedRace(R2, false);
    EXPECT_FALSE(univShipStatics(Probe, R2)->loadFlags & STATICS_NEEDED);
    EXPECT_FALSE(mineStatics[R2].loadFlags & STATICS_NEEDED);
    EXPECT_TRUE(univShipStatics(Probe, R1)->loadFlags & STATICS_NEEDED);
    univStaticsNeedNone();
    EXPECT_FALSE(univShipStatics(Probe, R1)->loadFlags & STATICS_NEEDED);
    EXPECT_FALSE(nebulaStatics[0].loadFlags & STATICS_NEEDED);
}

TEST(StaticsTeamColors, FlagsFollowThePlayersRaces)
{
    univStaticsTablesClear();
    universe.numPlayers = 3;
    universe.players[0].race = R2;
    universe.players[1].race = R1;
    universe.players[2].race = R2;
    univStaticsTeamColorsSet();
    const uint8_t* r2 = univShipStatics(Mothership, R2)->teamColor;
    EXPECT_EQ(1, r2[0]);
    EXPECT_EQ(0, r2[1]);
    EXPECT_EQ(1, r2[2]);
    EXPECT_EQ(0xA0, univTeamColorPack(r2));
    EXPECT_EQ(0x40, univTeamColorPack(mineStatics[R1].teamColor));
    EXPECT_EQ(0x01, univTeamColorPack(derelictStatics[3].teamColor));
    EXPECT_EQ(0x08, univTeamColorPack(univShipStatics(P1Fighter, P1)->teamColor));
    uint8_t flags[8];
    univTeamColorUnpack(flags, 0x81);
    EXPECT_EQ(1, flags[0]);
    EXPECT_EQ(0, flags[3]);
    EXPECT_EQ(1, flags[7]);
    universe.numPlayers = 0;
}

TEST(StaticsSavedFlags, RoundTripOfLoadedBitsAndTeamColours)
{
    int32_t tables[RM_TABLES][RM_TABLE_ENTRIES];
    std::memcpy(tables, rmDepTables, sizeof tables);
    univStaticsTablesClear();
    ShipStatics* fighter = univShipStatics(LightInterceptor, R2);
    fighter->loadFlags = STATICS_LOADED | STATICS_NEEDED;
    fighter->teamColor[1] = 1;
    univShipStatics(Mothership, R1)->loadFlags = STATICS_NEEDED; // needed, not loaded: not carried
    asteroidStatics[3].loadFlags = STATICS_LOADED;
    mineStatics[R2].loadFlags = STATICS_LOADED;
    mineStatics[R2].teamColor[7] = 1;

    int32_t words[STATICS_FLAG_WORDS];
    univStaticsSaveFlags(words);
    EXPECT_EQ(int32_t(STATICS_FLAGS_MARKER), words[0]);
    EXPECT_EQ(int32_t(STATICS_FLAGS_MARKER), words[STATICS_FLAG_WORDS - 1]);
    EXPECT_EQ(2 | (0x40 << 8), words[1 + 35 + LightInterceptor]);
    EXPECT_EQ(0, words[1 + Mothership]);
    EXPECT_EQ(2 | (0x01 << 8), words[STATICS_FLAG_WORDS - 2]);

    univStaticsTablesClear();
    callLogClear();
    univStaticsLoadFlags(words);
    EXPECT_EQ(STATICS_NEEDED, univShipStatics(LightInterceptor, R2)->loadFlags);
    EXPECT_EQ(1, univShipStatics(LightInterceptor, R2)->teamColor[1]);
    EXPECT_EQ(0, univShipStatics(Mothership, R1)->loadFlags);
    EXPECT_EQ(STATICS_NEEDED, asteroidStatics[3].loadFlags);
    EXPECT_EQ(0, asteroidStatics[2].loadFlags);
    EXPECT_EQ(STATICS_NEEDED, mineStatics[R2].loadFlags);
    EXPECT_EQ(1, mineStatics[R2].teamColor[7]);
    // Research hears of every ship record: allowed exactly when it is needed.
    EXPECT_EQ(0u, uint32_t(rmDepTables[RM_MPR2][LightInterceptor]) & RM_FORBIDDEN);
    EXPECT_NE(0u, uint32_t(rmDepTables[RM_MPR1][Mothership]) & RM_FORBIDDEN);
    univStaticsTablesClear();
    std::memcpy(rmDepTables, tables, sizeof tables);
}

TEST_F(LoadPass, AnAbortedLoadStopsBeforeTheNextRecordAndLeavesTheMotherships)
{
    need(univShipStatics(LightInterceptor, R1));
    univShipStatics(Mothership, R1)->immobile = 7;
    hrLoadAborted = 1;
    callLogClear();
    univStaticsLoadMarked(true);
    hrLoadAborted = 0;
    EXPECT_EQ(1u, callLogCountOf("hrProgressReport")) << "the progress before the first record only";
    EXPECT_EQ(nullptr, univShipStaticsIfLoaded(LightInterceptor, R1));
    EXPECT_EQ(7, univShipStatics(Mothership, R1)->immobile);
}
