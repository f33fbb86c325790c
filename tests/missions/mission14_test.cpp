// Mission 14 on its level, its flow: the init starts every team's machine in
// its first state and saves; fleet intelligence opens with the mining-base
// briefing, which a skip cuts short and an objective click replays; the
// cinematic of the base holds back the sensors-array event; the objectives
// follow the base and the three gates; and a game saved inside a briefing
// plays on as the straight run.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "../support/mission_game.h"
#include "../support/mission_play.h"
#include "../support/universe_digest.h"
#include "audio/subtitle.h"
#include "core/file.h"
#include "mission14_game.h"
#include "missions/mission14.h"
#include "missions/missions.h"
#include "script/po.h"
#include "script/qiv.h"
#include "script/qivpresent.h"
#include "script/qivquery.h"
#include "script/qivgame.h"
#include "script/qivvars.h"
#include "script/sp.h"
#include "universe/savegame.h"
#include "universe/univdeath.h"
#include "universe/univ.h"
#include "universe/univtick.h"

namespace {

constexpr uint32_t SPEECH_ARRIVAL = 0x10000AB1u;
constexpr uint32_t SPEECH_MINING_BASE = 0x100012B2u;
constexpr uint32_t SPEECH_SENSORS_ARRAY = 0x100012B4u;
constexpr uint32_t SPEECH_GATES = 0x100012B5u;
constexpr uint32_t SPEECH_HYPERDRIVE = 0x100012B6u;

class Mission14Flow : public Mission14Game {
protected:
    // The opening line ends and the briefing of the base runs to its line.
    static void toBaseBriefingLine()
    {
        ASSERT_TRUE(missionTickUntil([] { return intelIn("FCIntro"); }, 8));
        subtitleRegion1Idle = 1;
        ASSERT_TRUE(missionTickUntil([] { return intelIn("FIDestroyGennyPING"); }, 10));
    }
    static void skipToIdle()
    {
        subtitleRegion1Idle = 2;
        scriptTick();
        ASSERT_TRUE(intelIn("FIIdle"));
    }
};

TEST_F(Mission14Flow, TheInitStartsEveryMachineInItsFirstStateAndSaves)
{
    const MissionTeamExpected rows[] = {
        {"FleetIntel", "FleetIntel", "FIIdle"},
        {"MiningBase", "MiningBase", "Rotate"},
        {"CPUCarrier", "AIShips", "GiveToAI"},
        {"CPUCollector", "AIShips", "GiveToAI"},
        {"IonSphere", "IonSphere", "WatchForEnemies"},
        {"RoamingMG", "RoamingMG", "Patrol"},
        {"ProxScout", "ProxDeath", "Dock"},
        {"ProxInt", "ProxDeath", "Dock"},
        {"InnerCruiser", "InnerDefenseTeam", "Patrol"},
        {"InnerDestroyer2", "InnerDefenseTeam", "Patrol"},
        {"CloakBDestroyer2", "InnerCloakingTeam", "Guard"},
        {"G2HC", "HyperspaceGateTeam", "HyperspaceOut"},
        {"G1SF", "HyperspaceGateTeam", "HyperspaceOut"},
        {"G3MDes", "HyperspaceGateTeam", "HyperspaceOut"},
        {"DummyController", "DummyController", "Null"},
        {"HiddenDummy", "HiddenDummy", ""},
    };
    missionExpectTeams(rows);
    EXPECT_EQ("SavedGames\\SinglePlayer\\14 - The Torvald Quarry", missionAutosaveName());
    EXPECT_EQ(1, levelRead("G_SHIPSCPUCarrier"));
    EXPECT_EQ(1, missionCount("CPUCarrier"));
    EXPECT_TRUE(missionTeamHidden("HiddenDummy"));
    EXPECT_TRUE(missionTeamHidden("G2Des"));
    EXPECT_EQ(std::vector<std::string>(), missionUnsavableTeams(mission14WatchTable));
    // The gates stand whole: no wave comes before the player is near.
    EXPECT_GE(levelRead("G_GATE1"), 39000);
    runSeconds(3);
    EXPECT_TRUE(teamIn("G2HC", "HyperspaceOut"));
    EXPECT_EQ(0, levelRead("G_TOTALWave1Gate2BoxFound"));
}

// The base's briefing: played out, its ping and pointer come when the ping
// timer runs out and it closes three seconds after the line; skipped, it
// still pings (once) but shows no pointer and closes at once.
TEST_F(Mission14Flow, TheBaseBriefingPlaysOrIsSkipped)
{
    for (const bool skip : {false, true}) {
        SCOPED_TRACE(skip ? "skipped" : "played");
        restart();
        toBaseBriefingLine();
        EXPECT_EQ(1, univPausedByScript);
        int32_t pointers = 0;
        if (skip) {
            skipToIdle();
        } else {
            runSeconds(3);
            pointers = mission14VolumePointers();
            subtitleRegion1Idle = 1;
            scriptTick();
            EXPECT_TRUE(intelIn("FIDestroyGennyWAITEND"));
            ASSERT_TRUE(missionTickUntil([] { return intelIn("FIIdle"); }, 4));
        }
        EXPECT_EQ(skip ? 0 : 1, pointers);
        EXPECT_EQ(0, mission14VolumePointers()) << "the end takes every pointer down";
        EXPECT_EQ(0, univPausedByScript);
        EXPECT_EQ((std::vector<uint32_t>{SPEECH_ARRIVAL, SPEECH_MINING_BASE}), missionSpeechEvents());
        scriptTick();
        EXPECT_NE(nullptr, poObjectiveLookup("DestroyGenny")) << "added once the focus has ended";
        EXPECT_EQ(1, qivPingRemove("MiningBasePING"));
    }
}

// A click on the objective replays the briefing: the pointer comes again,
// the ping does not, and the click is taken back at the end.
TEST_F(Mission14Flow, AClickReplaysTheBriefingWithoutANewPing)
{
    toBaseBriefingLine();
    skipToIdle();
    ASSERT_EQ(1, qivPingRemove("MiningBasePING"));
    qivScope = QIV_SCOPE_LEVEL;
    qivVarDefineWith("G_CLICK_DestroyGenny", 1);
    scriptTick();
    EXPECT_TRUE(intelIn("FIDestroyGennyOpenSensors"));
    ASSERT_TRUE(missionTickUntil([] { return intelIn("FIDestroyGennyPING"); }, 8));
    runSeconds(3);
    EXPECT_EQ(1, mission14VolumePointers());
    subtitleRegion1Idle = 1;
    ASSERT_TRUE(missionTickUntil([] { return intelIn("FIIdle"); }, 5));
    EXPECT_EQ(0, qivPingRemove("MiningBasePING")) << "pinged once for good";
    EXPECT_EQ(0, levelRead("G_CLICK_DestroyGenny"));
    EXPECT_EQ(1, missionStored("FleetIntel.NeverCreateGennyPingAgain"));
}

// A briefing keeps its seconds, second by second from the click: five with
// the bars before the sensors open and the universe pauses, one before the
// line, two more before the gates are pointed out, and after the line three
// before the briefing closes and takes the click back.
TEST_F(Mission14Flow, TheGatesBriefingKeepsItsSeconds)
{
    toBaseBriefingLine();
    skipToIdle();
    qivScope = QIV_SCOPE_LEVEL;
    qivVarDefineWith("G_CLICK_DestroyGates", 1);
    const struct {
        const char* state;
        int32_t pointers;
        int32_t paused;
    } seconds[] = {
        {"FIDestroyGatesOpenSensors", 0, 0}, {"FIDestroyGatesOpenSensors", 0, 0},
        {"FIDestroyGatesOpenSensors", 0, 0}, {"FIDestroyGatesOpenSensors", 0, 0},
        {"FIDestroyGatesOpenSensors", 0, 0}, {"FIDestroyGates", 0, 1},
        {"FIDestroyGatesPING", 0, 1},        {"FIDestroyGatesPING", 0, 1},
        {"FIDestroyGatesPING", 3, 1},        {"FIDestroyGatesPING", 3, 1},
        {"FIDestroyGatesWAITEND", 3, 1},     {"FIDestroyGatesWAITEND", 3, 1},
        {"FIDestroyGatesWAITEND", 3, 1},     {"FIIdle", 0, 0},
    };
    int second = 0;
    for (const auto& expected : seconds) {
        ++second;
        if (second == 11) {
            subtitleRegion1Idle = 1; // the line ends
        }
        scriptTick();
        EXPECT_STREQ(expected.state, missionTeamState("FleetIntel")) << "second " << second;
        EXPECT_EQ(expected.pointers, mission14VolumePointers()) << "second " << second;
        EXPECT_EQ(expected.paused, univPausedByScript) << "second " << second;
    }
    EXPECT_EQ(0, levelRead("G_CLICK_DestroyGates"));
}

// The player's ships in the cinematic's volume prepare it once: the base is
// hidden for it and shown again when it has ended (the sample data has no
// cinematic, so it ends at once), its centre stays hidden.
TEST_F(Mission14Flow, TheCinematicIsPreparedOnceAndShowsTheBaseAgain)
{
    toBaseBriefingLine();
    skipToIdle();
    mission14PlayerShip(StandardFrigate, 40000.0f, 0.0f, 0.0f);
    scriptTick();
    EXPECT_EQ(1, levelRead("G_PlayedNis"));
    EXPECT_FALSE(timerDone("WideScreenInBeforeNIS"));
    ASSERT_TRUE(missionTickUntil([] { return levelRead("G_Nis10Complete") == 1; }, 7));
    scriptTick();
    EXPECT_FALSE(missionTeamHidden("MiningBase"));
    EXPECT_TRUE(missionTeamHidden("DummyController"));
    EXPECT_EQ(0, levelRead("G_NISPlayingNow"));
    EXPECT_EQ(0, univPausedByScript);
    runSeconds(6);
    EXPECT_FALSE(timerDone("WideScreenInBeforeNIS")) << "not prepared again";
    EXPECT_FALSE(missionTeamHidden("MiningBase"));
}

// While the cinematic plays the sensors-array event waits, its timer kept;
// it starts on the tick the cinematic is seen to end.
TEST_F(Mission14Flow, ThePlayingCinematicHoldsBackTheSensorsArrayEvent)
{
    toBaseBriefingLine();
    skipToIdle();
    qivScope = QIV_SCOPE_LEVEL;
    qivVarDefineWith("G_NISPlayingNow", 1);
    timerRunsOut("G_PlaySensorArrayTechEvent");
    runSeconds(3);
    EXPECT_TRUE(intelIn("FIIdle"));
    EXPECT_TRUE(timerDone("G_PlaySensorArrayTechEvent")) << "only tested while no cinematic plays";

    qivScope = QIV_SCOPE_LEVEL;
    qivVarDefineWith("Nis10Complete", 1);
    scriptTick();
    EXPECT_TRUE(intelIn("FISensorTech"));
    EXPECT_EQ(SPEECH_SENSORS_ARRAY, missionSpeechEvents().back());
    subtitleRegion1Idle = 1;
    scriptTick();
    EXPECT_TRUE(intelIn("FIIdle"));
    scriptTick();
    EXPECT_EQ(1, qivTechResearchAllowed("SensorsArrayTech"));
}

// The gates' objective is done only on the tick all three gates are gone;
// the base's objective starts the hyperdrive event, whose end opens the
// jump.
TEST_F(Mission14Flow, TheObjectivesFollowTheBaseAndAllThreeGates)
{
    toBaseBriefingLine();
    skipToIdle();
    // A gate damaged below its threshold sends its first wave and the gates
    // briefing follows.
    qivScope = QIV_SCOPE_LEVEL;
    qivVarWrite("GATE2", 1000);
    ASSERT_TRUE(missionTickUntil([] { return intelIn("FIDestroyGatesPING"); }, 10));
    EXPECT_EQ(SPEECH_GATES, missionSpeechEvents().back());
    skipToIdle();
    scriptTick();
    ASSERT_NE(nullptr, poObjectiveLookup("DestroyGates"));
    for (const char* gate : {"GATE1", "GATE2"}) {
        qivScope = QIV_SCOPE_LEVEL;
        qivVarWrite(gate, -1);
    }
    scriptTick();
    EXPECT_EQ(0, qivObjectiveState("DestroyGates")) << "two gates are not enough";
    qivScope = QIV_SCOPE_LEVEL;
    qivVarWrite("GATE3", -1);
    scriptTick();
    EXPECT_EQ(1, qivObjectiveState("DestroyGates"));
    EXPECT_EQ(0, qivPingRemove("GATE3PING"));

    missionTeamDestroy("MiningBase");
    scriptTick();
    EXPECT_EQ(1, qivObjectiveState("DestroyGenny"));
    EXPECT_EQ(nullptr, poObjectiveLookup("Hyperspace"));
    subtitleRegion1Idle = 0;
    ASSERT_TRUE(missionTickUntil([] { return intelIn("FIHyperdriveOnline"); }, 6));
    EXPECT_EQ(SPEECH_HYPERDRIVE, missionSpeechEvents().back());
    subtitleRegion1Idle = 1;
    runSeconds(2);
    EXPECT_NE(nullptr, poObjectiveLookup("Hyperspace"));
    EXPECT_EQ(1, spHyperspaceObjective);
}

// The technologies come one after the other as the player owns the last.
TEST_F(Mission14Flow, TheTechnologiesFollowWhatThePlayerOwns)
{
    scriptTick();
    EXPECT_EQ(0, qivTechResearchAllowed("MassDrive10Kt"));
    qivTechGrant("Chassis1");
    scriptTick();
    EXPECT_EQ(1, qivTechResearchAllowed("MassDrive10Kt"));
    qivTechGrant("MassDrive10Kt");
    scriptTick();
    EXPECT_EQ(1, qivTechResearchAllowed("Chassis2"));
    qivTechGrant("Chassis2");
    scriptTick();
    EXPECT_EQ(1, qivTechResearchAllowed("MediumGuns"));
}

// The player as the playthrough plays it: every line is heard to its end,
// and the base is destroyed once the fleet has been told of it.
void playerStep()
{
    static const char* const speaking[] = {"FCIntro", "FIDestroyGennyPING", "FIDestroyGatesPING", "FISensorTech",
                                           "FIHyperdriveOnline"};
    for (const char* state : speaking) {
        if (missionTeamIn("FleetIntel", state)) {
            subtitleRegion1Idle = 1;
        }
    }
    if (missionObjectiveExists("DestroyGenny") && missionTeamShips("MiningBase") > 0) {
        missionTeamDestroy("MiningBase");
    }
}

void playerFleet()
{
    mission14PlayerShip(Mothership, 0.0f, 0.0f, 0.0f);
}

void beginGame(bool startMission)
{
    missionTestBegin(14, "SinglePlayer\\Mission14\\", "Mission14.mission", startMission, playerFleet);
}

const MissionPlay PLAY = {"FleetIntel", {"DestroyGenny", "DestroyGates", "Hyperspace"}, mission14WatchTable,
                          playerStep};
constexpr int PLAY_TICKS = 120 * MISSION_TICKS_PER_SECOND;

// Played through on the sample data, whose gates are weaker than the
// mission's: every gate sends its first wave at once, so the gates'
// briefing comes before the opening line and the base's; the base
// destroyed, the hyperdrive event opens the jump.
TEST(Mission14Play, ThePlaythroughReachesTheJump)
{
    beginGame(true);
    const MissionPlaythrough run = missionPlayThrough(PLAY, PLAY_TICKS);
    ASSERT_GE(run.endTick, 0) << "the mission reaches its hyperspace objective";
    EXPECT_EQ((std::vector<std::string>{"DestroyGates", "DestroyGenny", "Hyperspace"}), run.objectives);
    EXPECT_EQ((std::vector<uint32_t>{SPEECH_GATES, SPEECH_ARRIVAL, SPEECH_MINING_BASE, SPEECH_HYPERDRIVE}),
              missionSpeechEvents());
    EXPECT_EQ(std::vector<std::string>(), run.unsavable) << "every watch can be saved";
    EXPECT_EQ(0, univPausedByScript);
    missionTestEnd();
}

TEST(Mission14Play, SavedInsideABriefingItPlaysOnAsTheStraightRun)
{
    const std::string name = "SavedGames\\mission14-" + std::to_string(getpid());
    missionPlaySavedAndLoaded(PLAY, name.c_str(), "FIDestroyGennyOpenSensors", MISSION_TICKS_PER_SECOND, PLAY_TICKS,
                              beginGame, missionTestEnd);
}

} // namespace
