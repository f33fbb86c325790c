// Mission 5 on its level: the mission init starts the twenty machines in
// their first states and saves the game, the script tick runs the mission
// watch and the machines, and a scripted player finds the enemy in the belt
// and destroys it.  The acts follow the enemy's losses, the technology event
// follows what the player may research, the send-probe briefing can be
// skipped and replayed, and the team machines answer the player's ships in
// their zones; a game saved inside a briefing plays on as the straight run.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "../support/mission_game.h"
#include "../support/mission_play.h"
#include "ai/aimove.h"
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
#include "script/timer.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"
#include "universe/univdeath.h"
#include "universe/univnew.h"
#include "universe/univtick.h"

namespace {

const char* const DIRECTORY = "SinglePlayer\\Mission05\\";
const char* const FILE_NAME = "Mission05.mission";
constexpr int TICKS_PER_SECOND = 16;

// The level's objects placed and the mission begun, as the campaign does.
void beginGame(bool startMission)
{
    missionTestBegin(5, DIRECTORY, FILE_NAME, startMission);
}

// Ships of a team die as in a fight: queued for the next tick's dying pass,
// which also lets their owner forget a mothership among them.
void destroyTeam(const char* teamName, int32_t count = 1 << 30)
{
    const SelectionBuffer* ships = qivTeamShipsByName(teamName);
    for (int32_t i = 0; i < count && ships != nullptr && ships->list != nullptr && i < ships->list->numShips; ++i) {
        univQueueShipDeath(ships->list->ship[i], 0);
    }
}

Ship* playerShip(int32_t type, Vector3 at)
{
    return univNewShipLinked(type, R1, &at, 0, 0);
}

// The ship counts of the reinforcement requests a team has made: each is a
// team of its own, named "R" and the team's name, that gets the ships.
std::vector<int32_t> requestsOf(const char* teamName, int32_t shipType)
{
    std::vector<int32_t> counts;
    const std::string requester = std::string("R") + teamName;
    for (int32_t i = 0; i < aiCurrentPlayer->numTeams; ++i) {
        const AITeam* team = aiCurrentPlayer->teams[i];
        if (requester != team->teamName) {
            continue;
        }
        for (const ListNode* node = team->moves.head; node != nullptr; node = node->next) {
            const auto* move = static_cast<const AITeamMove*>(node->object);
            if (move->moveType == MOVE_GETSHIPS && move->data.getShips.shipType == shipType) {
                counts.push_back(move->data.getShips.count);
            }
        }
    }
    return counts;
}

const char* const FIGHTING_TEAMS[] = {"Collector",   "Collector2",     "Interceptors1", "Interceptors2",
                                      "Frigates1",   "Frigates2",      "Frigates3",     "Destroyers1",
                                      "Destroyers2", "SupportFrigate", "Carrier"};

// The teams and the first state each machine init entered.
struct TeamState {
    const char* team;
    const char* machine;
    const char* state;
};
const TeamState FIRST_STATES[] = {
    {"FleetIntel", "FleetIntel", "FIIdle"},
    {"Collector", "Collector", "WaitingToCollect"},
    {"Collector2", "Collector", "WaitingToCollect"},
    {"Interceptors1", "Interceptors", "DockInstant"},
    {"Interceptors2", "Interceptors", "DockInstant"},
    {"Frigates1", "Frigates", "WaitingToPatrol"},
    {"Frigates2", "Frigates", "WaitingToPatrol"},
    {"Frigates3", "Frigates", "WaitingToPatrol"},
    {"Destroyers1", "Destroyers", "WaitingToPatrol"},
    {"Destroyers2", "Destroyers", "WaitingToPatrol"},
    {"SupportFrigate", "SupportFrigate", "Wait"},
    {"Probes1", "Probes", "Wait"},
    {"Probes2", "Probes", "Wait"},
    {"Probes3", "Probes", "Wait"},
    {"Defenders1", "Defenders", "DockInstant"},
    {"Defenders2", "Defenders", "DockInstant"},
    {"Defenders3", "Defenders", "DockInstant"},
    {"Carrier", "Carrier", "Wait"},
    {"Kamikaze", "Kamikaze", "Dock"},
    {"Kamikaze2", "Kamikaze2", "Dock"},
};

std::string autosaveName;
std::vector<std::string> statesAtAutosave;

int32_t autosaveRecord(const char* fileName)
{
    autosaveName = fileName;
    statesAtAutosave.clear();
    for (const TeamState& row : FIRST_STATES) {
        statesAtAutosave.push_back(missionTeamState(row.team));
    }
    return 1;
}

TEST(Mission05, TheInitStartsEveryMachineInItsFirstStateAndThenSaves)
{
    autosaveName.clear();
    qivAutosaveWriterSet(autosaveRecord);
    beginGame(true);
    qivAutosaveWriterSet(nullptr);
    EXPECT_EQ("SavedGames\\SinglePlayer\\05 - The Vessa Belt", autosaveName);
    ASSERT_EQ(sizeof FIRST_STATES / sizeof FIRST_STATES[0], statesAtAutosave.size());
    for (size_t i = 0; i < statesAtAutosave.size(); ++i) {
        const TeamState& row = FIRST_STATES[i];
        const AITeam* team = qivTeamByName(row.team);
        ASSERT_NE(nullptr, team) << row.team;
        EXPECT_STREQ(row.machine, team->fsmName) << row.team;
        EXPECT_EQ(row.state, statesAtAutosave[i]) << row.team << ": the saved game holds the first state";
    }
    EXPECT_STREQ("mission05", qivLevelName);
    EXPECT_EQ(6, qivVarRead("G_LASTInterceptorsInLevel"));
    EXPECT_EQ(6, qivVarRead("G_LASTFrigatesInLevel"));
    EXPECT_EQ(2, qivVarRead("G_LASTDestroyersInLevel"));
    EXPECT_EQ(6, qivVarRead("G_TOTALOriginalInterceptors"));
    EXPECT_EQ(3, qivVarRead("G_NumFrigateTeams"));
    EXPECT_EQ(2, qivVarRead("G_NumDestroyerTeams"));
    EXPECT_EQ(3, missionStored("Frigates3.ThisFrigateNum"));
    EXPECT_EQ(2, missionStored("Destroyers2.ThisDestroyerNum"));
    EXPECT_EQ(3, missionStored("Interceptors2.SHIPSOriginal"));
    EXPECT_EQ(0, qivVarRead("G_ACT2HasBegun"));
    missionTestEnd();
}

// The player: sends a probe into the belt once asked, and destroys the
// enemy once told to, after the briefing.
void playerStep()
{
    if (missionObjectiveExists("SendProbe") && qivVarRead("G_TestProbeSent") == 0) {
        qivVarDefineWith("G_TestProbeSent", 1);
        playerShip(Probe, {20000.0f, 0.0f, 0.0f});
    }
    if (missionObjectiveExists("EradicateEnemies") && missionTeamIn("FleetIntel", "FIIdle") &&
        qivVarRead("G_TestEnemyDestroyed") == 0) {
        qivVarDefineWith("G_TestEnemyDestroyed", 1);
        for (const char* team : FIGHTING_TEAMS) {
            destroyTeam(team);
        }
    }
}

// The mission is over once the Hyperspace objective is there and fleet
// intelligence has said so.
bool missionOver()
{
    return missionObjectiveExists("Hyperspace") && missionTeamIn("FleetIntel", "FIIdle") &&
           missionStored("FleetIntel._VIFONCE005") != 0;
}

const MissionPlay PLAY = {"FleetIntel",
                          {"SendProbe", "EradicateEnemies", "DestroyResourcer", "ResearchDefenders", "Hyperspace"},
                          mission05WatchTable,
                          playerStep,
                          missionOver};

constexpr int PLAY_TICKS = 400 * TICKS_PER_SECOND;

TEST(Mission05, ThePlayerFindsTheEnemyDestroysItAndGetsTheHyperspaceObjective)
{
    beginGame(true);
    const MissionPlaythrough run = missionPlayThrough(PLAY, PLAY_TICKS);
    for (const std::string& state : run.states) {
        std::printf("%s\n", state.c_str());
    }
    ASSERT_GE(run.endTick, 0) << "the mission reaches its hyperspace objective";
    const std::vector<std::string> expectedStates = {
        "FIIdle", "FCIntro",
        // The letterbox state passes straight on to the sensors.
        "FISendProbeOpenSensors", "FISendProbe", "FISendProbe2", "FISendProbeWAITEND", "FIIdle",
        "FIEradicateEnemiesOpenSensors", "FIEradicateEnemies", "FIEradicateEnemiesPING", "FIEradicateEnemiesWAITEND",
        "FIIdle", "FIObjectivesComplete", "FIIdle"};
    EXPECT_EQ(expectedStates, run.states);
    const std::vector<std::string> expectedObjectives = {"SendProbe", "EradicateEnemies", "Hyperspace"};
    EXPECT_EQ(expectedObjectives, run.objectives);
    EXPECT_EQ(1, qivObjectiveState("SendProbe"));
    EXPECT_EQ(1, qivObjectiveState("EradicateEnemies"));
    EXPECT_EQ(1, qivVarRead("G_ReadyToHYPERSPACE"));
    EXPECT_EQ(1, spHyperspaceObjective) << "the hyperspace jump is enabled";
    const std::vector<uint32_t> expectedSpeech = {0x10000A00u, 0x10001201u, 0x10001205u, 0x1000120Bu};
    EXPECT_EQ(expectedSpeech, missionSpeechEvents());
    EXPECT_EQ(0, qivPingRemove("HidingPOINT")) << "the probe's arrival removed the ping";
    EXPECT_EQ(std::vector<std::string>(), run.unsavable) << "every watch can be saved";
    EXPECT_EQ(0, univPausedByScript);
    EXPECT_EQ(nullptr, qivFocusTeam);
    missionTestEnd();
}

TEST(Mission05, SavedInsideABriefingItPlaysOnAsTheStraightRun)
{
    const std::string name = "SavedGames\\mission05-" + std::to_string(getpid());
    missionPlaySavedAndLoaded(PLAY, name.c_str(), "FCIntro", 2 * TICKS_PER_SECOND, PLAY_TICKS, beginGame,
                              missionTestEnd);
}

class Mission05Game : public ::testing::Test {
protected:
    void SetUp() override { beginGame(true); }
    void TearDown() override { missionTestEnd(); }
    template <typename Condition>
    static bool tickUntil(Condition condition, int seconds)
    {
        return missionTickUntil(condition, seconds);
    }
    static void seconds(int count)
    {
        tickUntil([] { return false; }, count);
    }
    static bool intelIn(const char* state) { return missionTeamIn("FleetIntel", state); }
    static bool teamIn(const char* team, const char* state) { return missionTeamIn(team, state); }
    // The briefings out of the way: the arrival's timer gone, the eradicate
    // event spent.  Neither then holds the focus.
    static void quietIntel()
    {
        seconds(1);
        timerRemove("FCHyperspaceSuccessful");
        aivarWrite(aivarNew("FleetIntel._VIFONCE004"), 1);
    }
    // The player's probe in the belt once its objective is given: the enemy
    // is found.
    static void enemyFound()
    {
        quietIntel();
        qivObjectiveAddPrimary("SendProbe", "Investigate", "Investigate");
        playerShip(Probe, {20000.0f, 0.0f, 0.0f});
        ASSERT_TRUE(tickUntil([] { return qivObjectiveState("SendProbe") == 1; }, 2));
    }
};

// Kills weigh 5 per whole interceptor strength lost, 7 per frigate and 17
// per destroyer; 25 opens the second act.
TEST_F(Mission05Game, TheSecondActBeginsAtAWeightOfTwentyFiveKills)
{
    const struct {
        const char* killed;
        int32_t count;
        int32_t act2;
    } rows[] = {
        {"G_TOTALInterceptorsKilled", 5, 0},  // less than the wings' strength of 6: no weight
        {"G_TOTALInterceptorsKilled", 30, 1}, // five times the strength
        {"G_TOTALFrigatesKilled", 3, 0},      // 21
        {"G_TOTALFrigatesKilled", 4, 1},      // 28
        {"G_TOTALDestroyersKilled", 1, 0},    // 17
        {"G_TOTALDestroyersKilled", 2, 1},    // 34
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.killed) + " " + std::to_string(row.count));
        TearDown();
        SetUp();
        qivVarDefineWith(row.killed, row.count);
        seconds(2);
        EXPECT_EQ(row.act2, qivVarRead("G_ACT2HasBegun"));
    }
}

// The losses are counted from the teams' ships; reinforcements only raise
// the last count.
TEST_F(Mission05Game, LossesCountAndReinforcementsNeverLowerThem)
{
    seconds(2);
    EXPECT_TRUE(requestsOf("Frigates1", StandardFrigate).empty()) << "the ships a team starts with are no arrivals";
    destroyTeam("Frigates1", 1);
    destroyTeam("Destroyers1");
    seconds(2);
    EXPECT_EQ(std::vector<int32_t>{1}, requestsOf("Frigates1", StandardFrigate)) << "replaced at once";
    EXPECT_EQ(1, qivVarRead("G_TOTALFrigatesKilled"));
    EXPECT_EQ(1, qivVarRead("G_TOTALDestroyersKilled"));
    EXPECT_EQ(0, qivVarRead("G_ACT2HasBegun")) << "7 + 17";
    EXPECT_EQ(0, qivVarRead("G_ACT3HasBegun"));
    // A replacement frigate arrives.
    const Vector3 at = {30000.0f, -20000.0f, 0.0f};
    qivTeamAddShipByName(univNewShipLinked(StandardFrigate, R2, &at, 1, 0), "Frigates1");
    seconds(2);
    EXPECT_EQ(1, qivVarRead("G_TOTALFrigatesKilled"));
    EXPECT_EQ(6, qivVarRead("G_LASTFrigatesInLevel"));
    destroyTeam("Destroyers2");
    seconds(2);
    EXPECT_EQ(1, qivVarRead("G_ACT2HasBegun"));
    EXPECT_EQ(1, qivVarRead("G_ACT3HasBegun")) << "two destroyers lost";
}

// After the event's timer has run out: ion weapons at hand give the plasma
// event, plasma weapons at hand the ion event, neither or both the plasma.
TEST_F(Mission05Game, TheTechnologyEventFollowsWhatThePlayerMayResearch)
{
    const struct {
        const char* allowed; // may be researched
        const char* owned;
        const char* event;
    } rows[] = {
        {"IonWeapons", nullptr, "G_PlayPlasmaTechEvent"}, {nullptr, "IonWeapons", "G_PlayPlasmaTechEvent"},
        {"PlasmaWeapons", nullptr, "G_PlayIonTechEvent"}, {nullptr, "PlasmaWeapons", "G_PlayIonTechEvent"},
        {nullptr, nullptr, "G_PlayPlasmaTechEvent"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.event);
        TearDown();
        SetUp();
        if (row.allowed != nullptr) {
            qivTechAllowResearch(row.allowed);
        }
        if (row.owned != nullptr) {
            qivTechGrant(row.owned);
        }
        seconds(2);
        EXPECT_EQ(0, qivVarRead("G_TechEventHasPlayed")) << "the timer runs";
        qivTimerAddAndRun("G_PlayIonOrPlasmaEvent", 0);
        seconds(2);
        EXPECT_EQ(1, qivVarRead("G_TechEventHasPlayed"));
        EXPECT_EQ(1, qivVarRead(row.event));
        EXPECT_EQ(1, qivVarRead("G_PlayPlasmaTechEvent") + qivVarRead("G_PlayIonTechEvent")) << "one event";
        EXPECT_EQ(1, qivTimerDone("G_PlayIonOrPlasmaEvent")) << "the timer stays";
    }
    // Both allowed: the plasma event.
    TearDown();
    SetUp();
    qivTechAllowResearch("IonWeapons");
    qivTechAllowResearch("PlasmaWeapons");
    seconds(1);
    qivTimerAddAndRun("G_PlayIonOrPlasmaEvent", 0);
    seconds(2);
    EXPECT_EQ(1, qivVarRead("G_PlayPlasmaTechEvent"));
    EXPECT_EQ(0, qivVarRead("G_PlayIonTechEvent"));
}

// A skip in the send-probe briefing pings the belt and closes the briefing;
// a click on the objective plays it again, and again after that.
TEST_F(Mission05Game, TheSendProbeBriefingCanBeSkippedAndReplayed)
{
    ASSERT_TRUE(tickUntil([] { return intelIn("FISendProbe2"); }, 40));
    EXPECT_EQ(qivTeamByName("FleetIntel"), qivFocusTeam);
    EXPECT_EQ(1, univPausedByScript);
    subtitleRegion1Idle = 2; // the player's skip button
    ASSERT_TRUE(tickUntil([] { return intelIn("FIIdle"); }, 3));
    EXPECT_EQ(nullptr, qivFocusTeam);
    EXPECT_EQ(0, univPausedByScript);
    ASSERT_TRUE(tickUntil([] { return missionObjectiveExists("SendProbe"); }, 2));
    EXPECT_EQ(1, missionStored("FleetIntel.NeverCreateSendProbePingAgain"));
    for (int replay = 0; replay < 2; ++replay) {
        SCOPED_TRACE(replay);
        speechRequestsClear();
        poClickMessage("SendProbe");
        ASSERT_TRUE(tickUntil([] { return intelIn("FISendProbeOpenSensors"); }, 2));
        ASSERT_TRUE(tickUntil([] { return intelIn("FIIdle"); }, 60));
        EXPECT_EQ(0, qivVarRead("G_CLICK_SendProbe")) << "the click was taken";
        EXPECT_EQ(std::vector<uint32_t>{0x10001201u}, missionSpeechEvents());
    }
    EXPECT_EQ(1, qivPingRemove("HidingPOINT")) << "pinged once";
}

// While a briefing holds the focus, the global timers stand still, and
// count on from where they stopped when it ends.
TEST_F(Mission05Game, ABriefingStopsTheGlobalTimers)
{
    seconds(1);
    const int32_t left = qivTimerSecondsLeft("G_PlayIonOrPlasmaEvent");
    const float start = universe.time;
    ASSERT_TRUE(tickUntil([] { return qivFocusTeam != nullptr; }, 40));
    const float focused = universe.time;
    seconds(5);
    EXPECT_EQ(TIMER_PAUSED_SECONDS, qivTimerSecondsLeft("G_PlayIonOrPlasmaEvent"));
    ASSERT_TRUE(tickUntil([] { return qivFocusTeam == nullptr; }, 60));
    const float unfocused = universe.time;
    seconds(2);
    const float counted = (focused - start) + (universe.time - unfocused);
    EXPECT_NEAR(float(left) - counted, float(qivTimerSecondsLeft("G_PlayIonOrPlasmaEvent")), 1.5f);
    EXPECT_GT(universe.time - start - counted, 20.0f) << "the briefing held the timer that long";
}

// The carrier badly hurt opens the second act; its death the third.
TEST_F(Mission05Game, TheCarrierOpensTheActs)
{
    enemyFound();
    ASSERT_TRUE(tickUntil([] { return teamIn("Carrier", "Patrol"); }, 2));
    Ship* carrier = qivTeamShipsByName("Carrier")->list->ship[0];
    carrier->health = univShipStaticsOf(carrier)->maxhealth * 0.3f;
    seconds(2);
    EXPECT_EQ(1, qivVarRead("G_ACT2HasBegun"));
    EXPECT_EQ(0, qivVarRead("G_ACT3HasBegun"));
    EXPECT_TRUE(tickUntil([] { return teamIn("Probes1", "RequestShips"); }, 2));
    destroyTeam("Carrier");
    ASSERT_TRUE(tickUntil([] { return qivVarRead("G_ACT3HasBegun") == 1; }, 2));
    for (const char* team : {"Frigates1", "Destroyers2", "SupportFrigate"}) {
        EXPECT_TRUE(tickUntil([&] { return teamIn(team, "ACT3AttackMothership"); }, 2)) << team;
    }
}

// Interceptor losses within 30 s are asked for in one request; the wings
// stop asking once they have lost exactly twice their strength.
TEST_F(Mission05Game, InterceptorLossesAreGatheredIntoOneRequest)
{
    enemyFound();
    ASSERT_TRUE(tickUntil([] { return teamIn("Interceptors1", "Patrol"); }, 30)) << missionTeamState("Interceptors1");
    destroyTeam("Interceptors1", 2);
    seconds(10);
    destroyTeam("Interceptors1", 1);
    seconds(2);
    EXPECT_EQ(3, missionStored("Interceptors1.DelaySHIPSNeeded"));
    EXPECT_EQ(3, missionStored("Interceptors1.SHIPSRequested"));
    EXPECT_TRUE(teamIn("Interceptors1", "AllDeadWaitForShips"));
    EXPECT_TRUE(tickUntil([] { return missionStored("Interceptors1.DelaySHIPSNeeded") == 0; }, 20))
        << "asked for 30 s after the first loss";
    EXPECT_EQ(3, missionStored("Interceptors1.SHIPSRequested"));
    EXPECT_EQ(0, qivVarRead("G_DontRequestAnymore"));
}

// The wings stop asking for reinforcements when their losses are exactly
// twice their strength; a count that jumps past it keeps them asking.
TEST_F(Mission05Game, TheWingsStopAskingAtExactlyTwiceTheirStrength)
{
    const struct {
        int32_t killed;
        int32_t stopped;
    } rows[] = {{11, 0}, {12, 1}, {13, 0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.killed);
        TearDown();
        SetUp();
        seconds(1);
        qivVarDefineWith("G_TOTALInterceptorsKilled", row.killed);
        seconds(2);
        EXPECT_EQ(row.stopped, qivVarRead("G_DontRequestAnymore"));
    }
}

// A collector goes to the first harvest point on its first two rounds, then
// to the second and the third, and from the fifth on harvests where it is.
TEST_F(Mission05Game, TheCollectorsGoRoundTheHarvestPoints)
{
    const struct {
        int32_t visited;
        const char* moving; // null: harvests at once
    } rows[] = {{0, "Collector.MovingToHarvestPoint1"},
                {1, "Collector.MovingToHarvestPoint1"},
                {2, "Collector.MovingToHarvestPoint2"},
                {3, "Collector.MovingToHarvestPoint3"},
                {4, nullptr}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.visited);
        TearDown();
        SetUp();
        aivarWrite(aivarLookup("Collector.VisitedCollectionPoint"), row.visited);
        enemyFound();
        ASSERT_TRUE(tickUntil([] { return !teamIn("Collector", "WaitingToCollect"); }, 2));
        if (row.moving != nullptr) {
            EXPECT_TRUE(teamIn("Collector", "MoveToHarvestArea"));
            EXPECT_EQ(1, missionStored(row.moving));
        } else {
            EXPECT_TRUE(teamIn("Collector", "Harvest"));
        }
    }
}

// Player ships in the left box draw the first frigate team at once, the
// others after a delay of their own; being attacked clears the delays.
TEST_F(Mission05Game, TheFrigateTeamsAttackABoxAtOnceOrAfterTheirDelay)
{
    enemyFound();
    ASSERT_TRUE(tickUntil([] { return teamIn("Frigates2", "Patrol"); }, 2));
    Ship* intruder = playerShip(StandardFrigate, {30000.0f, -20000.0f, 0.0f});
    const float health = univShipStaticsOf(intruder)->maxhealth;
    ASSERT_TRUE(tickUntil([] { return teamIn("Frigates1", "AttackLeftBox"); }, 2));
    ASSERT_NE(nullptr, timerLookup("Frigates2.LeftBoxDelayTIMER"));
    ASSERT_NE(nullptr, timerLookup("Frigates3.LeftBoxDelayTIMER"));
    EXPECT_EQ(nullptr, timerLookup("Frigates1.LeftBoxDelayTIMER"));
    const int32_t left = timerSecondsLeft("Frigates2.LeftBoxDelayTIMER");
    EXPECT_GE(left, 88);
    EXPECT_LE(left, 90);
    EXPECT_TRUE(teamIn("Frigates2", "Patrol"));
    // The intruder holds out until the delay has run.
    const bool reached = tickUntil(
        [&] {
            intruder->health = health;
            return teamIn("Frigates2", "AttackLeftBox");
        },
        95);
    EXPECT_TRUE(reached);
    EXPECT_EQ(nullptr, timerLookup("Frigates2.LeftBoxDelayTIMER"));
}

// The defender wings launch in the second act and guard down their lists;
// with nothing left they ram the mothership.
TEST_F(Mission05Game, TheDefenderWingsGuardDownTheirPreferenceLists)
{
    quietIntel();
    qivVarDefineWith("G_ACT2HasBegun", 1);
    ASSERT_TRUE(tickUntil(
        [] { return teamIn("Defenders1", "Guard") && teamIn("Defenders2", "Guard") && teamIn("Defenders3", "Guard"); },
        60));
    EXPECT_EQ(1, missionStored("Defenders1.GuardingFrigate1"));
    EXPECT_EQ(1, missionStored("Defenders2.GuardingFrigate2"));
    EXPECT_EQ(1, missionStored("Defenders3.GuardingFrigate3"));
    EXPECT_NE(nullptr, timerLookup("OrderToGuardHasBeenGiven"));
    destroyTeam("Frigates2");
    seconds(2);
    EXPECT_EQ(0, missionStored("Defenders2.GuardingFrigate2"));
    EXPECT_EQ(1, missionStored("Defenders2.GuardingFrigate1"));
    for (const char* team : {"Frigates1", "Frigates3", "Destroyers1", "Destroyers2", "Carrier", "SupportFrigate"}) {
        destroyTeam(team);
    }
    seconds(2);
    EXPECT_TRUE(teamIn("Defenders2", "Guard"));
    for (const char* name : {"Defenders2.GuardingFrigate1", "Defenders2.GuardingSupportFrigate"}) {
        EXPECT_EQ(0, missionStored(name)) << name;
    }
}

// In the third act the carrier advances on the player's mothership; the
// first time it is within 14000 of it the kamikaze wings are sent, and the
// signal stays.
TEST_F(Mission05Game, TheCarrierNearTheMothershipSendsTheKamikazeWings)
{
    playerShip(Mothership, {0.0f, 0.0f, 0.0f});
    enemyFound();
    qivVarDefineWith("G_ACT3HasBegun", 1);
    ASSERT_TRUE(tickUntil([] { return teamIn("Carrier", "ACT3AttackMothership"); }, 2));
    EXPECT_EQ(1, qivSelectionCount(qivSelectionByName("Mothership"))) << "the player's mothership is the target";
    seconds(2);
    EXPECT_EQ(0, qivVarRead("G_BeginKamikaze")) << "still far";
    Ship* carrier = qivTeamShipsByName("Carrier")->list->ship[0];
    carrier->position = {12000.0f, 0.0f, 0.0f};
    ASSERT_TRUE(tickUntil([] { return qivVarRead("G_BeginKamikaze") == 1; }, 2));
    carrier->position = {40000.0f, 0.0f, 0.0f};
    EXPECT_TRUE(tickUntil([] { return teamIn("Kamikaze", "Kamikaze") && teamIn("Kamikaze2", "Kamikaze"); }, 30));
    EXPECT_EQ(1, qivVarRead("G_BeginKamikaze"));
}

// In the second act the wing that is larger when its raid timer ends raids
// the player's collectors; the other keeps to its patrol.
TEST_F(Mission05Game, TheLargerInterceptorWingRaidsTheCollectors)
{
    enemyFound();
    ASSERT_TRUE(tickUntil(
        [] { return !teamIn("Interceptors2", "Launch") && !teamIn("Interceptors2", "WaitingToPatrol"); }, 30));
    playerShip(ResourceCollector, {-2000.0f, 0.0f, 0.0f});
    destroyTeam("Interceptors1", 1);
    qivVarDefineWith("G_ACT2HasBegun", 1);
    std::vector<std::string> first;
    bool raided = false;
    tickUntil(
        [&] {
            if (first.empty() || first.back() != missionTeamState("Interceptors1")) {
                first.push_back(missionTeamState("Interceptors1"));
            }
            raided = raided || teamIn("Interceptors2", "AttackCollector");
            return false;
        },
        40);
    EXPECT_TRUE(raided) << "Interceptors2 has more ships";
    for (const std::string& state : first) {
        EXPECT_NE("AttackCollector", state);
    }
    EXPECT_EQ(1, missionStored("Interceptors1._VIFONCE015")) << "its own timer ran out too";
}

// The kamikaze wings ram once the carrier is near the mothership; an empty
// wing pays for one replacement and asks for it once.
TEST_F(Mission05Game, AnEmptyKamikazeWingPaysForOneReplacement)
{
    quietIntel();
    qivVarDefineWith("G_BeginKamikaze", 1);
    ASSERT_TRUE(tickUntil([] { return teamIn("Kamikaze2", "Kamikaze"); }, 30));
    callLogClear();
    destroyTeam("Kamikaze2");
    seconds(3);
    EXPECT_EQ(1u, callLogCountOf("qivPlayerSetRUs")) << "the computer player is paid once";
    EXPECT_EQ(std::vector<int32_t>{1}, requestsOf("Kamikaze2", HeavyInterceptor));
    EXPECT_EQ(1, missionStored("Kamikaze2.WaitingForShips"));
    EXPECT_TRUE(requestsOf("Kamikaze", LightInterceptor).empty()) << "the other wing still has its ships";
}

} // namespace
