// Mission 3 on its level: the mission init starts the story, the three
// frigate teams and the damaged tray; a scripted player watches the
// frigates arrive, captures one, beats the rest and brings the trays aboard
// until the hyperspace objective comes.  A game saved inside the story
// plays on as the straight run; the two ways to lose, the story's shortcuts
// and the frigates' choices are checked on their own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "../support/mission_play.h"
#include "ai/aiplayer.h"
#include "ai/aiteam.h"
#include "ai/aivar.h"
#include "audio/speech.h"
#include "audio/subtitle.h"
#include "core/calllog.h"
#include "missions/missions.h"
#include "orders/sellist.h"
#include "script/qiv.h"
#include "script/qivattrib.h"
#include "script/qivgame.h"
#include "script/qivpresent.h"
#include "script/qivquery.h"
#include "script/qivvars.h"
#include "script/sp.h"
#include "universe/statics.h"
#include "universe/univ.h"
#include "universe/univdeath.h"
#include "universe/univnew.h"
#include "universe/univtick.h"

namespace {

const char* const DIRECTORY = "SinglePlayer\\Mission03\\";
const char* const FILE_NAME = "Mission03.mission";
constexpr int TICKS_PER_SECOND = 16;
constexpr uint32_t SPEECH_SALVAGE_CORVETTE_NEAR = 0x10000727u;

int32_t teamShips(const char* team)
{
    return qivSelectionCount(qivTeamShipsByName(team));
}

Ship* playerShip(int32_t type, float x, float y)
{
    const Vector3 at = {x, y, 0.0f};
    return univNewShipLinked(type, R1, &at, 0, 0);
}

// The fleet the player brings: the mothership and two salvage corvettes.
void playerFleet()
{
    universe.players[0].mothership = playerShip(Mothership, 0.0f, 0.0f);
    playerShip(SalCapCorvette, 1500.0f, 1500.0f);
    playerShip(SalCapCorvette, 1500.0f, 1800.0f);
}

void beginGame(bool startMission)
{
    missionTestBegin(3, DIRECTORY, FILE_NAME, startMission, playerFleet);
}

const char* const FRIGATE_TEAMS[] = {"EnemyFrig01", "EnemyFrig02", "ImNotDeadYet"};
const char* const TRAY_TEAMS[] = {"CryoTray01", "CryoTray02", "CryoTray03", "CryoTray04", "CryoTray05",
                                  "CryoTray06", "CryoTray07", "CryoTray08", "CryoTray09", "CryoTray10"};

// Sets a flag of the test's own once; true the first time.  The player
// steps every tick, the script only on some.
bool firstTime(const char* flag)
{
    if (qivVarRead(flag) != 0) {
        return false;
    }
    qivVarDefineWith(flag, 1);
    return true;
}

// The next tray the salvage corvettes bring aboard: it leaves the universe
// and the corvettes report the delivery.
void salvageNextTray()
{
    for (const char* tray : TRAY_TEAMS) {
        if (teamShips(tray) > 0) {
            qivShipsVanish(qivTeamShipsByName(tray));
            qivVarDefineWith("G_SalvageCryoTray", 1);
            return;
        }
    }
}

// The player as the test plays it: the frigates come into view once the
// story waits for them; one frigate is captured once its objective is
// given; the others are destroyed and the hand-off made once the capture's
// story has ended; then the trays come aboard one at a time.
void playerStep()
{
    const std::string story = missionTeamState("ImNotHere");
    if (story == "WatchForFrigates") {
        qivTeamShipsByName("EnemyFrig01")->list->ship[0]->seenBits = 1u << 2;
    }
    if (missionObjectiveExists("CaptureOne") && story == "NullState" && firstTime("G_TestCaptured")) {
        univDestroyShipNow(qivTeamShipsByName("EnemyFrig01")->list->ship[0]);
        qivVarDefineWith("G_SalvageFrigate", 1);
    }
    if (story == "HeyCheckThisOut" && firstTime("G_TestNisPlayed")) {
        qivVarDefineWith("G_Nis3Complete", 1);
    }
    if (qivTechOwned("MassDrive100Kt") && story == "NullState" && firstTime("G_TestHandOff")) {
        for (const char* team : FRIGATE_TEAMS) {
            missionTeamDestroy(team);
        }
        qivVarDefineWith("G_SalvageHandOff", 1);
    }
    if (qivObjectiveState("DefendCryos") == 1 && story == "NullState" && qivVarRead("G_SalvageCryoTray") == 0) {
        salvageNextTray();
    }
}

const MissionPlay PLAY = {
    "ImNotHere", {"DefendCryos", "CaptureOne", "GoForCryos", "Hyperspace"}, mission03WatchTable, playerStep};

constexpr int PLAY_TICKS = 900 * TICKS_PER_SECOND;

std::vector<uint32_t> storySpeech()
{
    return missionSpeechEvents(SPEECH_SALVAGE_CORVETTE_NEAR);
}

TEST(Mission03, TheInitStartsEveryMachineAndSavesTheGame)
{
    beginGame(true);
    const struct {
        const char* team;
        const char* machine;
        const char* state;
    } rows[] = {
        {"ImNotHere", "ImNotHere", "LocationCard"},
        {"EnemyFrig01", "EnemyFrig01", "AttackCryoTrays"},
        {"EnemyFrig02", "EnemyFrig02", "AttackCryoTrays"},
        {"ImNotDeadYet", "ImNotDeadYet", "AttackCryoTrays"},
        {"CryoTray10", "DamagedCryo", ""},
    };
    for (const auto& row : rows) {
        const AITeam* team = qivTeamByName(row.team);
        ASSERT_NE(nullptr, team) << row.team;
        EXPECT_EQ(SCRIPT_TEAM, team->teamType) << row.team;
        EXPECT_STREQ(row.machine, team->fsmName);
        EXPECT_STREQ(row.state, team->stateName) << row.team;
    }
    EXPECT_STREQ("mission03", qivLevelName);
    const struct {
        const char* team;
        int32_t percent;
    } health[] = {{"CryoTray10", 75}, {"CryoTray09", 100}, {"ImNotDeadYet", 40}, {"EnemyFrig01", 100}};
    for (const auto& row : health) {
        const Ship* ship = qivTeamShipsByName(row.team)->list->ship[0];
        EXPECT_FLOAT_EQ(float(row.percent) / 100.0f, ship->health / ship->statics->maxhealth) << row.team;
    }
    // The frigates went for the tenth tray first.
    EXPECT_EQ(qivTeamShipsByName("CryoTray10")->list->ship[0], qivSelectionByName("AttackTargets01")->list->ship[0]);
    EXPECT_EQ(1, aivarLookup("SalcapKilled") != nullptr);
    EXPECT_EQ(0, missionStored("SalcapKilled"));
    EXPECT_EQ(2, missionStored("SalcapLastCount"));
    EXPECT_EQ(1, aivarLookup("SalCapNearby") != nullptr);
    missionTestEnd();
}

TEST(Mission03, ThePlayerCapturesAFrigateSavesTheTraysAndReachesHyperspace)
{
    beginGame(true);
    const MissionPlaythrough run = missionPlayThrough(PLAY, PLAY_TICKS);
    ASSERT_GE(run.endTick, 0) << "the mission reaches its hyperspace objective";
    const std::vector<std::string> expectedStates = {
        "LocationCard", "Wait1", "OhNoTheyveKilledThem", "YouScoundrels", "CryoTraysSurvived", "CryoObjective",
        "WatchForFrigates", "LBXIn2", "AckTheyreAttackingCryos", "KillThoseRaiders", "NullState",
        // The captured frigate.
        "GotTheCulprit", "HeyCheckThisOut", "ThoseGuysAreGonnaGetIt", "WeStoleTheirTechnology", "NullState",
        // The frigates beaten and the hand-off done.
        "LBXIn3", "FrigatesOutOfThePicture", "SaveThoseCryos", "NullState",
        // Ten trays, the last one ends the objective.
        "YayCryoSalvaged", "NullState", "YayCryoSalvaged", "NullState", "YayCryoSalvaged", "NullState",
        "YayCryoSalvaged", "NullState", "YayCryoSalvaged", "NullState", "YayCryoSalvaged", "NullState",
        "YayCryoSalvaged", "NullState", "YayCryoSalvaged", "NullState", "YayCryoSalvaged", "NullState",
        "YayCryoSalvaged", "YayWereDone"};
    EXPECT_EQ(expectedStates, run.states);
    const std::vector<std::string> expectedObjectives = {"DefendCryos", "CaptureOne", "GoForCryos", "Hyperspace"};
    EXPECT_EQ(expectedObjectives, run.objectives);
    for (const char* done : {"DefendCryos", "CaptureOne", "GoForCryos"}) {
        EXPECT_EQ(1, qivObjectiveState(done)) << done;
    }
    EXPECT_EQ(1, spHyperspaceObjective) << "the hyperspace jump is enabled";
    // Five trays have a line each; the sixth to the tenth none.
    const std::vector<uint32_t> expectedSpeech = {0x100009adu, 0x100011aeu, 0x100009afu, 0x100012f7u, 0x100011b1u,
                                                  0x100011b2u, 0x100011b4u, 0x100011ceu, 0x100011cfu, 0x100012f8u,
                                                  0x100009b3u, 0x100009d0u, 0x100009d1u, 0x100009d2u, 0x100009d3u,
                                                  0x100009d4u, 0x100011d6u};
    EXPECT_EQ(expectedSpeech, storySpeech());
    EXPECT_EQ(1, qivTechOwned("MassDrive100Kt"));
    EXPECT_EQ(1, qivTechResearchAllowed("Chassis3"));
    EXPECT_EQ(0, missionStored("ImNotHere.PlayNis")) << "the campaign took the cinematic's request";
    EXPECT_EQ(std::vector<std::string>(), run.unsavable) << "every watch can be saved";
    EXPECT_EQ(0, univPausedByScript);
    EXPECT_FALSE(missionLost());
    missionTestEnd();
}

TEST(Mission03, SavedInsideTheStoryItPlaysOnAsTheStraightRun)
{
    const std::string name = "SavedGames\\mission03-" + std::to_string(getpid());
    missionPlaySavedAndLoaded(PLAY, name.c_str(), "FrigatesOutOfThePicture", TICKS_PER_SECOND, PLAY_TICKS, beginGame,
                              missionTestEnd);
}

class Mission03Game : public ::testing::Test {
protected:
    void SetUp() override { beginGame(true); }
    void TearDown() override { missionTestEnd(); }
    static bool tickUntil(const std::function<bool()>& condition, int seconds)
    {
        return missionTickUntil(condition, seconds);
    }
    static void tickFor(int seconds) { missionTickSeconds(seconds); }
    static bool teamIn(const char* team, const char* state) { return missionTeamIn(team, state); }
    static bool storyIn(const char* state) { return teamIn("ImNotHere", state); }
};

// A heavy cruiser already in the fleet when the card ends sends the story
// straight to the captured frigate's part.
TEST_F(Mission03Game, AHeavyCruiserInTheFleetSkipsToTheCapturedFrigate)
{
    playerShip(HeavyCruiser, -3000.0f, 0.0f);
    ASSERT_TRUE(tickUntil([] { return !storyIn("LocationCard"); }, 4));
    EXPECT_TRUE(storyIn("GotTheCulprit"));
    EXPECT_EQ(std::vector<uint32_t>{0x100011b4u}, storySpeech());
}

// A frigate delivered in any state starts the 8 s search; its reward
// follows in the middle of the opening.
TEST_F(Mission03Game, ADeliveredFrigateIsSearchedAndRewardedInAnyState)
{
    qivVarDefineWith("G_SalvageFrigate", 1);
    tickFor(4);
    EXPECT_EQ(0, qivVarRead("G_SalvageFrigate"));
    EXPECT_TRUE(storyIn("Wait1")) << "the opening goes on meanwhile";
    EXPECT_EQ(0, qivTechOwned("MassDrive100Kt"));
    ASSERT_TRUE(tickUntil([] { return storyIn("GotTheCulprit"); }, 6));
    EXPECT_EQ(1, qivTechOwned("MassDrive100Kt"));
    EXPECT_EQ(1, qivTechResearchAllowed("Chassis3"));
    EXPECT_EQ(0, qivObjectiveState("CaptureOne")) << "an objective not made yet is not met";
}

// The skip button ends the trays' briefing at the next script step; the
// end of the line waits one second more.
TEST_F(Mission03Game, TheTraysBriefingEndsAtOnceOnASkipAndASecondAfterTheLine)
{
    const struct {
        int32_t answer;
        int fromTicks, toTicks;
    } rows[] = {{2, 1, TICKS_PER_SECOND}, {1, TICKS_PER_SECOND + 1, 3 * TICKS_PER_SECOND}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.answer);
        TearDown();
        SetUp();
        ASSERT_TRUE(tickUntil([] { return storyIn("CryoObjective"); }, 120));
        tickFor(1);
        subtitleRegion1Idle = row.answer;
        int ticks = 0;
        while (storyIn("CryoObjective") && ticks < 4 * TICKS_PER_SECOND) {
            univTickUpdate(UNIV_TICK_SECONDS);
            ++ticks;
        }
        EXPECT_TRUE(storyIn("WatchForFrigates"));
        EXPECT_GE(ticks, row.fromTicks);
        EXPECT_LE(ticks, row.toTicks);
    }
}

// The mission is lost when every frigate team is gone before an objective
// was met, and when every tray is lost before one was brought aboard; a
// tray brought aboard first keeps the mission going.
TEST_F(Mission03Game, TheMissionIsLostWithTheFrigatesOrTheTraysGone)
{
    const struct {
        const char* lost;
        bool oneSavedFirst;
        int32_t failed;
    } rows[] = {{"EnemyFrig", false, 1}, {"CryoTray", false, 1}, {"CryoTray", true, 0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.lost) + (row.oneSavedFirst ? " after one saved" : ""));
        TearDown();
        SetUp();
        if (row.oneSavedFirst) {
            salvageNextTray();
            ASSERT_TRUE(tickUntil([] { return storyIn("YayCryoSalvaged"); }, 2));
        }
        for (int32_t i = 0; i < aiCurrentPlayer->numTeams; ++i) {
            const char* team = aiCurrentPlayer->teams[i]->teamName;
            if (std::string(team).find(row.lost) == 0 || (row.lost[0] == 'E' && std::string(team) == "ImNotDeadYet")) {
                missionTeamDestroy(team);
            }
        }
        // The game ends soon after a loss: the test stops at it.
        tickUntil([] { return missionLost(); }, 20);
        EXPECT_EQ(row.failed, missionLost() ? 1 : 0);
        EXPECT_EQ(row.failed, missionStored("ImNotHere.GameOver"));
    }
}

// Two salvage corvettes lost in one step count one loss; new ones raise
// the last count without lowering the losses.
TEST_F(Mission03Game, SalvageCorvetteLossesCountOncePerStep)
{
    tickFor(1);
    SelectionBuffer* own = qivSelectionByName("Sal");
    ASSERT_EQ(2, qivSelectionCount(own));
    univDestroyShipNow(own->list->ship[1]);
    univDestroyShipNow(own->list->ship[0]);
    tickFor(1);
    EXPECT_EQ(1, missionStored("SalcapKilled"));
    EXPECT_EQ(0, missionStored("SalcapLastCount"));
    for (float y : {0.0f, 300.0f, 600.0f}) {
        playerShip(SalCapCorvette, -2000.0f, y);
    }
    tickFor(1);
    EXPECT_EQ(1, missionStored("SalcapKilled"));
    EXPECT_EQ(3, missionStored("SalcapLastCount"));
}

// Each technology opens the next: owning the second chassis alone allows
// the medium guns.
TEST_F(Mission03Game, TheTechnologyChainAllowsEachStepByWhatIsOwned)
{
    qivTechGrant("Chassis2");
    tickFor(1);
    EXPECT_EQ(1, qivTechResearchAllowed("MediumGuns"));
    EXPECT_EQ(0, qivTechResearchAllowed("MassDrive10Kt"));
    EXPECT_EQ(0, qivTechResearchAllowed("Chassis2"));
    qivTechGrant("Chassis1");
    tickFor(1);
    EXPECT_EQ(1, qivTechResearchAllowed("MassDrive10Kt"));
}

// The first frigate team goes for salvage corvettes near it only while
// fewer than seven have been lost.
TEST_F(Mission03Game, SevenSalvageCorvettesLostTheFirstFrigatesIgnoreThem)
{
    const struct {
        int32_t lost;
        const char* chosen;
    } rows[] = {{6, "AttackSalCap"}, {7, "AttackCryoTrays"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.lost);
        TearDown();
        SetUp();
        const Ship* frigate = qivTeamShipsByName("EnemyFrig01")->list->ship[0];
        playerShip(SalCapCorvette, frigate->position.x - 3000.0f, frigate->position.y);
        qivVarDefineWith("G_SalcapKilled", row.lost);
        tickFor(1);
        EXPECT_TRUE(teamIn("EnemyFrig01", row.chosen)) << missionTeamState("EnemyFrig01");
    }
}

// Once a team has fled, the others no longer watch their losses: a team
// destroyed then does not rest in "NullState".
TEST_F(Mission03Game, AfterTheFirstFlightTheOtherTeamsStopWatching)
{
    for (const int32_t escaping : {0, 1}) {
        SCOPED_TRACE(escaping);
        TearDown();
        SetUp();
        qivVarDefineWith("G_Escaping", escaping);
        missionTeamDestroy("EnemyFrig02");
        tickFor(1);
        EXPECT_EQ(escaping == 0, teamIn("EnemyFrig02", "NullState")) << missionTeamState("EnemyFrig02");
    }
}

// With no tray team left the next tray choice sends the team into flight;
// at "DiddleOutHere" it leaves by hyperspace and reports its escape.
TEST_F(Mission03Game, WithNoTrayLeftAFrigateTeamFleesAndEscapes)
{
    for (const char* tray : TRAY_TEAMS) {
        missionTeamDestroy(tray);
    }
    ASSERT_TRUE(tickUntil([] { return teamIn("EnemyFrig01", "Escape"); }, 20));
    EXPECT_EQ(1, qivVarRead("G_Escaping"));
    EXPECT_EQ(0, qivVarRead("G_EnemyFrig01Escaped"));
    const float* point = qivPointByName("DiddleOutHere");
    SelectionBuffer* ships = qivTeamShipsByName("EnemyFrig01");
    for (int32_t i = 0; i < ships->list->numShips; ++i) {
        ships->list->ship[i]->position = {point[0], point[1] + 200.0f * float(i), point[2]};
    }
    ASSERT_TRUE(tickUntil([] { return teamIn("EnemyFrig01", "NullState"); }, 2));
    EXPECT_EQ(1, qivVarRead("G_EnemyFrig01Escaped"));
    EXPECT_EQ(1, missionStored("EnemyFrig01.InNULLState"));
}

// The second team's attack on the capturers of a fellow team holds until
// every capturer is dead, however long its attack timer runs.
TEST_F(Mission03Game, TheSecondFrigatesHuntTheCapturersUntilNoneIsLeft)
{
    missionTeamDestroy("EnemyFrig01");
    Ship* capturer = playerShip(SalCapCorvette, -5000.0f, -5000.0f);
    selBufferAppend(qivSelectionByName("INDYCapturers"), capturer);
    qivVarDefineWith("G_HelpEnemyFrig01", 1);
    qivVarDefineWith("G_ImNotDeadYetCaptured", 1);
    ASSERT_TRUE(tickUntil([] { return teamIn("EnemyFrig02", "AttackSalCap"); }, 20));
    tickFor(20);
    EXPECT_TRUE(teamIn("EnemyFrig02", "AttackSalCap"));
    // The capturer dies and the third team is free again.
    univDestroyShipNow(capturer);
    qivVarRemove("G_ImNotDeadYetCaptured");
    tickFor(1);
    EXPECT_FALSE(teamIn("EnemyFrig02", "AttackSalCap"));
}

} // namespace
