// Mission 15 on its level: the opening with its cinematic, fleet
// intelligence's focus on the object, the 390 s countdown with its spoken
// warnings, the object set moving at the speed that brings it to the fleet
// as the time runs out, and the end: the time run out or the object
// destroyed opens hyperspace, the mothership lost fails the mission.  The
// escorts wait for the countdown, guard and harass by their threat order,
// and turn on the mothership once the object is gone; a game saved inside
// the countdown plays on as the straight run.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "../support/mission_play.h"
#include "ai/aimove.h"
#include "ai/aiplayer.h"
#include "ai/aiteam.h"
#include "audio/subtitle.h"
#include "core/mem.h"
#include "ingame/ping.h"
#include "mission_team_health.h"
#include "missions/missions.h"
#include "orders/cmdentry.h"
#include "orders/sellist.h"
#include "script/qiv.h"
#include "script/qivattrib.h"
#include "script/qivgame.h"
#include "script/qivpresent.h"
#include "script/qivquery.h"
#include "script/qivvars.h"
#include "script/sp.h"
#include "script/tutpointer.h"
#include "universe/univ.h"
#include "universe/univdeath.h"
#include "universe/univelim.h"
#include "universe/univtick.h"

namespace {

const char* const DIRECTORY = "SinglePlayer\\Mission15\\";
const char* const FILE_NAME = "Mission15.mission";
constexpr int TICKS_PER_SECOND = 16;
const char* const GUARDS[] = {"Destroyers", "FrigatesGuard", "DefendersGuard", "CorvetteGuard"};
const char* const HARASSERS[] = {"FrgHarrass", "InterceptorsHarrass", "CorvetteHarass"};
const std::vector<uint32_t> WARNINGS = {0x100012C4u, 0x100012C5u, 0x100012C6u, 0x100012C7u,
                                        0x100012C8u, 0x100012DFu, 0x100012E0u, 0x10000AC9u};

void playerFleet()
{
    missionPlayerShip(Mothership, 0.0f, 0.0f);
}

void beginGame(bool startMission)
{
    missionTestBegin(15, DIRECTORY, FILE_NAME, startMission, playerFleet);
}

bool in(const char* team, const char* state)
{
    return missionTeamIn(team, state);
}

bool eventsIn(const char* state)
{
    return in("Events", state);
}

size_t countOf(const std::vector<uint32_t>& events, uint32_t event)
{
    return size_t(std::count(events.begin(), events.end(), event));
}

int32_t pingsLabelled(const char* label)
{
    int32_t count = 0;
    for (const Ping* ping = pingFirst(); ping != nullptr; ping = pingNext(ping)) {
        const char* text = pingLabel(ping);
        count += text != nullptr && std::strcmp(text, label) == 0 ? 1 : 0;
    }
    return count;
}

bool pointerShown(const char* name)
{
    for (const TutorialPointer& pointer : tutPointers) {
        if (pointer.kind != 0 && std::strcmp(pointer.name, name) == 0) {
            return true;
        }
    }
    return false;
}

// Ticks with the game view not shown: the input stays locked even after
// the cinematic gives it back, so the sensors manager stays closed.
bool tickUntil(const std::function<bool()>& condition, int seconds)
{
    return missionTickUntil(
        [&] {
            spGameInputLocked = 1;
            return condition();
        },
        seconds);
}

void tickFor(int seconds)
{
    tickUntil([] { return false; }, seconds);
}

// The scripted player lets the time run out.
void playerStep()
{
}

const MissionPlay PLAY = {
    "Events",
    {"DestroyObject", "Hyperspace"},
    mission15WatchTable,
    playerStep,
};

constexpr int PLAY_TICKS = 600 * TICKS_PER_SECOND;

class Mission15Game : public ::testing::Test {
protected:
    void SetUp() override { beginGame(true); }
    void TearDown() override { missionTestEnd(); }
    static void countdownStarted()
    {
        ASSERT_TRUE(tickUntil([] { return eventsIn("Countdown"); }, 120));
    }
};

TEST(Mission15, TheInitStartsTheStoryTheObjectAndTheWaitingEscorts)
{
    beginGame(true);
    EXPECT_STREQ("Events", missionTeamMachine("Events"));
    EXPECT_STREQ("PreNIS", missionTeamState("Events"));
    EXPECT_STREQ("HeadShot", missionTeamMachine("Headshot")) << "one team in either spelling";
    EXPECT_STREQ("", missionTeamState("HeadShot"));
    for (const char* team : GUARDS) {
        EXPECT_STREQ("WaitForCountDown", missionTeamMachine(team)) << team;
    }
    for (const char* team : HARASSERS) {
        EXPECT_STREQ("WaitForCountDown", missionTeamMachine(team)) << team;
    }
    EXPECT_EQ(390, qivVarRead("G_CountdownTime"));
    EXPECT_EQ(1, qivSelectionCount(qivSelectionLookup("EnemyMShip")));
    missionTestEnd();
}

// The time runs out with the object whole: every warning once, in order,
// and the way to hyperspace twelve seconds after.
TEST(Mission15, TheCountdownWarnsOnceAtEachMarkAndTheEndOpensHyperspace)
{
    beginGame(true);
    const MissionPlaythrough run = missionPlayThrough(PLAY, PLAY_TICKS);
    ASSERT_GE(run.endTick, 0) << "the mission reaches its hyperspace objective";
    const std::vector<std::string> expected = {"PreNIS",   "PlayNIS",       "FIIntro1",  "FIIntroLBXIn",
                                               "FIIntro2", "FIIntroLBXOut", "Countdown", "EvaluateWinner"};
    EXPECT_EQ(expected, run.states);
    const std::vector<std::string> objectives = {"DestroyObject", "Hyperspace"};
    EXPECT_EQ(objectives, run.objectives);
    EXPECT_EQ(0, qivObjectiveState("DestroyObject"));
    EXPECT_EQ(std::vector<std::string>(), run.unsavable) << "every watch can be saved";
    const std::vector<uint32_t> speech = missionSpeechEvents();
    std::vector<uint32_t> warnings;
    for (uint32_t event : speech) {
        if (countOf(WARNINGS, event) != 0) {
            warnings.push_back(event);
        }
    }
    EXPECT_EQ(WARNINGS, warnings);
    EXPECT_EQ(size_t(1), countOf(speech, 0x100012CAu));
    EXPECT_EQ(0, univPausedByScript);
    EXPECT_FALSE(missionLost());
    missionTestEnd();
}

TEST(Mission15, SavedInsideTheCountdownItPlaysOnAsTheStraightRun)
{
    const std::string name = "SavedGames\\mission15-" + std::to_string(getpid());
    missionPlaySavedAndLoaded(PLAY, name.c_str(), "Countdown", 100 * TICKS_PER_SECOND, PLAY_TICKS, beginGame,
                              missionTestEnd);
}

// The countdown sets the object on its way at the speed that covers the
// way to the mothership, less 1500, in 390 s, and sends the escorts to
// work; until then they have no state.
TEST_F(Mission15Game, TheCountdownSetsTheObjectMovingAndTheEscortsToWork)
{
    ASSERT_TRUE(tickUntil([] { return eventsIn("FIIntroLBXIn"); }, 60));
    tickFor(2);
    EXPECT_EQ(1, univPausedByScript) << "the focus pauses the universe";
    EXPECT_EQ(qivTeamByName("Events"), qivFocusTeam);
    for (const char* team : GUARDS) {
        EXPECT_STREQ("", missionTeamState(team)) << team;
    }
    countdownStarted();
    tickFor(1);
    EXPECT_EQ(nullptr, qivFocusTeam);
    EXPECT_TRUE(in("HeadShot", "Moving"));
    EXPECT_EQ((30000 - 1500) / 390, qivVarRead("G_Dist2MShip") / 390);
    EXPECT_NEAR(30000 - 1500, qivVarRead("G_Dist2MShip"), 100);
    const Ship* object = qivTeamShipsByName("HeadShot")->list->ship[0];
    EXPECT_FLOAT_EQ(float(qivVarRead("G_Dist2MShip") / 390), object->forcedSpeed);
    for (const char* team : GUARDS) {
        EXPECT_STREQ("Protection", missionTeamMachine(team)) << team;
    }
    for (const char* team : HARASSERS) {
        EXPECT_STREQ("Harrass", missionTeamMachine(team)) << team;
    }
}

// Skipping the object's line before its ping delay pings it at once and
// shows no pointer; heard to its end, the line has both.
TEST_F(Mission15Game, SkippingTheObjectsLineEarlyPingsItWithoutAPointer)
{
    ASSERT_TRUE(tickUntil([] { return eventsIn("FIIntro2"); }, 60));
    subtitleRegion1Idle = 2; // the player skips
    tickFor(1);
    EXPECT_TRUE(eventsIn("FIIntroLBXOut"));
    EXPECT_EQ(1, pingsLabelled("HeadshotAsteroidPing"));
    EXPECT_FALSE(pointerShown("HeadshotPointer"));
    EXPECT_TRUE(missionObjectiveExists("DestroyObject"));

    TearDown();
    SetUp();
    ASSERT_TRUE(tickUntil([] { return eventsIn("FIIntro2"); }, 60));
    tickFor(2);
    EXPECT_EQ(1, pingsLabelled("HeadshotAsteroidPing"));
    EXPECT_TRUE(pointerShown("HeadshotPointer"));
    ASSERT_TRUE(tickUntil([] { return eventsIn("FIIntroLBXOut"); }, 20));
    EXPECT_FALSE(pointerShown("HeadshotPointer"));
}

// The object destroyed during the countdown: the warnings stop, the
// objective is done, hyperspace comes twelve seconds later, and every
// escort goes for the mothership.
TEST_F(Mission15Game, TheObjectDestroyedInTheCountdownEndsItAndTurnsTheEscorts)
{
    countdownStarted();
    tickFor(100);
    missionTeamDestroy("HeadShot");
    ASSERT_TRUE(tickUntil([] { return eventsIn("EvaluateWinner"); }, 2));
    EXPECT_EQ(1, qivObjectiveState("DestroyObject"));
    EXPECT_EQ(1, qivVarRead("G_HeadshotDestroyed"));
    EXPECT_STREQ("Dead", missionTeamMachine("HeadShot"));
    for (const char* team : GUARDS) {
        EXPECT_TRUE(in(team, "KillMShip")) << team;
    }
    const size_t before = missionSpeechEvents().size();
    tickFor(11);
    EXPECT_FALSE(missionObjectiveExists("Hyperspace"));
    ASSERT_TRUE(tickUntil([] { return missionObjectiveExists("Hyperspace"); }, 2));
    const std::vector<uint32_t> speech = missionSpeechEvents();
    EXPECT_EQ(std::vector<uint32_t>({0x100012CAu}),
              std::vector<uint32_t>(speech.begin() + std::ptrdiff_t(before), speech.end()))
        << "no warning after the object";
}

// The object destroyed during the opening: the story skips to its end at
// once; the objective is marked although it was never given.
TEST_F(Mission15Game, TheObjectDestroyedInTheOpeningSkipsTheRest)
{
    tickFor(3);
    ASSERT_TRUE(eventsIn("PreNIS"));
    missionTeamDestroy("HeadShot");
    tickFor(2); // the object's team tells the others, who hear it a tick later
    EXPECT_TRUE(eventsIn("EvaluateWinner"));
    EXPECT_FALSE(missionObjectiveExists("DestroyObject"));
    ASSERT_TRUE(tickUntil([] { return missionObjectiveExists("Hyperspace"); }, 14));
    EXPECT_TRUE(eventsIn("EvaluateWinner"));
}

// The mothership lost: the story judges at once, removes the objectives
// and fails the mission.
TEST_F(Mission15Game, TheMothershipLostFailsTheMission)
{
    countdownStarted();
    ASSERT_TRUE(missionObjectiveExists("DestroyObject"));
    Ship* mothership = universe.players[0].mothership;
    ASSERT_NE(nullptr, mothership);
    univMothershipLost(mothership);
    univDestroyShipNow(mothership);
    tickFor(1);
    EXPECT_TRUE(eventsIn("EvaluateWinner"));
    tickFor(1);
    EXPECT_TRUE(eventsIn("EvaluateWinner"));
    EXPECT_FALSE(missionObjectiveExists("DestroyObject"));
    EXPECT_TRUE(missionLost());
}

// The team's current move, as the orders its machine gave.
int32_t teamMoveType(const char* team)
{
    const AITeam* found = qivTeamByName(team);
    const AITeamMove* move = found->curMove;
    if (move == nullptr && found->moves.head != nullptr) {
        move = static_cast<const AITeamMove*>(found->moves.head->object);
    }
    return move != nullptr ? move->moveType : -1;
}

// A guard finds no threat in the player's ships merely near it, only in
// those along the object's path; a harasser also finds the ships near it.
TEST_F(Mission15Game, GuardsAndHarassersFindThreatsByTheirOrder)
{
    for (const char* team : HARASSERS) {
        missionTeamDestroy(team);
    }
    countdownStarted();
    tickFor(2);
    for (const char* team : HARASSERS) {
        EXPECT_STREQ("Dead", missionTeamMachine(team)) << "lost before the countdown: " << team;
    }
    ASSERT_TRUE(in("Destroyers", "Guarding"));
    const Ship* guard = qivTeamShipsByName("Destroyers")->list->ship[0];
    // Within 20000 of the guard, outside the path's region.
    missionPlayerShip(LightInterceptor, guard->position.x, guard->position.y + 19000.0f);
    tickFor(3);
    EXPECT_TRUE(in("Destroyers", "Guarding")) << "ships near a guard are no threat to it";
    // A ship along the path: every guard strikes back.
    missionPlayerShip(LightInterceptor, 18000.0f, 0.0f);
    ASSERT_TRUE(tickUntil([] { return in("Destroyers", "Retaliate"); }, 2));
    EXPECT_TRUE(in("FrigatesGuard", "Retaliate"));

    // With nothing to bother, a harasser guards the object; a ship near it
    // sends it harassing again.
    TearDown();
    SetUp();
    countdownStarted();
    ASSERT_TRUE(tickUntil([] { return in("FrgHarrass", "Guard"); }, 3));
    const Ship* harasser = qivTeamShipsByName("FrgHarrass")->list->ship[0];
    missionPlayerShip(LightInterceptor, harasser->position.x, harasser->position.y + 19000.0f);
    EXPECT_TRUE(tickUntil([] { return in("FrgHarrass", "Bother"); }, 3)) << "a harasser strikes at ships near it";
}

// Striking back, a guard's tactics follow its health: evasive below 40,
// neutral to 74, aggressive from 75.
TEST_F(Mission15Game, ARetaliatingGuardsTacticsFollowItsHealth)
{
    countdownStarted();
    missionPlayerShip(LightInterceptor, 18000.0f, 0.0f);
    ASSERT_TRUE(tickUntil([] { return in("CorvetteGuard", "Retaliate"); }, 3));
    const struct {
        int32_t health;
        int32_t tactics;
    } rows[] = {{30, 0}, {39, 0}, {40, 1}, {74, 1}, {75, 2}, {100, 2}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.health);
        missionTeamHealthSet("CorvetteGuard", row.health);
        tickFor(1);
        ASSERT_TRUE(in("CorvetteGuard", "Retaliate"));
        EXPECT_EQ(row.tactics, qivTeamByName("CorvetteGuard")->tactics);
    }
}

// Once the object is destroyed: a team with a small ship sends every team
// to ram the mothership; with only capital ships left, the team attacks it.
TEST_F(Mission15Game, TheEscortsRamTheMothershipOnlyWithSmallShips)
{
    for (const bool smallShips : {true, false}) {
        SCOPED_TRACE(smallShips ? "small ships left" : "capital ships only");
        TearDown();
        SetUp();
        countdownStarted();
        if (!smallShips) {
            for (const char* team : {"FrigatesGuard", "DefendersGuard", "FrgHarrass", "InterceptorsHarrass",
                                     "CorvetteGuard", "CorvetteHarass"}) {
                missionTeamDestroy(team);
            }
        }
        missionTeamDestroy("HeadShot");
        // The first watch in the new state, with no attack under way yet.
        ASSERT_TRUE(tickUntil([] { return in("Destroyers", "KillMShip"); }, 3));
        EXPECT_EQ(smallShips ? int32_t(MOVE_KAMIKAZE) : int32_t(MOVE_ATTACK), teamMoveType("Destroyers"));
        if (!smallShips) {
            tickFor(1);
            EXPECT_STREQ("Dead", missionTeamMachine("FrigatesGuard")) << "a team without ships is dead";
        }
    }
}

} // namespace
