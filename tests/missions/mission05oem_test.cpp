// The alternative mission 5 on its level, started by its name: the init
// starts the 124 team machines and saves; the opening calls the raiders in
// with the universe paused; ion or plasma weapons are offered by what the
// player may research; the heavy chassis is opened again on every tick;
// the carriers never share a path; the hunter comes at 301 harvested units;
// a carrier at its goal loses the mission, both carriers destroyed open the
// way to hyperspace; the defence range warns once; and a protection group
// asks for its losses only while its carrier lives.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "../support/mission_game.h"
#include "../support/mission_play.h"
#include "ai/aiplayer.h"
#include "ai/aiteam.h"
#include "ai/aivar.h"
#include "audio/speech.h"
#include "audio/subtitle.h"
#include "core/calllog.h"
#include "ingame/tm.h"
#include "missions/missions.h"
#include "script/po.h"
#include "script/qiv.h"
#include "script/qivgame.h"
#include "script/qivpresent.h"
#include "script/qivquery.h"
#include "script/qivvars.h"
#include "script/sp.h"
#include "universe/levelfile.h"
#include "universe/univ.h"
#include "universe/univdeath.h"
#include "universe/univnew.h"

namespace {

const char* const DIRECTORY = "SinglePlayer\\Mission05_OEM\\";
const char* const FILE_NAME = "Mission05_OEM.mission";

class Mission05OemGame : public ::testing::Test {
protected:
    void SetUp() override { begin(); }
    void TearDown() override { end(); }
    static void begin()
    {
        missionGameBegin(5, DIRECTORY, FILE_NAME);
        // A new game's research permissions.
        tmReset();
        spGameInputLocked = 1;
        spCollectedResources = 0;
        speechRequestsClear();
        missionAutosaveRecord();
        missionGameComputerPlayer();
        levelReadObjectsPass(DIRECTORY, FILE_NAME);
        // The fleet the campaign brings: the mothership and a collector.
        const Vector3 home = {0.0f, 0.0f, 0.0f};
        universe.players[0].mothership = univNewShipLinked(Mothership, R1, &home, 0, 0);
        const Vector3 field = {1500.0f, 0.0f, 0.0f};
        univNewShipLinked(ResourceCollector, R1, &field, 0, 0);
        const MissionScript* script = missionScriptNamed("Mission05_OEM");
        ASSERT_NE(nullptr, script);
        qivBeginMission(script->levelName, script->init, script->watch);
    }
    static void end() { missionTestEnd(); }
    static void restart()
    {
        end();
        begin();
    }
    static void scriptTick() { missionTickSeconds(1); }
    static bool teamIn(const char* team, const char* state) { return std::string(missionTeamState(team)) == state; }
    static bool flowIn(const char* state) { return teamIn("DummyTeam", state); }
    // The opening played through to the hub.
    static bool openingPlayed()
    {
        for (int line = 0; line < 3; ++line) {
            if (!missionTickUntil([] { return flowIn("FIPlanetoidPointer") || flowIn("FISkelvarFleetPointer") ||
                                      flowIn("FIDestroyBadGuys"); },
                           10)) {
                return false;
            }
            subtitleRegion1Idle = 1;
            scriptTick();
        }
        return missionTickUntil([] { return flowIn("Done"); }, 3);
    }
};

TEST_F(Mission05OemGame, StartedByItsNameTheInitStartsEveryTeamAndSaves)
{
    int32_t started = 0;
    for (int32_t i = 0; i < aiCurrentPlayer->numTeams; ++i) {
        started += aiCurrentPlayer->teams[i]->fsmName[0] != '\0' ? 1 : 0;
    }
    EXPECT_EQ(124, started);
    const struct {
        const char* team;
        const char* machine;
        const char* state;
    } rows[] = {
        {"DummyTeam", "MissionFlow", ""},
        {"SkelvarCarrier2", "SkelvarCarrier2", "Wait"},
        {"SkelvarFrigs1", "SkelvarFrigs1", "Wait"},
        {"ProtCorvettesC2", "ProtCorvettesC2", "Wait"},
        {"AttackMslCorvettes1", "AttackMslCorvettes1", "Wait"},
        {"ResourceHaters", "ResourceHaters", "Wait"},
        {"PDefenseS41", "PDefenseS", "Wait"},
        {"PDefenseL58", "PDefenseL", "Wait"},
    };
    for (const auto& row : rows) {
        const AITeam* team = qivTeamByName(row.team);
        ASSERT_NE(nullptr, team) << row.team;
        EXPECT_STREQ(row.machine, team->fsmName);
        EXPECT_STREQ(row.state, team->stateName) << row.team;
    }
    EXPECT_EQ(nullptr, qivTeamByName("PDefenseS19"));
    EXPECT_EQ("SavedGames\\SinglePlayer\\05 - The Raiders' Base", missionAutosaveName());
}

// The opening pauses the universe from the sensors' opening to its end,
// calls the raiders in, and leaves "MissionFlow" in its hub.
TEST_F(Mission05OemGame, TheOpeningCallsTheRaidersInWithTheUniversePaused)
{
    ASSERT_TRUE(missionTickUntil([] { return flowIn("FIPlanetoid"); }, 6));
    EXPECT_EQ(1, univPausedByScript);
    ASSERT_TRUE(openingPlayed());
    EXPECT_EQ(0, univPausedByScript);
    EXPECT_EQ((std::vector<uint32_t>{0x10001329u, 0x1000132Au, 0x1000132Bu}), missionSpeechEvents());
    EXPECT_NE(nullptr, poObjectiveLookup("DestroyEnemyCarriers"));
    for (const char* team : {"SkelvarCarrier1", "SkelvarCarrier2"}) {
        EXPECT_TRUE(teamIn(team, "HeadForTheHills")) << team;
    }
    EXPECT_TRUE(teamIn("SkelvarFrigs2", "Guard"));
}

// Twenty seconds in, plasma weapons are offered when ion weapons may be
// researched or are owned, ion weapons when only plasma weapons are, and
// nothing otherwise.
TEST_F(Mission05OemGame, IonOrPlasmaWeaponsAreOfferedByWhatThePlayerMayResearch)
{
    const struct {
        const char* open;
        const char* offered; // null: none
        const char* flag;
    } rows[] = {
        {"IonWeapons", "PlasmaWeapons", "G_WeGetPlaz"},
        {"PlasmaWeapons", "IonWeapons", "G_WeGetIonz"},
        {nullptr, nullptr, nullptr},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.open != nullptr ? row.open : "neither");
        restart();
        if (row.open != nullptr) {
            qivTechAllowResearch(row.open);
        }
        missionTickSeconds(22);
        if (row.offered != nullptr) {
            EXPECT_EQ(1, qivTechResearchAllowed(row.offered));
            EXPECT_EQ(1, qivVarRead(row.flag));
        } else {
            EXPECT_EQ(0, qivTechResearchAllowed("IonWeapons"));
            EXPECT_EQ(0, qivTechResearchAllowed("PlasmaWeapons"));
        }
    }
}

// The heavy chassis's mark is written but never made: it stays unset.
TEST_F(Mission05OemGame, TheHeavyChassisIsOpenedWithoutItsMarkBeingKept)
{
    qivTechGrant("MassDrive100Kt");
    scriptTick();
    EXPECT_EQ(1, qivTechResearchAllowed("Chassis3"));
    EXPECT_EQ(nullptr, aivarLookup("SetCapitalChassis"));
    qivTechGrant("MassDrive1Kt");
    scriptTick();
    EXPECT_EQ(1, qivTechResearchAllowed("Chassis1"));
    EXPECT_EQ(1, missionStored("SetTechOnce1"));
}

// The second carrier draws again while its path is the first one's.
TEST_F(Mission05OemGame, TheCarriersNeverShareAPath)
{
    ASSERT_TRUE(openingPlayed());
    ASSERT_TRUE(missionTickUntil(
        [] { return teamIn("SkelvarCarrier1", "MovinRightAlong") && teamIn("SkelvarCarrier2", "MovinRightAlong"); },
        200));
    EXPECT_EQ(missionStored("SkelvarCarrier1.WhichPath"), qivVarRead("G_MyPath"));
    EXPECT_NE(qivVarRead("G_MyPath"), missionStored("SkelvarCarrier2.WhichPath"));
    EXPECT_TRUE(teamIn("DummyTeam", "StartNIS") || teamIn("DummyTeam", "WaitForFightersLaunched") ||
                teamIn("DummyTeam", "Done"))
        << "the first carrier's scene runs";
    EXPECT_EQ(1, missionStored("DummyTeam._VIFONCE005"));
}

// The hunter group comes at 301 harvested units, not at 300.
TEST_F(Mission05OemGame, TheHunterComesAtThreeHundredAndOneUnits)
{
    for (const int32_t units : {300, 301}) {
        spCollectedResources = units;
        scriptTick();
        EXPECT_EQ(units == 301, teamIn("ResourceHaters", "Attack")) << units;
    }
}

// A carrier at its goal ends the mission once the line is over; both
// carriers destroyed give the hyperspace objective and the closing line.
TEST_F(Mission05OemGame, ACarrierAtItsGoalLosesAndBothDestroyedWin)
{
    ASSERT_TRUE(openingPlayed());
    aitPostMessage(nullptr, qivTeamByName("DummyTeam"), "WeMadeItHere");
    scriptTick();
    EXPECT_TRUE(flowIn("YouLoose"));
    callLogClear();
    subtitleRegion1Idle = 1;
    scriptTick();
    EXPECT_EQ(size_t(1), callLogCountOf("spMissionFailed"));

    restart();
    ASSERT_TRUE(openingPlayed());
    missionTeamDestroy("SkelvarCarrier1");
    missionTeamDestroy("SkelvarCarrier2");
    ASSERT_TRUE(missionTickUntil([] { return flowIn("ItsOverBetweenUs"); }, 3));
    EXPECT_EQ(1, qivObjectiveState("DestroyEnemyCarriers"));
    EXPECT_NE(nullptr, poObjectiveLookup("Hyperspace"));
    ASSERT_TRUE(missionTickUntil([] { return flowIn("IllMissYou"); }, 8));
    EXPECT_EQ(0x1000132Fu, missionSpeechEvents().back());
}

// The defence-range warning plays once, the first time a player ship is in
// range while the hub is current; the guns turn on the intruder.
TEST_F(Mission05OemGame, TheDefenceRangeWarnsOnceAndTheGunsFire)
{
    ASSERT_TRUE(openingPlayed());
    const Vector3 inRange = {38000.0f, 0.0f, 0.0f};
    univNewShipLinked(LightInterceptor, R1, &inRange, 0, 0);
    ASSERT_TRUE(missionTickUntil([] { return flowIn("YoullGetYours"); }, 2));
    EXPECT_TRUE(teamIn("PDefenseS1", "Attack"));
    EXPECT_TRUE(teamIn("PDefenseL1", "Attack"));
    ASSERT_TRUE(missionTickUntil([] { return flowIn("DontGoThere"); }, 6));
    EXPECT_EQ(1, univPausedByScript);
    ASSERT_TRUE(missionTickUntil([] { return flowIn("Done"); }, 8));
    EXPECT_EQ(0, univPausedByScript);
    missionTickSeconds(3);
    EXPECT_TRUE(flowIn("Done")) << "once only";
}

// A protection group asks for replacements of its losses while its carrier
// lives, and no more once the carrier is destroyed; the ships it starts
// with are no arrivals, so it asks for nothing before it loses one.
TEST_F(Mission05OemGame, AProtectionGroupAsksForReplacementsOnlyWhileItsCarrierLives)
{
    scriptTick();
    scriptTick();
    EXPECT_EQ(0, missionStored("ProtFightersC1a.requested"));
    EXPECT_EQ(nullptr, qivTeamByName("RProtFightersC1a"));
    SelectionBuffer* group = qivTeamShipsByName("ProtFightersC1a");
    univDestroyShipNow(group->list->ship[0]);
    scriptTick();
    EXPECT_EQ(1, missionStored("ProtFightersC1a.requested"));
    EXPECT_NE(nullptr, qivTeamByName("RProtFightersC1a")) << "a supply team asks for the ship";
    // The group is docked in its carrier: it is lost with it, and nothing
    // more is asked for.
    missionTeamDestroy("SkelvarCarrier1");
    if (qivSelectionCount(group) > 0) {
        univDestroyShipNow(group->list->ship[0]);
    }
    scriptTick();
    EXPECT_EQ(1, missionStored("ProtFightersC1a.requested"));
}

} // namespace
