// Mission 7 on its level: the fleet harvests until the strange mothership
// arrives, its cinematic plays, the hyperspace module charges in three
// steps and the first jump fails; the enemy mothership sends its fuel-pod
// and swarmer teams in waves, dodges when hurt, and the mission ends when it
// flees or dies.  A game saved inside a state plays on as before.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "../support/mission_game.h"
#include "../support/mission_play.h"
#include "../support/universe_digest.h"
#include "ai/aiplayer.h"
#include "ai/aiteam.h"
#include "ai/aivar.h"
#include "audio/speech.h"
#include "audio/subtitle.h"
#include "core/calllog.h"
#include "core/file.h"
#include "core/mem.h"
#include "missions/mission07.h"
#include "missions/missions.h"
#include "orders/cmdentry.h"
#include "orders/sellist.h"
#include "script/po.h"
#include "script/qiv.h"
#include "script/qivgame.h"
#include "script/qivpresent.h"
#include "script/qivquery.h"
#include "script/qivvars.h"
#include "script/sp.h"
#include "script/tut.h"
#include "universe/levelfile.h"
#include "universe/savegame.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"
#include "universe/univdeath.h"
#include "universe/univelim.h"
#include "universe/univnew.h"
#include "universe/univtick.h"

namespace {

const char* const DIRECTORY = "SinglePlayer\\Mission07\\";
const char* const FILE_NAME = "Mission07.mission";

bool eventsIn(const char* state)
{
    return missionTeamIn("Dummy1", state);
}

bool mothershipIn(const char* state)
{
    return missionTeamIn("P2Mothership", state);
}

// Timers and variables by their stored names ("Team.name"): the test
// works outside every script scope, whichever team the tick ran last.
int32_t timerDone(const char* name)
{
    qivScope = QIV_SCOPE_LEVEL;
    return qivTimerDone(name);
}

void timerRun(const char* name, int32_t seconds)
{
    qivScope = QIV_SCOPE_LEVEL;
    qivTimerAddAndRun(name, seconds);
}

void timerEnd(const char* name)
{
    qivScope = QIV_SCOPE_LEVEL;
    qivTimerSetSeconds(name, 0);
}

void variableSet(const char* name, int32_t value)
{
    qivScope = QIV_SCOPE_LEVEL;
    qivVarDefineWith(name, value);
}

// How often the campaign speech event was asked for.
size_t spoken(uint32_t line)
{
    const std::vector<uint32_t> events = missionSpeechEvents();
    return size_t(std::count(events.begin(), events.end(), line));
}

// A message from outside every team, as another team's machine posts it.
void post(const char* team, const char* message)
{
    qivMessageToTeam(qivTeamByName(team), message);
}

void setTeamHealth(const char* team, int32_t percent)
{
    SelectionBuffer* ships = qivTeamShipsByName(team);
    for (int32_t i = 0; i < ships->list->numShips; ++i) {
        Ship* ship = ships->list->ship[i];
        ship->health = univShipStaticsOf(ship)->maxhealth * float(percent) / 100.0f;
    }
}

// The player's fleet as the campaign brings it: the mothership, a frigate
// and two resource collectors.
void fleetArrives()
{
    missionPlayerShip(Mothership, 0.0f, 0.0f);
    missionPlayerShip(StandardFrigate, 1500.0f, 0.0f);
    missionPlayerShip(ResourceCollector, -1500.0f, 1500.0f);
    missionPlayerShip(ResourceCollector, -1500.0f, 2000.0f);
}

int32_t healthPercent(const char* team)
{
    const Ship* ship = qivTeamShipsByName(team)->list->ship[0];
    return int32_t(100.0f * ship->health / univShipStaticsOf(ship)->maxhealth + 0.5f);
}

class Mission07Game : public ::testing::Test {
protected:
    void SetUp() override
    {
        missionGameBegin(7, DIRECTORY, FILE_NAME);
        spGameInputLocked = 1;
        speechRequestsClear();
        subtitleQueueClear();
        callLogClear();
        missionGameComputerPlayer();
        levelReadObjectsPass(DIRECTORY, FILE_NAME);
        fleetArrives();
        qivMissionStart(7);
    }
    void TearDown() override { missionTestEnd(); }
    // The story at rest after its opening, the arrival started.
    static void arrivalBegins()
    {
        ASSERT_TRUE(missionTickUntil([] { return eventsIn("NullState"); }, 20));
        qivVarDefineWith("G_HarvestedRUs", 601);
        ASSERT_TRUE(missionTickUntil([] { return eventsIn("UnknownContactsWait"); }, 2));
    }
    // The arrival played to its end: the fleet is told to defend itself.
    static void arrivalEnds()
    {
        arrivalBegins();
        ASSERT_TRUE(missionTickUntil([] { return eventsIn("DefendMothership"); }, 120));
        ASSERT_TRUE(missionTickUntil([] { return eventsIn("NullState"); }, 2));
    }
};

TEST_F(Mission07Game, TheInitStartsEveryTeamInItsFirstState)
{
    EXPECT_STREQ("mission07", qivLevelName);
    const MissionTeamExpected rows[] = {
        {"P2Mothership", "P2Mothership", "Wait"},
        {"FuelPod1WAVE1", "PreAttackPod", "Dock"},
        {"FuelPod3WAVE2", "PreAttackPod", "Dock"},
        {"Swarmer1WAVE1", "PreAttackSwarm", "Dock"},
        {"Swarmer3WAVE2B", "PreAttackSwarm", "Dock"},
        {"Dummy1", "Events", "LocationCard"},
        {"NISTeam1", "", ""},
    };
    missionExpectTeams(rows);
    EXPECT_EQ(0, qivVarRead("G_HarvestedRUs"));
    EXPECT_EQ(size_t(1), callLogCountOf("qivSensorsStatic")) << "the init's full static";
    EXPECT_EQ(std::vector<std::string>(), missionUnsavableTeams(mission07WatchTable));
}

TEST(Mission07, TheStaticFallsWithTheResourcesLeft)
{
    const struct {
        int32_t left;
        int32_t atStart;
        int32_t level;
    } rows[] = {{1000, 1000, 160}, {500, 1000, 80}, {0, 1000, 0}, {0, 0, 0}, {3, 7, 68}, {20000000, 20000000, 160}};
    for (const auto& row : rows) {
        EXPECT_EQ(row.level, mission07StaticLevel(row.left, row.atStart)) << row.left << " of " << row.atStart;
    }
}

// The opening: the location card, the harvest order, the larger hull drive
// opened 15 to 25 s after the start unless the player has it.
TEST_F(Mission07Game, TheOpeningOrdersTheHarvestAndOpensTheHullDrive)
{
    ASSERT_TRUE(missionTickUntil([] { return eventsIn("NullState"); }, 20));
    EXPECT_TRUE(missionObjectiveExists("Harvest"));
    EXPECT_EQ(1, missionStored("Dummy1.InNullState"));
    ASSERT_TRUE(missionTickUntil([] { return qivTechResearchAllowed("MassDrive1Mt") != 0; }, 20));
    const std::vector<uint32_t> expected = {0x1000121Cu, 0x10001213u};
    EXPECT_EQ(expected, missionSpeechEvents());
    SubtitleEntry card = {};
    ASSERT_TRUE(subtitleQueuedGet(0, &card));
    EXPECT_NE(nullptr, std::strstr(card.text, "The Mirel Nebula"));

    TearDown();
    SetUp();
    qivTechGrant("MassDrive1Mt");
    missionTickSeconds(30);
    EXPECT_EQ(0, timerDone("Tech1Mt")) << "never started";
    EXPECT_EQ(std::vector<uint32_t>({0x1000121Cu}), missionSpeechEvents());
}

// More than 600 units taken start the arrival; a heavy cruiser starts it
// too, and the second trigger starts it again.
TEST_F(Mission07Game, TheArrivalStartsOnTheHarvestOrAHeavyCruiser)
{
    ASSERT_TRUE(missionTickUntil([] { return eventsIn("NullState"); }, 20));
    qivVarDefineWith("G_HarvestedRUs", 600);
    missionTickSeconds(2);
    EXPECT_TRUE(eventsIn("NullState"));
    qivVarDefineWith("G_HarvestedRUs", 601);
    ASSERT_TRUE(missionTickUntil([] { return eventsIn("UnknownContactsWait"); }, 2));
    ASSERT_TRUE(missionTickUntil([] { return mothershipIn("Reappear"); }, 2));
    ASSERT_TRUE(missionTickUntil([] { return eventsIn("LBXIn1"); }, 30));
    const Vector3 at = {2000.0f, 2000.0f, 0.0f};
    univNewShipLinked(HeavyCruiser, R1, &at, 0, 0);
    ASSERT_TRUE(missionTickUntil([] { return eventsIn("UnknownContactsWait"); }, 2)) << "started again";
    EXPECT_EQ(1, missionStored("Dummy1.P2MothershipIn"));
}

// Harvesting more than 1400 units marks the harvest done: the player's own
// harvest counts, not the units taken out of the level.
TEST_F(Mission07Game, HarvestingMoreThanFourteenHundredUnitsMarksTheHarvestDone)
{
    ASSERT_TRUE(missionTickUntil([] { return missionObjectiveExists("Harvest"); }, 20));
    for (const int32_t units : {1400, 1401}) {
        spCollectedResources = units;
        missionTickSeconds(1);
        EXPECT_EQ(units > 1400 ? 1 : 0, qivObjectiveState("Harvest")) << units;
    }
    spCollectedResources = 0;
}

// The arrival, the cinematic, the charge-up, the failed jump and the added
// research, with the enemy mothership on its way.  The states that speak on
// entry rest in "NullState" within their step: their lines tell them.
TEST_F(Mission07Game, TheModuleChargesAndTheFirstJumpFails)
{
    arrivalEnds();
    EXPECT_EQ(0, missionStored("PlayingNIS"));
    EXPECT_EQ(1, missionStored("Nis5Complete"));
    EXPECT_TRUE(missionObjectiveExists("DefendFleet"));
    EXPECT_TRUE(mothershipIn("InitialAttack") || mothershipIn("MidBattle"));
    EXPECT_STREQ("GenericMothershipSwarm", missionTeamMachine("NISTeam1"));
    const struct {
        uint32_t line;
        int32_t seconds; // at most, from the line before
    } charges[] = {{0x10000B14u, 31}, {0x10000B15u, 421}, {0x10000A29u, 61}};
    for (const auto& charge : charges) {
        ASSERT_TRUE(missionTickUntil([&] { return spoken(charge.line) == 1; }, charge.seconds)) << charge.line;
    }
    ASSERT_TRUE(missionTickUntil([] { return eventsIn("Engage"); }, 20));
    EXPECT_EQ(1, qivObjectiveState("DefendFleet"));
    EXPECT_TRUE(missionObjectiveExists("Hyperspace"));
    EXPECT_TRUE(mothershipIn("EndBattleDelay") || mothershipIn("EndBattle")) << "told the player powered up";
    // The player tries to jump: the held jump fails.  (Until its watch has
    // emptied the game messages, their queue is full of the fleet's moves.)
    missionTickSeconds(1);
    tutGameMessage("Game_HyperspaceFailed");
    ASSERT_TRUE(missionTickUntil([] { return spoken(0x10000B16u) == 1; }, 2));
    ASSERT_TRUE(missionTickUntil([] { return spoken(0x100012FFu) == 1; }, 20));
    missionTickSeconds(1);
    EXPECT_TRUE(eventsIn("NullState"));
    EXPECT_FALSE(missionObjectiveExists("Hyperspace"));
    EXPECT_EQ(0, qivObjectiveState("DefendFleet")) << "defending again";
    ASSERT_TRUE(missionTickUntil([] { return spoken(0x10001302u) == 1; }, 46));
    EXPECT_EQ(1, qivTechResearchAllowed("TargetingSystems"));
    EXPECT_EQ(std::vector<std::string>(), missionUnsavableTeams(mission07WatchTable));
}

// A click on the defence objective replays its line and restarts the first
// charge-up timer; once the charge-up has played, a click only replays the
// line and the timer is never consumed again.
TEST_F(Mission07Game, ClickingDefendFleetRestartsTheFirstChargeUp)
{
    arrivalEnds();
    missionTickSeconds(20);
    poClickMessage("DefendFleet");
    missionTickSeconds(1);
    EXPECT_EQ(size_t(2), spoken(0x10001226u));
    missionTickSeconds(20);
    EXPECT_EQ(size_t(0), spoken(0x10000B14u)) << "the 30 s began again";
    ASSERT_TRUE(missionTickUntil([] { return spoken(0x10000B14u) == 1; }, 11));
    poClickMessage("DefendFleet");
    missionTickSeconds(35);
    EXPECT_EQ(size_t(3), spoken(0x10001226u));
    EXPECT_EQ(size_t(1), spoken(0x10000B14u));
    EXPECT_EQ(1, timerDone("Dummy1.ChargeUpTimer1")) << "its step has played: kept";
}

// The research timer started by the swarms' trouble and again later leads
// to one added research.
TEST_F(Mission07Game, TwoResearchTimersAddTheResearchOnce)
{
    arrivalEnds();
    post("Dummy1", "MoSwarmersInTrouble");
    missionTickSeconds(1);
    EXPECT_EQ(0, timerDone("Dummy1.ResearchTimer")) << "running";
    ASSERT_TRUE(missionTickUntil([] { return spoken(0x10001302u) == 1; }, 46));
    EXPECT_EQ(1, qivTechResearchAllowed("TargetingSystems"));
    timerRun("Dummy1.ResearchTimer", 0);
    missionTickSeconds(3);
    EXPECT_EQ(size_t(1), spoken(0x10001302u));
    EXPECT_EQ(1, timerDone("Dummy1.ResearchTimer"));
}

// The escape: the camera follows the fleeing mothership for 14 s, unless
// the player changes the focus himself, and the hyperspace objective comes
// after 20 s.
TEST_F(Mission07Game, TheEnemyMothershipEscapesAndTheJumpOpens)
{
    for (const bool playerFocuses : {false, true}) {
        SCOPED_TRACE(playerFocuses ? "the player focuses" : "the camera follows");
        TearDown();
        SetUp();
        arrivalEnds();
        post("Dummy1", "P2MothershipBlowin");
        ASSERT_TRUE(missionTickUntil([] { return eventsIn("P2MothershipEscapes"); }, 2));
        callLogClear();
        if (playerFocuses) {
            tutGameMessage("KB_Focus");
        }
        missionTickSeconds(15);
        EXPECT_EQ(playerFocuses ? size_t(0) : size_t(2), callLogCountOf("qivCameraFocusCancel"));
        ASSERT_TRUE(missionTickUntil([] { return eventsIn("HyperspaceBack"); }, 6));
        EXPECT_EQ(0, missionStored("Dummy1.P2MothershipIn"));
        EXPECT_TRUE(missionObjectiveExists("Hyperspace"));
        EXPECT_EQ(1, qivObjectiveState("DefendFleet"));
        ASSERT_TRUE(missionTickUntil([] { return eventsIn("FinalState"); }, 40));
        // The dispatch has ended: the charge-up no longer plays.
        timerRun("Dummy1.ChargeUpTimer1", 0);
        missionTickSeconds(2);
        EXPECT_TRUE(eventsIn("FinalState"));
    }
}

// The enemy mothership destroyed: every computer team rams the player's
// mothership, and the story jumps to its end without the escape camera.
TEST_F(Mission07Game, TheEnemyMothershipDestroyedEndsTheStory)
{
    arrivalEnds();
    missionTeamDestroy("P2Mothership");
    ASSERT_TRUE(missionTickUntil([] { return missionStored("MothershipDead") == 1; }, 3));
    EXPECT_TRUE(mothershipIn("NullState"));
    ASSERT_TRUE(missionTickUntil([] { return eventsIn("HyperspaceBack"); }, 3));
    EXPECT_EQ(1, missionStored("Dummy1.P2MothershipIn")) << "no escape: still set";
}

// The mothership dodges by hyperspace at 45 percent health or less, not at
// 46; once it attacks the player's mothership the same health makes it
// leave, kept at 15 percent while its swarmers come home.
TEST_F(Mission07Game, TheEnemyMothershipDodgesOrLeavesWhenHurt)
{
    arrivalEnds();
    ASSERT_TRUE(missionTickUntil([] { return mothershipIn("MidBattle"); }, 80));
    setTeamHealth("P2Mothership", 46);
    missionTickSeconds(1);
    EXPECT_FALSE(mothershipIn("HyperDodge"));
    setTeamHealth("P2Mothership", 45);
    ASSERT_TRUE(missionTickUntil([] { return mothershipIn("HyperDodge"); }, 2));
    ASSERT_TRUE(missionTickUntil([] { return mothershipIn("HypeDodgeIn"); }, 17));
    ASSERT_TRUE(missionTickUntil([] { return mothershipIn("MidBattle"); }, 5));
    EXPECT_EQ(0, missionStored("P2Mothership.DodgingOrOuttaHere"));
    variableSet("P2Mothership.AttackingMothership", 1);
    setTeamHealth("P2Mothership", 5);
    ASSERT_TRUE(missionTickUntil([] { return mothershipIn("GetOuttaHere"); }, 2));
    missionTickSeconds(1);
    EXPECT_EQ(15, healthPercent("P2Mothership"));
}

// The waves go on trouble messages while the computer has pods and
// swarmers enough: at waves 2 and 4 only the resource swarms' trouble
// counts, and the kind of the first wave set stays set.
TEST_F(Mission07Game, TroubleMessagesSendTheWaves)
{
    arrivalEnds();
    ASSERT_TRUE(missionTickUntil([] { return mothershipIn("MidBattle"); }, 80));
    EXPECT_EQ(1, missionStored("P2Mothership.WaveNum"));
    // Two fuel pods in space: with the swarmers aboard, enough of both.
    for (const float y : {0.0f, 500.0f}) {
        const Vector3 at = {-30000.0f, y, 0.0f};
        univNewShipLinked(P2FuelPod, P2, &at, 1, 0);
    }
    const struct {
        const char* trouble;
        int32_t waveAfter;
        const char* team;      // a team of the wave sent, or null
        const char* orderKind; // the order variable it sets
    } rows[] = {
        {"ResSwarmersInTrouble", 2, "Swarmer1WAVE1", "ResourceSwarm"},
        {"MoSwarmersInTrouble", 2, nullptr, nullptr}, // kept for later: wave 2
        {"ResDefSwarmersInTrouble", 3, "Swarmer1WAVE2B", "ResourceSwarm"},
        {nullptr, 4, "Swarmer2WAVE1", "MothershipSwarm"}, // the kept message
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.trouble != nullptr ? row.trouble : "the kept message");
        if (row.trouble != nullptr) {
            post("P2Mothership", row.trouble);
        }
        timerEnd("P2Mothership.DownTime");
        missionTickSeconds(1);
        EXPECT_EQ(row.waveAfter, missionStored("P2Mothership.WaveNum"));
        if (row.team == nullptr) {
            EXPECT_TRUE(mothershipIn("MidBattle"));
            continue;
        }
        EXPECT_TRUE(mothershipIn("SecondAttack"));
        ASSERT_TRUE(missionTickUntil([&] { return missionTeamIn(row.team, "WaitToLaunch"); }, 2));
        EXPECT_EQ(1, missionStored((std::string(row.team) + "." + row.orderKind).c_str()));
        timerEnd("P2Mothership.AttackTimer");
        ASSERT_TRUE(missionTickUntil([] { return mothershipIn("MidBattle"); }, 2));
    }
    EXPECT_EQ(1, missionStored("P2Mothership.ResSwarmers"));
    EXPECT_EQ(1, missionStored("P2Mothership.ResDefSwarmers"));
    EXPECT_EQ(1, missionStored("P2Mothership.MoSwarmers"));
}

// A docked team takes the first order in its test order, not the first to
// arrive; the other stays unread.  After 15 s it runs the order's machine.
TEST_F(Mission07Game, ADockedTeamTakesTheFirstOrderInItsTestOrder)
{
    missionTickSeconds(1);
    post("Swarmer2WAVE1", "MothershipSwarm");
    post("Swarmer2WAVE1", "DefendMothership");
    ASSERT_TRUE(missionTickUntil([] { return missionTeamIn("Swarmer2WAVE1", "WaitToLaunch"); }, 2));
    EXPECT_EQ(1, missionStored("Swarmer2WAVE1.DefendMothership"));
    EXPECT_EQ(0, missionStored("Swarmer2WAVE1.MothershipSwarm"));
    ASSERT_TRUE(
        missionTickUntil([] { return std::string(missionTeamMachine("Swarmer2WAVE1")) == "DefendMothership"; }, 17));
    EXPECT_EQ(2, qivSelectionCount(qivSelectionLookup("DefendMothership")));
    EXPECT_EQ(0, qivSelectionCount(qivTeamShipsByName("Swarmer2WAVE1"))) << "handed to the computer";
    EXPECT_EQ(1, aitTakeMessage(qivTeamByName("Swarmer2WAVE1"), "MothershipSwarm"));
    EXPECT_EQ(std::vector<std::string>(), missionUnsavableTeams(mission07WatchTable));
}

// A pod told to dock before its order is parked, and leaves again with the
// enemy mothership each time it says so.
TEST_F(Mission07Game, AParkedPodLeavesWithTheMothership)
{
    missionTickSeconds(1);
    post("FuelPod1WAVE1", "DockNow");
    ASSERT_TRUE(missionTickUntil([] { return missionTeamIn("FuelPod1WAVE1", "NullState"); }, 2));
    post("FuelPod1WAVE1", "ResourceSwarm");
    missionTickSeconds(2);
    EXPECT_TRUE(missionTeamIn("FuelPod1WAVE1", "NullState")) << "no order taken any more";
    callLogClear();
    post("FuelPod1WAVE1", "P2MothershipBlowin");
    missionTickSeconds(1);
    EXPECT_EQ(0, aitTakeMessage(qivTeamByName("FuelPod1WAVE1"), "P2MothershipBlowin")) << "taken";
}

// The swarm's losses: more ships lost than left reports trouble once per
// team, an empty selection its death once per team.
TEST_F(Mission07Game, ASwarmReportsTroubleAndDeathOncePerTeam)
{
    for (const char* team : {"NISTeam2", "NISTeam3"}) {
        AITeam* found = qivTeamByName(team);
        ASSERT_NE(nullptr, found);
        qivStartTeamMachine(mission07ResourcerSwarm.name, mission07ResourcerSwarm.init, mission07ResourcerSwarm.watch,
                            found);
    }
    SelectionBuffer* swarm = qivSelectionLookup("ResourcerSwarm");
    ASSERT_EQ(4, qivSelectionCount(swarm));
    AITeam* mothership = qivTeamByName("P2Mothership");
    const auto taken = [&](const char* message) {
        int32_t count = 0;
        while (aitTakeMessage(mothership, message) != 0) {
            ++count;
        }
        return count;
    };
    const auto lose = [](const char* team) { univDestroyShipNow(qivTeamShipsByName(team)->list->ship[0]); };
    lose("NISTeam2");
    missionTickSeconds(1);
    EXPECT_EQ(0, taken("ResSwarmersInTrouble")) << "one lost, three left";
    lose("NISTeam2");
    lose("NISTeam3");
    missionTickSeconds(1);
    // Each team counts from the selection as it found it: the first team
    // began at two ships, the second at four.
    EXPECT_EQ(1, taken("ResSwarmersInTrouble")) << "three lost, one left";
    EXPECT_EQ(1, missionStored("NISTeam2.DeadResSwarmers"));
    EXPECT_EQ(3, missionStored("NISTeam3.DeadResSwarmers"));
    lose("NISTeam3");
    missionTickSeconds(2);
    EXPECT_EQ(1, taken("ResSwarmersInTrouble")) << "the first team's, once";
    EXPECT_EQ(2, taken("ResSwarmersDead")) << "once per team";
    missionTickSeconds(2);
    EXPECT_EQ(0, taken("ResSwarmersInTrouble") + taken("ResSwarmersDead"));
}

// The story's states after each tick, the digests, and a save once.
struct StoryRun {
    std::vector<std::string> states;
    std::vector<uint64_t> hashes;
    int saveTick = -1;
    int endTick = -1;
    std::string digestAtSave;
    size_t statesAtSave = 0;
};

// Ticks from..to-1 until the fleet is told to defend itself; the harvest
// trigger comes at 20 s.  With a save name the game is saved 2 s after the
// story entered the save state.
void playArrival(StoryRun* run, int from, int to, const char* saveName = nullptr)
{
    int saveTick = -1;
    for (int t = from; t < to && run->endTick < 0; ++t) {
        if (t == 20 * MISSION_TICKS_PER_SECOND) {
            qivVarDefineWith("G_HarvestedRUs", 601);
        }
        missionTickOnce();
        run->hashes.push_back(universeDigestHash());
        const std::string state = missionTeamState("Dummy1");
        if (run->states.empty() || run->states.back() != state) {
            run->states.push_back(state);
        }
        if (state == "DefendMothership") {
            run->endTick = t;
        }
        if (saveName != nullptr && saveTick < 0 && state == "UnknownContacts") {
            saveTick = t + 2 * MISSION_TICKS_PER_SECOND;
        }
        if (t == saveTick) {
            ASSERT_EQ(1, sgWriteGameFile(saveName));
            run->saveTick = t;
            run->digestAtSave = universeDigest();
            run->statesAtSave = run->states.size();
        }
    }
}

TEST(Mission07, SavedInsideTheArrivalItPlaysOnAsTheStraightRun)
{
    mkdir(OV_BINARY_DIR "/data/SavedGames", 0755);
    const std::string name = "SavedGames\\mission07-" + std::to_string(getpid());
    const auto begin = [] {
        missionGameBegin(7, DIRECTORY, FILE_NAME);
        spGameInputLocked = 1;
        speechRequestsClear();
    };
    const auto end = [] {
        spGameInputLocked = 0;
        missionGameEnd();
    };
    constexpr int TICKS = 200 * MISSION_TICKS_PER_SECOND;
    StoryRun straight;
    begin();
    missionGameComputerPlayer();
    levelReadObjectsPass(DIRECTORY, FILE_NAME);
    fleetArrives();
    qivMissionStart(7);
    playArrival(&straight, 0, TICKS, name.c_str());
    end();
    ASSERT_GE(straight.saveTick, 0) << "the arrival was reached";
    ASSERT_GE(straight.endTick, 0);

    StoryRun loaded;
    begin();
    const bool opened = sgOpenGameFile(name.c_str()) == 1 && sgReadGameBody() == 1;
    fileRemove(name.c_str());
    ASSERT_TRUE(opened) << "the saved mission loads";
    EXPECT_EQ("", universeDigestDifference(straight.digestAtSave, universeDigest()));
    EXPECT_STREQ("UnknownContacts", missionTeamState("Dummy1"));
    EXPECT_EQ(size_t(0), missionSpeechEvents().size()) << "no line was asked for again";
    playArrival(&loaded, straight.saveTick + 1, TICKS);
    EXPECT_EQ(std::vector<std::string>(straight.states.begin() + std::ptrdiff_t(straight.statesAtSave) - 1,
                                       straight.states.end()),
              loaded.states);
    EXPECT_EQ(straight.endTick, loaded.endTick);
    EXPECT_EQ(std::vector<uint64_t>(straight.hashes.begin() + straight.saveTick + 1, straight.hashes.end()),
              loaded.hashes);
    end();
}

// The resourcer swarms' report brings the secondary objective 20 to 30 s
// later; a click on it replays its line.
TEST_F(Mission07Game, TheResourcersReportBringsTheirProtection)
{
    arrivalEnds();
    post("Dummy1", "ImTakingTheResourcers");
    missionTickSeconds(19);
    EXPECT_FALSE(missionObjectiveExists("ProtectResourcers"));
    ASSERT_TRUE(missionTickUntil([] { return missionObjectiveExists("ProtectResourcers"); }, 12));
    EXPECT_EQ(size_t(1), spoken(0x1000122Du));
    missionTickSeconds(1);
    poClickMessage("ProtectResourcers");
    missionTickSeconds(1);
    EXPECT_EQ(size_t(2), spoken(0x1000122Du));
    EXPECT_TRUE(eventsIn("NullState"));
}

// The mothership swarm's targets: the player's ships near the player's
// mothership of the first kind it has (here its resource ships), the
// dual-field frigates left out, damaged ships first; with none the team is
// handed over without a target list.
TEST_F(Mission07Game, TheMothershipSwarmChoosesItsTargets)
{
    enum Fleet { WHOLE, WITH_DUAL_FIELD, COLLECTOR_DAMAGED, MOTHERSHIP_ALONE };
    const struct {
        const char* name;
        Fleet fleet;
        int32_t targets; // how many, all collectors; 0: no target list
    } rows[] = {
        {"the fleet", WHOLE, 2},
        {"a dual-field frigate as well", WITH_DUAL_FIELD, 2},
        {"a collector damaged", COLLECTOR_DAMAGED, 1},
        {"the mothership alone", MOTHERSHIP_ALONE, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        TearDown();
        SetUp();
        if (row.fleet == WITH_DUAL_FIELD) {
            // The other race's frigate, in the player's fleet.
            const Vector3 at = {800.0f, -800.0f, 0.0f};
            univNewShipLinked(DFGFrigate, R2, &at, 0, 0);
        }
        bool damaged = false;
        for (ListNode* node = universe.ships.head; node != nullptr;) {
            auto* ship = static_cast<Ship*>(node->object);
            node = node->next;
            if (ship->owner != &universe.players[0] || ship->shipType == Mothership) {
                continue;
            }
            if (row.fleet == MOTHERSHIP_ALONE) {
                univDestroyShipNow(ship);
            } else if (row.fleet == COLLECTOR_DAMAGED && ship->shipType == ResourceCollector && !damaged) {
                ship->health = univShipStaticsOf(ship)->maxhealth * 0.4f;
                damaged = true;
            }
        }
        missionTickSeconds(1);
        qivStartTeamMachine(mission07MothershipSwarm.name, mission07MothershipSwarm.init,
                            mission07MothershipSwarm.watch, qivTeamByName("NISTeam1"));
        EXPECT_EQ(0, qivSelectionCount(qivTeamShipsByName("NISTeam1"))) << "handed to the computer";
        const SelectionList* targets = aiCurrentPlayer->swarmTargets;
        if (row.targets == 0) {
            EXPECT_EQ(nullptr, targets);
            continue;
        }
        ASSERT_NE(nullptr, targets);
        ASSERT_EQ(row.targets, targets->numShips);
        for (int32_t i = 0; i < targets->numShips; ++i) {
            EXPECT_EQ(ResourceCollector, targets->ship[i]->shipType);
        }
    }
}

// With no fuel pod in space the down time is cut short after 8 s, and the
// computer, short of pods, sends a resource wave.
TEST_F(Mission07Game, WithoutFuelPodsTheDownTimeEndsAfterEightSeconds)
{
    arrivalEnds();
    ASSERT_TRUE(missionTickUntil([] { return mothershipIn("MidBattle"); }, 80));
    ASSERT_TRUE(missionTickUntil([] { return mothershipIn("SecondAttack"); }, 11));
    EXPECT_EQ(2, missionStored("P2Mothership.WaveNum"));
    EXPECT_EQ(1, missionStored("P2Mothership.ResSwarmers"));
    EXPECT_EQ(1, missionStored("Swarmer1WAVE1.ResourceSwarm"));
}

// Attacked at the first wave, the mothership calls the first-wave teams to
// defend it without using the wave up.
TEST_F(Mission07Game, AttackedAtTheFirstWaveTheMothershipKeepsTheWave)
{
    arrivalEnds();
    ASSERT_TRUE(missionTickUntil([] { return mothershipIn("MidBattle"); }, 80));
    SelectionList* frigate = selListAlloc(1);
    frigate->numShips = 0;
    for (ListNode* node = universe.ships.head; node != nullptr; node = node->next) {
        auto* ship = static_cast<Ship*>(node->object);
        if (ship->owner == &universe.players[0] && ship->shipType == StandardFrigate) {
            frigate->ship[frigate->numShips++] = ship;
        }
    }
    ASSERT_EQ(1, frigate->numShips);
    Ship* mothership = qivTeamShipsByName("P2Mothership")->list->ship[0];
    frigate->ship[0]->position = {mothership->position.x + 1500.0f, mothership->position.y, mothership->position.z};
    SelectionList* target = selListDuplicate(qivTeamShipsByName("P2Mothership")->list, "target", 0);
    cmdAttackShips(&universe.orders, frigate, target);
    ASSERT_TRUE(missionTickUntil([] { return mothershipIn("DefendSelf"); }, 2));
    EXPECT_EQ(1, missionStored("P2Mothership.WaveNum"));
    ASSERT_TRUE(missionTickUntil([] { return missionTeamIn("Swarmer1WAVE1", "WaitToLaunch"); }, 2));
    EXPECT_EQ(1, missionStored("Swarmer1WAVE1.DefendMothership"));
    EXPECT_EQ(1, missionStored("FuelPod1WAVE1.DefendMothership"));
    EXPECT_EQ(0, missionStored("Swarmer1WAVE2A.DefendMothership"));
    memRelease(target);
    memRelease(frigate);
}

} // namespace
