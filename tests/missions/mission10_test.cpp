// Mission 10 on its level: the init starts the sixty-four machines and
// saves; the opening plays the station's cinematic and the outpost
// briefing, played or skipped; the radiation strikes only the ships outside
// the safe volumes, with the heavy dose for capital ships and collectors;
// the safe route is pointed out volume by volume; the carrier's alarm calls
// out its docked groups and its escape loses the mission; the station's
// alarm moves the route guards; the fighters rest once destroyed; the mine
// layers tour their points; a scripted player reaches hyperspace, and a game
// saved inside a briefing plays on as the straight run.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "../support/mission_play.h"
#include "ai/aimove.h"
#include "ai/aiplayer.h"
#include "ai/aiteam.h"
#include "ai/aivar.h"
#include "audio/subtitle.h"
#include "core/list.h"
#include "mission_script_steps.h"
#include "missions/missions.h"
#include "net/netcmd.h"
#include "script/qiv.h"
#include "script/qivgame.h"
#include "script/qivpresent.h"
#include "script/qivquery.h"
#include "script/qivvars.h"
#include "script/sp.h"
#include "universe/levelfile.h"
#include "universe/statics.h"
#include "universe/univ.h"
#include "universe/univnew.h"

namespace {

const char* const DIRECTORY = "SinglePlayer\\Mission10\\";
const char* const FILE_NAME = "Mission10.mission";

bool flowIn(const char* state)
{
    return missionStepIn("DummyTeam", state);
}

// A global timer of the script run out, from outside every script scope.
void timerRunsOut(const char* name)
{
    qivScope = QIV_SCOPE_LEVEL;
    qivTimerAddAndRun(name, 0);
}

// The fleet the campaign brings: the mothership just outside the safe
// volume of the start, where the radiation reaches it, the rest inside.
void playerFleet()
{
    const struct {
        int32_t type;
        Vector3 at;
    } fleet[] = {
        {Mothership, {0.0f, -10000.0f, 0.0f}},
        {ResourceCollector, {1500.0f, 0.0f, 0.0f}},
        {StandardFrigate, {0.0f, 1500.0f, 0.0f}},
        {LightInterceptor, {0.0f, -1500.0f, 0.0f}},
    };
    for (const auto& ship : fleet) {
        Ship* placed = univNewShipLinked(ship.type, R1, &ship.at, 0, 0);
        if (ship.type == Mothership) {
            universe.players[0].mothership = placed;
        }
    }
}

void beginGame(bool startMission)
{
    missionStepBegin(10, DIRECTORY, FILE_NAME, startMission, playerFleet);
}

bool firstTime(const char* flag)
{
    if (qivVarRead(flag) != 0) {
        return false;
    }
    qivVarDefineWith(flag, 1);
    return true;
}

void destroyDefences()
{
    for (int n = 1; n <= 45; ++n) {
        missionTeamDestroy(("DefenseFighterTeam" + std::to_string(n)).c_str());
    }
    for (int n = 1; n <= 5; ++n) {
        missionTeamDestroy(("StationDefFrig" + std::to_string(n)).c_str());
    }
}

// The player as the test plays it: the cinematic ends at once; once the
// briefings are over a strike craft flies into the station's volume, which
// sends the carrier away; the defences, the station and the carrier are
// destroyed once their objectives are given.
void playerStep()
{
    if (flowIn("NISing") && firstTime("G_TestNisPlayed")) {
        qivVarDefineWith("G_Nis6Complete", 1);
    }
    if (flowIn("Done") && missionStepStored("DummyTeam._VIFONCE004") != 0 && firstTime("G_TestIntruder")) {
        const Vector3 at = {0.0f, 39000.0f, 0.0f};
        univNewShipLinked(LightInterceptor, R1, &at, 0, 0);
    }
    if (missionObjectiveExists("DestroyDefenceForces") && firstTime("G_TestDefencesGone")) {
        destroyDefences();
        missionTeamDestroy("ResearchStation");
    }
    if (missionObjectiveExists("DestroyEnemyCarrier") && firstTime("G_TestCarrierGone")) {
        missionTeamDestroy("EliteCarrier");
    }
}

const MissionPlay PLAY = {
    "DummyTeam",
    {"DestroyResearchOutpost", "DestroyDefenceForces", "DestroyEnemyCarrier", "Hyperspace"},
    mission10WatchTable,
    playerStep,
};

constexpr int PLAY_SECONDS = 600;
constexpr int PLAY_TICKS = PLAY_SECONDS * MISSION_TICKS_PER_SECOND;

class Mission10Game : public MissionStepGame {
protected:
    void SetUp() override { beginGame(true); }
    void TearDown() override { missionTestEnd(); }
    // Plays the opening up to the hub, the cinematic ended at once.
    static void openingPlayed()
    {
        // The cinematic, not in the sample data, is skipped.
        ASSERT_TRUE(tickUntil([] { return flowIn("ResearchSensors"); }, 60));
        subtitleRegion1Idle = 1;
        ASSERT_TRUE(tickUntil([] { return flowIn("Done"); }, 2));
    }
};

TEST_F(Mission10Game, TheInitStartsEveryMachineInItsFirstStateAndSaves)
{
    const MissionTeamExpected rows[] = {
        {"EliteCarrier", "EliteCarrier", "WaitState"},
        {"AttackBomberTeam", "AttackBomberTeam", "Docking"},
        {"MultigunCorvetteTeam", "MultigunCorvetteTeam", "Docking"},
        {"CarrierTeam", "CarrierTeam", "Wait"},
        {"CarrierGuardTeam", "CarrierGuardTeam", "Wait"},
        {"MiddleAmbushTeam", "MiddleAmbushTeam", "Waitin"},
        {"HeavyInterceptorTeam", "HeavyInterceptorTeam", "Waiting"},
        {"MineLayingTeam1", "MineLayingTeam1", "Move1"},
        {"MineLayingTeam2", "MineLayingTeam2", "Move4"},
        {"MineLayingTeam3", "MineLayingTeam3", "Move7"},
        {"HeavyCorvettes", "HeavyCorvettes", "Waiting"},
        {"DefenseFighterTeam1", "DefenseFighterTeam", "Sitting"},
        {"DefenseFighterTeam45", "DefenseFighterTeam", "Sitting"},
        {"ResearchStation", "ResearchStation", "Nothing"},
        {"StationDefFrig1", "StationDefFrig", "Waiting"},
        {"StationDefFrig5", "StationDefFrig", "Waiting"},
        {"LowPathGuard", "LowPathGuard", "Waitin"},
        {"DummyTeam", "MissionFlow", ""},
    };
    missionExpectTeams(rows);
    EXPECT_EQ("SavedGames\\SinglePlayer\\10 - Sendar Station", missionAutosaveName());
    EXPECT_EQ(0, missionStepStored("RadDam"));
    EXPECT_EQ(0, qivVarRead("G_HelpMeOutHere"));
    EXPECT_EQ(0, qivVarRead("G_ProtectMe"));
    SubtitleEntry card = {};
    EXPECT_TRUE(subtitleQueuedGet(0, &card)) << "the location card comes after the autosave";
    EXPECT_EQ(std::vector<std::string>(), missionUnsavableTeams(mission10WatchTable));
}

// Each station frigate takes up the post of its own number.
TEST_F(Mission10Game, EachStationFrigateGoesToThePostOfItsNumber)
{
    for (int n = 1; n <= 5; ++n) {
        const std::string team = "StationDefFrig" + std::to_string(n);
        const AITeam* frigate = qivTeamByName(team.c_str());
        ASSERT_NE(nullptr, frigate->moves.head) << team;
        const auto* move = static_cast<const AITeamMove*>(frigate->moves.head->object);
        const float* post = qivPointByName(("FrigPoint" + std::to_string(n)).c_str());
        EXPECT_EQ(MOVE_MOVETO, move->moveType) << team;
        EXPECT_FLOAT_EQ(post[0], move->data.point.destination.x) << team;
        EXPECT_FLOAT_EQ(post[1], move->data.point.destination.y) << team;
    }
}

// The opening: the first line, the station's cinematic (skipped, as the
// sample data has none), then the outpost's objective, ping and pointer.  Played to its end the briefing
// adds its two closing lines; skipped, it goes straight to the hub; either
// way the hub's first run tells of the proximity detector.
TEST_F(Mission10Game, TheOpeningPlaysTheCinematicAndTheOutpostBriefingOrIsSkipped)
{
    const struct {
        bool skip;
        std::vector<std::string> states;
        std::vector<uint32_t> speech;
    } rows[] = {
        {false,
         {"", "Intro", "NisIntro", "NISing", "FIRadPING", "FIRadPointer", "FIRad", "FIRad2", "Done", "ResearchSensors"},
         {0x10000A66u, 0x10001269u, 0x10000A67u, 0x10001268u, 0x1000126Du}},
        {true,
         {"", "Intro", "NisIntro", "NISing", "FIRadPING", "Done", "ResearchSensors"},
         {0x10000A66u, 0x10001269u, 0x1000126Du}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.skip ? "skipped" : "played");
        missionTestEnd();
        beginGame(true);
        std::vector<std::string> states = {missionTeamState("DummyTeam")};
        for (int tick = 0; tick < 120 * MISSION_TICKS_PER_SECOND && states.back() != "ResearchSensors"; ++tick) {
            if (row.skip && states.back() == "FIRadPING") {
                subtitleRegion1Idle = 2;
            }
            spGameInputLocked = 1;
            univTickUpdate(UNIV_TICK_SECONDS);
            if (states.back() != missionTeamState("DummyTeam")) {
                states.push_back(missionTeamState("DummyTeam"));
            }
        }
        EXPECT_EQ(row.states, states);
        EXPECT_EQ(row.speech, missionSpeechEvents());
        EXPECT_TRUE(missionObjectiveExists("DestroyResearchOutpost"));
        EXPECT_EQ(1, qivPingRemove("Research Station"));
        EXPECT_EQ(0, univPausedByScript) << "the universe runs again";
        EXPECT_EQ(1, qivVarRead("G_GotProx"));
        tickFor(2);
        EXPECT_EQ(1, qivTechResearchAllowed("ProximityDetector"));
    }
}

// Every fourth run of the mission watch strikes every ship outside the safe
// volumes: capital ships and collectors with one draw of 180 to 220, strike
// craft with one of 50 to 80; ships inside a safe volume are spared.
TEST_F(Mission10Game, TheRadiationStrikesOnlyOutsideTheSafeVolumes)
{
    const struct {
        int32_t type;
        Vector3 at;
        int32_t low, high; // the loss of one pass
    } rows[] = {
        {Carrier, {-40000.0f, 0.0f, 0.0f}, 180, 220},
        {ResourceCollector, {-40000.0f, 3000.0f, 0.0f}, 180, 220},
        {LightInterceptor, {-40000.0f, -3000.0f, 0.0f}, 50, 80},
        {StandardFrigate, {0.0f, 3000.0f, 0.0f}, 0, 0},
        {LightInterceptor, {-21000.0f, 20000.0f, 20000.0f}, 0, 0}, // in the first high zone
    };
    std::vector<Ship*> ships;
    for (const auto& row : rows) {
        ships.push_back(univNewShipLinked(row.type, R1, &row.at, 0, 0));
    }
    // Up to the first pass, then through one more.
    ASSERT_TRUE(tickUntil([] { return missionStepStored("RadDam") == 3; }, 5));
    std::vector<float> before;
    for (const Ship* ship : ships) {
        before.push_back(ship->health);
    }
    ASSERT_TRUE(tickUntil([] { return missionStepStored("RadDam") == 0; }, 2));
    for (size_t i = 0; i < ships.size(); ++i) {
        const float loss = before[i] - ships[i]->health;
        EXPECT_GE(loss, float(rows[i].low)) << i;
        EXPECT_LE(loss, float(rows[i].high)) << i;
    }
    EXPECT_FLOAT_EQ(before[0] - ships[0]->health, before[1] - ships[1]->health) << "one draw per group";
    EXPECT_EQ(4, qivSelectionCount(qivSelectionByName("PlayerDamaged"))) << "three and the mothership";
    EXPECT_EQ(0, qivSelectionCount(qivSelectionByName("RDamaged")));
}

// The player struck by the radiation is shown the safe route: the sensors
// open, the route's five high zones and then the station are pointed out,
// and the briefing ends at the hub; a skip while a pointer stands ends it at
// once.
TEST_F(Mission10Game, TheSafeRouteIsPointedOutOrSkipped)
{
    openingPlayed();
    ASSERT_TRUE(tickUntil([] { return flowIn("SafeOpenSensors"); }, 10));
    std::vector<std::string> states = {"SafeOpenSensors"};
    while (!flowIn("Done") && states.size() < 20) {
        tickFor(1);
        if (states.back() != missionTeamState("DummyTeam")) {
            states.push_back(missionTeamState("DummyTeam"));
        }
    }
    EXPECT_EQ(
        (std::vector<std::string>{"SafeOpenSensors", "FISafe", "FISafePointer1", "FISafePointer2", "FISafePointer3",
                                  "FISafePointer4", "FISafePointer5", "FISafePointerStation", "SafeTransOut", "Done"}),
        states);
    EXPECT_EQ(0x1000130Du, missionSpeechEvents().back());

    missionTestEnd();
    beginGame(true);
    openingPlayed();
    ASSERT_TRUE(tickUntil([] { return flowIn("FISafePointer3"); }, 20));
    subtitleRegion1Idle = 2;
    ASSERT_TRUE(tickUntil([] { return !flowIn("FISafePointer3"); }, 2));
    EXPECT_TRUE(flowIn("Done")) << missionTeamState("DummyTeam");
    EXPECT_EQ(0, univPausedByScript);
}

// Under attack, or once its timer has run out, the carrier calls out its
// docked groups, which launch; told to go, it flies its route and, within
// 1000 of its jump point, leaves and the mission is lost.
TEST_F(Mission10Game, TheCarrierCallsOutItsGroupsAndItsEscapeLosesTheMission)
{
    tickFor(2);
    EXPECT_EQ(0, qivVarRead("G_HelpMeOutHere"));
    timerRunsOut("G_TimerForQuenna");
    tickFor(1);
    EXPECT_EQ(1, qivVarRead("G_HelpMeOutHere"));
    ASSERT_TRUE(tickUntil([] { return missionStepIn("AttackBomberTeam", "Attack"); }, 2));
    EXPECT_TRUE(missionStepIn("MultigunCorvetteTeam", "Attack"));

    aitPostMessage(nullptr, qivTeamByName("EliteCarrier"), "WereOuttaHere");
    ASSERT_TRUE(tickUntil([] { return missionStepIn("EliteCarrier", "TakeOffState"); }, 2));
    // Its flight is the computer player's; here it is at each point of its
    // route as soon as it makes for it.
    const AITeam* carrier = qivTeamByName("EliteCarrier");
    ASSERT_TRUE(tickUntil(
        [carrier] {
            const AITeamMove* move = carrier->curMove;
            if (move != nullptr && move->moveType == MOVE_PATHPOINT) {
                missionStepPlaceTeam("EliteCarrier", move->data.point.destination);
            }
            return missionStepIn("EliteCarrier", "SolongSucker");
        },
        60));
    EXPECT_FALSE(missionLost());
    missionStepPlaceTeam("EliteCarrier", {75500.0f, 40000.0f, 0.0f});
    ASSERT_TRUE(tickUntil([] { return missionStepIn("EliteCarrier", "ItsOver"); }, 2));
    EXPECT_TRUE(missionLost());
}

// With its carrier destroyed a launched group stays in its attack, with
// nothing left to attack.
TEST_F(Mission10Game, AnEscortWhoseCarrierIsLostStaysInItsAttack)
{
    timerRunsOut("G_TimerForQuenna");
    ASSERT_TRUE(tickUntil([] { return missionStepIn("AttackBomberTeam", "Attack"); }, 3));
    missionTeamDestroy("EliteCarrier");
    tickFor(3);
    EXPECT_TRUE(missionStepIn("AttackBomberTeam", "Attack"));
    EXPECT_TRUE(missionStepIn("MultigunCorvetteTeam", "Attack"));
}

// The player's ships in the station's volume start the attack on the
// defences, which sends the carrier away; a click on the defences'
// objective tells it again, sends the carrier the word again and restarts
// its timer.
TEST_F(Mission10Game, TheAttackOnTheDefencesIsToldAgainWhenItsObjectiveIsClicked)
{
    openingPlayed();
    ASSERT_TRUE(tickUntil([] { return flowIn("SafeOpenSensors"); }, 10)) << "the mothership was struck";
    ASSERT_TRUE(tickUntil([] { return flowIn("Done"); }, 30));
    const Vector3 inside = {0.0f, 39000.0f, 0.0f};
    univNewShipLinked(LightInterceptor, R1, &inside, 0, 0);
    ASSERT_TRUE(tickUntil([] { return flowIn("ATimeToKill"); }, 5));
    EXPECT_TRUE(missionObjectiveExists("DestroyDefenceForces"));
    ASSERT_TRUE(tickUntil([] { return missionStepIn("EliteCarrier", "TakeOffState"); }, 2));
    subtitleRegion1Idle = 1;
    ASSERT_TRUE(tickUntil([] { return flowIn("Done"); }, 2));
    tickFor(5);
    qivVarDefineWith("G_CLICK_DestroyDefenceForces", 1);
    ASSERT_TRUE(tickUntil([] { return flowIn("ATimeToKill"); }, 2));
    qivScope = QIV_SCOPE_LEVEL;
    EXPECT_GE(qivTimerSecondsLeft("G_TimerForQuenna"), 29) << "restarted";
    const std::vector<uint32_t> speech = missionSpeechEvents();
    EXPECT_EQ(2, std::count(speech.begin(), speech.end(), 0x1000126Fu));
}

// The station's alarm goes up while the player's ships are within 15000 of
// it, and the route guards then go for them; it goes down when they are
// gone, and the guards return to their posts.
TEST_F(Mission10Game, TheStationsAlarmSendsTheRouteGuardsAndCallsThemBack)
{
    tickFor(1);
    EXPECT_EQ(0, qivVarRead("G_ProtectMe"));
    const Vector3 near = {0.0f, 52000.0f, 8000.0f};
    Ship* intruder = univNewShipLinked(LightInterceptor, R1, &near, 0, 0);
    ASSERT_TRUE(tickUntil([] { return qivVarRead("G_ProtectMe") == 1; }, 2));
    ASSERT_TRUE(tickUntil([] { return missionStepIn("MiddleAmbushTeam", "GoingToWork"); }, 2));
    EXPECT_TRUE(missionStepIn("LowPathGuard", "GoingToWork"));
    const Vector3 away = {-60000.0f, -60000.0f, 0.0f};
    univObjPlace(intruder, &away, false);
    ASSERT_TRUE(tickUntil([] { return qivVarRead("G_ProtectMe") == 0; }, 2));
    ASSERT_TRUE(tickUntil([] { return missionStepIn("MiddleAmbushTeam", "Waitin"); }, 2));
    EXPECT_TRUE(missionStepIn("LowPathGuard", "Waitin"));
}

// A route guard already fighting near its post keeps to its own targets
// while the station calls, and goes to the station only once they are gone
// and it is back in "Waitin".
TEST_F(Mission10Game, ARouteGuardInItsAttackKeepsToItsTargetsWhileTheStationCalls)
{
    const Vector3 byThePost = {3000.0f, 24000.0f, 0.0f};
    Ship* raider = univNewShipLinked(LightInterceptor, R1, &byThePost, 0, 0);
    ASSERT_TRUE(tickUntil([] { return missionStepIn("MiddleAmbushTeam", "Attack"); }, 2));
    const Vector3 byTheStation = {0.0f, 52000.0f, 8000.0f};
    univNewShipLinked(LightInterceptor, R1, &byTheStation, 0, 0);
    ASSERT_TRUE(tickUntil([] { return qivVarRead("G_ProtectMe") == 1; }, 2));
    tickFor(2);
    EXPECT_TRUE(missionStepIn("MiddleAmbushTeam", "Attack"));
    const Vector3 away = {-60000.0f, -60000.0f, 0.0f};
    univObjPlace(raider, &away, false);
    ASSERT_TRUE(tickUntil([] { return missionStepIn("MiddleAmbushTeam", "Waitin"); }, 2));
    EXPECT_TRUE(tickUntil([] { return missionStepIn("MiddleAmbushTeam", "GoingToWork"); }, 2));
}

// A station frigate called out by an intruder near it goes first for the
// station's attacker, farther away.
TEST_F(Mission10Game, AStationFrigatePrefersTheStationsAttackers)
{
    const float* post = qivPointByName("FrigPoint1");
    const Vector3 nearFrigate = {post[0], post[1] + 500.0f, 0.0f};
    univNewShipLinked(LightInterceptor, R1, &nearFrigate, 0, 0);
    const Vector3 apart = {8000.0f, 48000.0f, 3000.0f};
    Ship* attacker = univNewShipLinked(LightInterceptor, R1, &apart, 0, 0);
    SelectionBuffer* attackers = qivSelectionByName("TestAttackers");
    selBufferAppend(attackers, attacker);
    netcmdAttackShips(&universe.orders, attackers->list, qivTeamShipsByName("ResearchStation")->list);
    missionStepPlaceTeam("StationDefFrig1", {post[0], post[1], post[2]});
    ASSERT_TRUE(tickUntil([] { return missionStepIn("StationDefFrig1", "Attacking"); }, 2));
    tickFor(1);
    const AITeam* frigate = qivTeamByName("StationDefFrig1");
    ASSERT_NE(nullptr, frigate->moves.head);
    const auto* move = static_cast<const AITeamMove*>(frigate->moves.head->object);
    ASSERT_NE(nullptr, move->targets);
    EXPECT_EQ(attacker, move->targets->ship[0]);
}

// A fighter team whose last ship is gone rests in "Dead" for good, while the
// others go for an intruder inside the station's defence volume.
TEST_F(Mission10Game, AFighterTeamWithoutShipsRestsForGood)
{
    missionTeamDestroy("DefenseFighterTeam1");
    const Vector3 inside = {4500.0f, 41000.0f, 0.0f};
    univNewShipLinked(LightInterceptor, R1, &inside, 0, 0);
    ASSERT_TRUE(tickUntil([] { return missionStepIn("DefenseFighterTeam2", "Attacking"); }, 2));
    EXPECT_TRUE(missionStepIn("DefenseFighterTeam1", "Dead"));
    tickFor(3);
    EXPECT_TRUE(missionStepIn("DefenseFighterTeam1", "Dead"));
    EXPECT_GT(qivSelectionCount(qivSelectionByName("StationDefTargets")), 0);
}

// A mine layer toggles at each point, waits 120 s at every point but the
// last and at the last until 900 s after it left the first; the first
// team's second drop tells the fleet intelligence once.
TEST_F(Mission10Game, TheMineLayersTourTheirPoints)
{
    const struct {
        const char* team;
        std::vector<std::string> tour; // from the first point round to it again
        bool minesLaidTold;            // by the first team's second drop
    } rows[] = {
        {"MineLayingTeam1", {"Move1", "Laying1", "Move2", "Laying2", "Move3", "Laying3", "Move1"}, true},
        {"MineLayingTeam3",
         {"Move7", "Laying7", "Move8", "Laying8", "Move9", "Laying9", "Move10", "Laying10", "Move7"},
         false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.team);
        missionTestEnd();
        beginGame(true);
        const char* const team = row.team;
        const std::string second = row.tour[2];
        std::vector<std::string> states = {missionTeamState(team)};
        int left = -1;
        int back = -1;
        for (int now = 0; now < 1200 && states.size() < row.tour.size(); ++now) {
            const std::string state = missionTeamState(team);
            if (state.rfind("Move", 0) == 0) {
                const float* point = qivPointByName(("MinePoint" + state.substr(4)).c_str());
                missionStepPlaceTeam(team, {point[0], point[1], point[2]});
            }
            tickFor(1);
            if (states.back() != missionTeamState(team)) {
                states.push_back(missionTeamState(team));
                left = states.back() == second ? now : left;
                back = states.size() == row.tour.size() ? now : back;
            }
        }
        EXPECT_EQ(row.tour, states);
        EXPECT_NEAR(900, back - left, 2) << "the tour starts again 900 s after leaving the first point";
        if (row.minesLaidTold) {
            EXPECT_EQ(1, qivTechResearchAllowed("MineLayerTech")) << "the mine layer's briefing was told";
        }
    }
}

// Once the outpost, the defences and the carrier are all destroyed, the
// all-done line plays and the hyperspace objective comes, once.
TEST_F(Mission10Game, HyperspaceComesOnceAllThreeObjectivesAreDone)
{
    for (const char* objective : {"DestroyResearchOutpost", "DestroyEnemyCarrier", "DestroyDefenceForces"}) {
        qivObjectiveAddPrimary(objective, "text", "text");
    }
    missionTeamDestroy("ResearchStation");
    missionTeamDestroy("EliteCarrier");
    tickFor(2);
    EXPECT_FALSE(missionObjectiveExists("Hyperspace")) << "the defences still stand";
    destroyDefences();
    tickFor(2);
    EXPECT_TRUE(missionObjectiveExists("Hyperspace"));
    std::vector<uint32_t> speech = missionSpeechEvents();
    EXPECT_EQ(1, std::count(speech.begin(), speech.end(), 0x10001272u));
    tickFor(2);
    speech = missionSpeechEvents();
    EXPECT_EQ(1, std::count(speech.begin(), speech.end(), 0x10001272u)) << "once";
}

// A target destroyed before its briefing gives the objective still counts:
// the objective is marked done once it is given, and hyperspace comes.
TEST_F(Mission10Game, ATargetDestroyedBeforeItsObjectiveIsGivenStillCounts)
{
    qivObjectiveAddPrimary("DestroyResearchOutpost", "text", "text");
    missionTeamDestroy("ResearchStation");
    missionTeamDestroy("EliteCarrier");
    destroyDefences();
    tickFor(2);
    EXPECT_EQ(1, qivObjectiveState("DestroyResearchOutpost"));
    for (const char* objective : {"DestroyEnemyCarrier", "DestroyDefenceForces"}) {
        qivObjectiveAddPrimary(objective, "text", "text");
    }
    tickFor(2);
    EXPECT_EQ(1, qivObjectiveState("DestroyEnemyCarrier"));
    EXPECT_EQ(1, qivObjectiveState("DestroyDefenceForces"));
    EXPECT_TRUE(missionObjectiveExists("Hyperspace"));
}

TEST(Mission10, ThePlayerDestroysTheStationAndItsGuardsAndReachesHyperspace)
{
    beginGame(true);
    const MissionPlaythrough run = missionPlayThrough(PLAY, PLAY_TICKS);
    ASSERT_GE(run.endTick, 0) << "the mission reaches its hyperspace objective";
    EXPECT_EQ(std::vector<std::string>(), run.unsavable) << "every watch can be saved";
    EXPECT_EQ((std::vector<std::string>{"DestroyResearchOutpost", "DestroyDefenceForces", "DestroyEnemyCarrier",
                                        "Hyperspace"}),
              run.objectives);
    EXPECT_FALSE(missionLost());
    missionTestEnd();
}

TEST(Mission10, SavedInsideABriefingItPlaysOnAsTheStraightRun)
{
    const std::string name = "SavedGames\\mission10-" + std::to_string(getpid());
    missionPlaySavedAndLoaded(PLAY, name.c_str(), "FISafePointer2", MISSION_TICKS_PER_SECOND / 2, PLAY_TICKS, beginGame,
                              missionTestEnd);
}

} // namespace
