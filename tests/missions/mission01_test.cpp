// Mission 1 on its level: the mission init starts the nine machines, the
// script tick runs the mission watch and the machines, and a scripted player
// walks through the introduction, the three trials and the way to
// hyperspace.  The fleet-intelligence states, the objectives and the speech
// lines come in the mission's order; a game saved inside a briefing and
// loaded again plays on as the straight run.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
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
#include "core/mem.h"
#include "missions/missions.h"
#include "orders/cmd.h"
#include "orders/formation.h"
#include "orders/sel.h"
#include "script/po.h"
#include "script/qiv.h"
#include "script/qivgame.h"
#include "script/qivpresent.h"
#include "script/qivquery.h"
#include "script/qivvars.h"
#include "script/sp.h"
#include "universe/univ.h"
#include "universe/univdeath.h"
#include "universe/univnew.h"
#include "universe/univtick.h"

namespace {

const char* const DIRECTORY = "SinglePlayer\\Mission01\\";
const char* const FILE_NAME = "Mission01.mission";
constexpr int TICKS_PER_SECOND = 16;

// The player as the test plays it: builds a research ship and harvests when
// asked, destroys each trial's drones once they wait at their point the way
// the trial asks, and delivers a captured drone for the salvage trial.
void playerStep()
{
    if (missionObjectiveExists("ResearchShip") && qivVarRead("G_TestResearchShipBuilt") == 0) {
        qivVarDefineWith("G_TestResearchShipBuilt", 1);
        const Vector3 at = {1500.0f, 600.0f, 0.0f};
        univNewShipLinked(ResearchShip, R1, &at, 0, 0);
    }
    if (missionObjectiveExists("Harvest")) {
        spCollectedResources = 500;
    }
    if (missionObjectiveExists("ScoutTrialFormations") && missionTeamIn("TDFormationTrial", "WatchForAttackers")) {
        qivVarDefineWith("G_PlayerHasUsedFormation", 1);
        missionTeamDestroy("TDFormationTrial");
    }
    if (missionObjectiveExists("ScoutTrialTactics") && missionTeamIn("TDTacticsTrial", "WatchForAttackers")) {
        qivVarDefineWith("G_PlayerHasUsedTactics", 1);
        missionTeamDestroy("TDTacticsTrial");
    }
    if (missionObjectiveExists("SalvageTrial") && qivVarRead("G_SalvageTS") == 0) {
        qivVarDefineWith("G_SalvageTS", 1);
    }
}

const MissionPlay PLAY = {"FleetIntel",
                          {"ResearchShip", "Harvest", "StartResearch", "ScoutTrialFormations", "ScoutTrialTactics",
                           "SalvageTrial", "Hyperspace"},
                          mission01WatchTable,
                          playerStep};

constexpr int PLAY_TICKS = 700 * TICKS_PER_SECOND;

// The level's objects placed and the mission begun, as the campaign does.
void beginGame(bool startMission)
{
    missionTestBegin(1, DIRECTORY, FILE_NAME, startMission);
}

// The game begun and, with the mission, its opening cinematic over.
void beginAfterTheCinematic(bool startMission)
{
    beginGame(startMission);
    if (startMission) {
        qivVarDefineWith("G_Nis1Complete", 1);
    }
}

TEST(Mission01, TheInitStartsEveryMachineInItsFirstState)
{
    beginGame(true);
    const struct {
        const char* team;
        const char* state;
    } rows[] = {
        {"FleetIntel", "FIIdle"},
        {"TDFormationTrial", ""},
        {"TDFormationRepopulation", "WatchForFailure"},
        {"TDTacticsTrial", "WaitForObjective"},
        {"TDTacticsRepopulation", "WatchForFailure"},
        {"TDSalvageTrial", "WaitForObjective"},
        {"TDInterceptorTrial", "WaitForObjective"},
        {"TDIntRepopulation", "WatchForFailure"},
        {"R2Mothership", "Null"},
    };
    for (const auto& row : rows) {
        const AITeam* team = qivTeamByName(row.team);
        ASSERT_NE(nullptr, team) << row.team;
        EXPECT_EQ(SCRIPT_TEAM, team->teamType) << row.team;
        EXPECT_STREQ(row.team, team->fsmName);
        EXPECT_STREQ(row.state, team->stateName) << row.team;
    }
    EXPECT_STREQ("mission01", qivLevelName);
    EXPECT_EQ(1, qivTechOwned("MassDrive1Kt"));
    EXPECT_EQ(1, qivTechResearchAllowed("Chassis1"));
    EXPECT_EQ(0, qivTechResearchAllowed("MassDrive10Kt"));
    missionTestEnd();
}

TEST(Mission01, ThePlayerPassesTheTrialsAndTheHyperspaceObjectiveEndsTheMission)
{
    beginAfterTheCinematic(true);
    const MissionPlaythrough run = missionPlayThrough(PLAY, PLAY_TICKS);
    for (const std::string& state : run.states) {
        std::printf("%s\n", state.c_str());
    }
    ASSERT_GE(run.endTick, 0) << "the mission reaches its hyperspace objective";
    const std::vector<std::string> expectedStates = {
        "FIIdle", "FIIntro", "FIIntro2", "FIIntro3", "FCHyperspaceJuice", "FIIdle",
        // The formation timer ran out during the introduction: answered now.
        "FIFormationOpenSensors", "FIFormationTrial", "FIFormationTrial2", "FIFormationTrialPING",
        "FIFormationTrialWAITEND", "FIIdle",
        // 5 s after the research ship: the research prompt.
        "FIStartResearching", "FIIdle", "FITacticsOpenSensors", "FITacticsTrial", "FITacticsTrial2",
        "FITacticsTrialPING", "FITacticsTrialWAITEND", "FITacticsTrialEND", "FIIdle", "FISalvageOpenSensors",
        "FISalvageTrial", "FISalvageTrial2", "FISalvageTrialPING", "FISalvageTrialWAITEND", "FIIdle", "FIHyperspace",
        "FCHyperspaceModuleReady", "FITriggerHyperspace", "FIIdle"};
    EXPECT_EQ(expectedStates, run.states);
    const std::vector<std::string> expectedObjectives = {"ResearchShip",  "Harvest",           "ScoutTrialFormations",
                                                         "StartResearch", "ScoutTrialTactics", "SalvageTrial",
                                                         "Hyperspace"};
    EXPECT_EQ(expectedObjectives, run.objectives);
    for (const char* done : {"ResearchShip", "Harvest", "ScoutTrialFormations", "ScoutTrialTactics", "SalvageTrial"}) {
        EXPECT_EQ(1, qivObjectiveState(done)) << done;
    }
    EXPECT_EQ(1, spHyperspaceObjective) << "the hyperspace jump is enabled";
    const std::vector<uint32_t> expectedSpeech = {0x10001178u, 0x10001179u, 0x1000117Au, 0x10000987u, 0x1000117Bu,
                                                  0x1000117Cu, 0x100012DEu, 0x1000117Eu, 0x1000117Fu, 0x10001181u,
                                                  0x10001182u, 0x100012F3u, 0x10000989u, 0x1000118Au};
    EXPECT_EQ(expectedSpeech, missionSpeechEvents());
    EXPECT_EQ(std::vector<std::string>(), run.unsavable) << "every watch can be saved";
    // The location card is the mission's only subtitle.
    SubtitleEntry card = {};
    ASSERT_EQ(1, subtitleQueuedCount());
    ASSERT_TRUE(subtitleQueuedGet(0, &card));
    EXPECT_EQ(QIV_CARD_ACTOR, card.actor);
    EXPECT_NE(nullptr, std::strstr(card.text, "The Ostravine System"));
    EXPECT_FLOAT_EQ(5.0f, card.duration);
    EXPECT_EQ(0, univPausedByScript) << "every briefing resumed the universe";
    EXPECT_EQ(nullptr, qivFocusTeam);
    missionTestEnd();
}

TEST(Mission01, SavedInsideABriefingItPlaysOnAsTheStraightRun)
{
    const std::string name = "SavedGames\\mission01-" + std::to_string(getpid());
    // The briefing holds as it did: the universe is still.
    missionPlaySavedAndLoaded(PLAY, name.c_str(), "FISalvageTrialPING", 2 * TICKS_PER_SECOND, PLAY_TICKS,
                              beginAfterTheCinematic, missionTestEnd, [] { EXPECT_EQ(1, univPausedByScript); });
}

// Mission 1 begun, its opening cinematic still playing, for the cases below.
class Mission01Game : public ::testing::Test {
protected:
    void SetUp() override { beginGame(true); }
    void TearDown() override { missionTestEnd(); }
    // Ticks until the condition holds; false when it did not within the time.
    template <typename Condition>
    static bool tickUntil(Condition condition, int seconds)
    {
        return missionTickUntil(condition, seconds);
    }
    static bool intelIn(const char* state) { return missionTeamIn("FleetIntel", state); }
    static bool teamIn(const char* team, const char* state) { return missionTeamIn(team, state); }
    static int32_t teamShips(const char* team) { return qivSelectionCount(qivTeamShipsByName(team)); }
};

// The harvest block spends its flag at 500 units even before the objective
// exists; the objective made afterwards stays open.
TEST_F(Mission01Game, HarvestingFiveHundredUnitsSpendsTheHarvestBlock)
{
    qivVarDefineWith("G_Nis1Complete", 1);
    for (const int32_t units : {499, 500}) {
        spCollectedResources = units;
        for (int tick = 0; tick < TICKS_PER_SECOND; ++tick) {
            univTickUpdate(UNIV_TICK_SECONDS);
        }
        EXPECT_EQ(units == 500 ? 1 : 0, missionStored("_VIFONCE022")) << units;
    }
    ASSERT_TRUE(tickUntil([] { return missionObjectiveExists("Harvest"); }, 60));
    univTickUpdate(UNIV_TICK_SECONDS);
    EXPECT_EQ(0, qivObjectiveState("Harvest"));
}

// A skip ends the formation briefing with everything closed and its
// objective on the way; a skip in the ping state makes the ping the
// pointer step had not made yet.
TEST_F(Mission01Game, SkippingTheFormationBriefingClosesItAndKeepsItsObjective)
{
    const struct {
        const char* skippedIn;
        int32_t pinged;
    } rows[] = {{"FIFormationTrial2", 0}, {"FIFormationTrialPING", 1}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.skippedIn);
        TearDown();
        SetUp();
        // The drones lost a ship before the briefing: it plays at once.
        qivVarDefineWith("G_PlayFIFormationImmediately", 1);
        ASSERT_TRUE(tickUntil([&] { return intelIn(row.skippedIn); }, 30));
        EXPECT_EQ(qivTeamByName("FleetIntel"), qivFocusTeam);
        EXPECT_EQ(1, univPausedByScript);
        subtitleRegion1Idle = 2; // the player's skip button
        ASSERT_TRUE(tickUntil([] { return intelIn("FIIdle"); }, 5));
        EXPECT_EQ(nullptr, qivFocusTeam);
        EXPECT_EQ(0, univPausedByScript);
        EXPECT_EQ(1, qivVarRead("G_BeginScoutTrialFormations"));
        EXPECT_EQ(row.pinged, missionStored("FleetIntel.NeverCreateFormationPingAgain"));
        EXPECT_EQ(row.pinged, qivPingRemove("FormationTrialPING"));
        ASSERT_TRUE(tickUntil([] { return missionObjectiveExists("ScoutTrialFormations"); }, 2));
    }
}

// Only the six real formations count: custom formation and none do not.
TEST_F(Mission01Game, AttackersInCustomOrNoFormationDoNotCount)
{
    // Two of the player's fighters, as the campaign brings them.
    SelectionList* fighters = selListAlloc(4);
    fighters->numShips = 0;
    for (float y : {0.0f, 300.0f}) {
        const Vector3 at = {2000.0f, y, 0.0f};
        fighters->ship[fighters->numShips++] = univNewShipLinked(LightInterceptor, R1, &at, 0, 0);
    }
    ASSERT_EQ(2, fighters->numShips);
    const struct {
        int32_t formation;
        int32_t counts;
    } rows[] = {{NO_FORMATION, 0}, {CUSTOM_FORMATION, 0}, {WALL_FORMATION, 1}};
    for (const auto& row : rows) {
        if (row.formation != NO_FORMATION) {
            formationShips(&universe.orders, fighters, row.formation);
        }
        // The drones' machine refills the attackers each step, after the
        // mission watch has read them.
        for (int tick = 0; tick < TICKS_PER_SECOND; ++tick) {
            SelectionBuffer* attackers = qivSelectionByName("FormTrialTDUnderAttack");
            qivSelectionEmptyList(attackers);
            for (int32_t i = 0; i < fighters->numShips; ++i) {
                selBufferAppend(attackers, fighters->ship[i]);
            }
            univTickUpdate(UNIV_TICK_SECONDS);
        }
        EXPECT_EQ(row.counts, qivVarRead("G_PlayerHasUsedFormation")) << row.formation;
    }
    memRelease(fighters);
}

// Clicking a trial's objective replays its briefing from the ping line on;
// the replay ends as a first run does and removes the click.
TEST_F(Mission01Game, ClickingATrialObjectiveReplaysItsBriefing)
{
    const struct {
        const char* objective;
        const char* replay;
        const char* ping;
        const char* click;
        bool focus;
    } rows[] = {
        {"ScoutTrialFormations", "FIFormationTrialLBXIn2", "FIFormationTrialPING", "G_CLICK_ScoutTrialFormations",
         true},
        {"ScoutTrialTactics", "FITacticsTrialLBXIn2", "FITacticsTrialPING", "G_CLICK_ScoutTrialTactics", false},
        {"SalvageTrial", "FISalvageTrialLBXIn2", "FISalvageTrialPING", "G_CLICK_SalvageTrial", true},
        {"InterceptorTrial", "FIInterceptorTrialLBXIn2", "FIInterceptorTrialPING", "G_CLICK_InterceptorTrial", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.objective);
        poClickMessage(row.objective);
        ASSERT_TRUE(tickUntil([&] { return intelIn(row.replay); }, 2));
        EXPECT_EQ(row.focus, qivFocusTeam != nullptr);
        EXPECT_EQ(std::vector<std::string>(), missionUnsavableTeams(mission01WatchTable));
        ASSERT_TRUE(tickUntil([&] { return intelIn(row.ping); }, 4));
        EXPECT_EQ(1, univPausedByScript);
        EXPECT_EQ(std::vector<std::string>(), missionUnsavableTeams(mission01WatchTable));
        ASSERT_TRUE(tickUntil([] { return intelIn("FIIdle"); }, 40));
        EXPECT_EQ(0, qivVarRead(row.click));
        EXPECT_EQ(nullptr, qivFocusTeam);
        EXPECT_EQ(0, univPausedByScript);
    }
}

// Two of the dispatcher's timers run out together: it takes one branch, and
// the other timer waits until "FIIdle" is current again.
TEST_F(Mission01Game, TheDispatcherAnswersOneTimerAtATime)
{
    qivTimerAddAndRun("G_FleetIntelTimer", 0);
    qivTimerAddAndRun("G_ResearchPopup", 0);
    ASSERT_TRUE(tickUntil([] { return intelIn("FIIntro"); }, 2));
    EXPECT_EQ(1, qivTimerDone("G_ResearchPopup")) << "kept for a later step";
    ASSERT_TRUE(tickUntil([] { return intelIn("FIStartResearching"); }, 90));
    const std::vector<uint32_t> expected = {0x10001178u, 0x10001179u, 0x1000117Au, 0x10000987u, 0x100012DEu};
    EXPECT_EQ(expected, missionSpeechEvents());
}

// Once the objectives are met the research prompt no longer comes: its
// timer is not even tested.
TEST_F(Mission01Game, AfterTheObjectivesAreMetTheResearchPromptNoLongerComes)
{
    qivVarDefineWith("G_ReadyToHYPERSPACE", 1);
    qivTimerAddAndRun("G_ResearchPopup", 0);
    ASSERT_TRUE(tickUntil([] { return intelIn("FIHyperspace"); }, 2));
    ASSERT_TRUE(tickUntil([] { return intelIn("FIIdle"); }, 60));
    tickUntil([] { return false; }, 5);
    EXPECT_TRUE(intelIn("FIIdle"));
    EXPECT_EQ(1, qivTimerDone("G_ResearchPopup"));
    const std::vector<uint32_t> expected = {0x100012F3u, 0x10000989u, 0x1000118Au};
    EXPECT_EQ(expected, missionSpeechEvents());
    EXPECT_TRUE(missionObjectiveExists("Hyperspace")) << "the jump is enabled 1 s after the last line";
}

// A capture delivered before the salvage briefing began does not count; one
// delivered after it does.
TEST_F(Mission01Game, OnlyACaptureAfterTheSalvageBriefingBeganCounts)
{
    qivVarDefineWith("G_SalvageTS", 1);
    univTickUpdate(UNIV_TICK_SECONDS);
    qivVarDefineWith("G_SalvageTrialHasBegun", 1);
    ASSERT_TRUE(tickUntil([] { return missionStored("_VIFONCE036") == 1; }, 2));
    univTickUpdate(UNIV_TICK_SECONDS);
    EXPECT_EQ(0, qivVarRead("G_SalvageTS"));
    EXPECT_EQ(0, qivVarRead("G_PlayerHasSalvaged"));
    qivVarDefineWith("G_SalvageTS", 1);
    EXPECT_TRUE(tickUntil([] { return qivVarRead("G_PlayerHasSalvaged") == 1; }, 2));
}

// Drones as the computer player's production hands them to a team.
void dronesDeliver(const char* team, int32_t count)
{
    for (int32_t i = 0; i < count; ++i) {
        const Vector3 at = {-30000.0f, 600.0f * float(i), 0.0f};
        qivTeamAddShipByName(univNewShipLinked(TargetDrone, R2, &at, 1, 0), team);
    }
}

// Formation drones destroyed without a formation after their briefing: the
// repopulation team hands over only a full set, and only once the trial team
// has none left; the trial team jumps out and back in.
TEST_F(Mission01Game, DestroyedFormationDronesAreReplacedByAFullSet)
{
    EXPECT_NE(nullptr, qivTeamByName("RTDFormationRepopulation")) << "replacements asked for at the start";
    qivVarDefineWith("G_FIFormationTrialHasPlayed", 1);
    qivVarDefineWith("G_FormationDronesHyperspaceIn", 1);
    ASSERT_TRUE(tickUntil([] { return teamIn("TDFormationTrial", "WatchForAttackers"); }, 60));
    dronesDeliver("TDFormationRepopulation", 9);
    tickUntil([] { return false; }, 1);
    EXPECT_TRUE(teamIn("TDFormationRepopulation", "WatchForFailure")) << "no hand-over while the trial team has ships";
    EXPECT_EQ(9, teamShips("TDFormationTrial"));
    missionTeamDestroy("TDFormationTrial");
    SelectionBuffer* own = qivTeamShipsByName("TDFormationRepopulation");
    univDestroyShipNow(own->list->ship[0]);
    ASSERT_TRUE(tickUntil([] { return teamIn("TDFormationRepopulation", "GiveDronesToTeam"); }, 2));
    EXPECT_EQ(1, qivVarRead("G_FormationTrialRepopulation"));
    tickUntil([] { return false; }, 2);
    EXPECT_EQ(0, teamShips("TDFormationTrial")) << "eight drones are not a set";
    dronesDeliver("TDFormationRepopulation", 1);
    ASSERT_TRUE(tickUntil([] { return teamShips("TDFormationTrial") == 9; }, 2));
    EXPECT_EQ(0, teamShips("TDFormationRepopulation"));
    EXPECT_EQ(0, qivVarRead("G_PlayFIFormationImmediately")) << "the briefing had played";
    EXPECT_TRUE(tickUntil([] { return teamIn("TDFormationTrial", "WatchForAttackers"); }, 60)) << "back in";
    EXPECT_TRUE(teamIn("TDFormationRepopulation", "WatchForFailure")) << "and asking for the next set";
}

// A salvage drone destroyed rather than captured is replaced by one drone,
// which the salvage team asks for itself.
TEST_F(Mission01Game, ADestroyedSalvageDroneIsReplacedByOne)
{
    qivVarDefineWith("G_BeginSalvageTrial", 1);
    ASSERT_TRUE(tickUntil([] { return teamIn("TDSalvageTrial", "WatchForAttackers"); }, 60));
    missionTeamDestroy("TDSalvageTrial");
    ASSERT_TRUE(tickUntil([] { return teamIn("TDSalvageTrial", "WaitingForShips"); }, 2));
    EXPECT_EQ(1, qivVarRead("G_SalvageTrialRepopulation"));
    EXPECT_NE(nullptr, qivTeamByName("RTDSalvageTrial"));
    dronesDeliver("TDSalvageTrial", 1);
    ASSERT_TRUE(tickUntil([] { return teamIn("TDSalvageTrial", "WatchForAttackers"); }, 60));
    EXPECT_EQ(1, teamShips("TDSalvageTrial"));
}

} // namespace
