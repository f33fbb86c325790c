// Mission 11 on its level: fleet command speaks, the cinematic of the
// traders' plight plays, the traders and the enemy fleet start after it; a
// scripted player destroys the fleet, the traders fly to the fleet, thank
// it, the second cinematic plays and they leave, and the hyperspace
// objective comes.  The failure when the traders are lost, the repair
// research, the objective's replay, the cease-fire branch, the traders'
// forced health and the enemy fleet's choice of targets are checked on their
// own; a game saved inside a line plays on as the straight run.
#include <gtest/gtest.h>
#include <unistd.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "../support/mission_play.h"
#include "ai/aimove.h"
#include "ai/aiplayer.h"
#include "ai/aiteam.h"
#include "audio/subtitle.h"
#include "core/calllog.h"
#include "core/mem.h"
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
#include "script/timer.h"
#include "universe/univ.h"
#include "universe/univtick.h"

namespace {

const char* const DIRECTORY = "SinglePlayer\\Mission11\\";
const char* const FILE_NAME = "Mission11.mission";
constexpr int TICKS_PER_SECOND = 16;

void playerFleet()
{
    missionPlayerShip(Mothership, 0.0f, 0.0f);
}

void beginGame(bool startMission)
{
    missionTestBegin(11, DIRECTORY, FILE_NAME, startMission, playerFleet);
}

bool in(const char* team, const char* state)
{
    return missionTeamIn(team, state);
}

bool intelIn(const char* state)
{
    return in("FleetIntel", state);
}

// The scripted player destroys each enemy team once it has been told to.
void playerStep()
{
    if (!missionObjectiveExists("DestroyFleet")) {
        return;
    }
    for (const char* team : {"Cruiser", "Destroyers", "IonCannonFrigates"}) {
        if (in(team, "AttackTraders")) {
            missionTeamDestroy(team);
        }
    }
}

const MissionPlay PLAY = {
    "FleetIntel",
    {"DestroyFleet", "Hyperspace"},
    mission11WatchTable,
    playerStep,
};

constexpr int PLAY_TICKS = 400 * TICKS_PER_SECOND;

// A selection list of the given ships, for the orders the tests give.
SelectionList* listOf(std::initializer_list<Ship*> ships)
{
    SelectionList* list = selListAlloc(int32_t(ships.size()));
    list->numShips = 0;
    for (Ship* ship : ships) {
        list->ship[list->numShips++] = ship;
    }
    return list;
}

// The player's ships fire on the team's.
void attackTeam(std::initializer_list<Ship*> attackers, const char* team)
{
    SelectionList* ships = listOf(attackers);
    SelectionList* targets = selListDuplicate(qivTeamShipsByName(team)->list, "targets", 0);
    cmdAttackShips(&universe.orders, ships, targets);
    memRelease(targets);
    memRelease(ships);
}

void haltShips(std::initializer_list<Ship*> ships)
{
    SelectionList* list = listOf(ships);
    cmdHaltShips(&universe.orders, list);
    memRelease(list);
}

class Mission11Game : public ::testing::Test {
protected:
    void SetUp() override { beginGame(true); }
    void TearDown() override { missionTestEnd(); }
    // The traders' plight shown and the fleet told to defend them.
    static void fleetToldToDefend()
    {
        ASSERT_TRUE(missionTickUntil([] { return missionObjectiveExists("DestroyFleet"); }, 60));
    }
    // The enemy fleet destroyed and the traders in position.
    static void tradersInPosition()
    {
        fleetToldToDefend();
        for (const char* team : {"Cruiser", "Destroyers", "IonCannonFrigates"}) {
            missionTeamDestroy(team);
        }
        ASSERT_TRUE(missionTickUntil([] { return in("Traders", "WaitToHyperspace"); }, 200));
    }
};

TEST(Mission11, TheInitStartsFleetIntelligenceOnly)
{
    beginGame(true);
    EXPECT_STREQ("FleetIntel", missionTeamMachine("FleetIntel"));
    EXPECT_STREQ("FIIdle", missionTeamState("FleetIntel"));
    for (const char* team : {"Traders", "Cruiser", "Destroyers", "IonCannonFrigates"}) {
        EXPECT_STREQ("", missionTeamMachine(team)) << "started after the cinematic: " << team;
    }
    missionTickSeconds(2);
    SubtitleEntry card = {};
    ASSERT_TRUE(subtitleQueuedGet(0, &card)) << "the location card a second in";
    EXPECT_EQ(QIV_CARD_ACTOR, card.actor);
    missionTestEnd();
}

// The whole mission: the arrival line, the cinematic, the defence line, the
// repair research, the fleet destroyed, the traders' thanks, the second
// cinematic, the council line and the way out.
TEST(Mission11, TheTradersAreSavedThankTheFleetAndLeave)
{
    beginGame(true);
    const MissionPlaythrough run = missionPlayThrough(PLAY, PLAY_TICKS);
    ASSERT_GE(run.endTick, 0) << "the mission reaches its hyperspace objective";
    const std::vector<std::string> expected = {
        "FIIdle", "FCIntro",       "FIIdle", "FIDefendTraders",     "FIIdle", "FIResearchSuperHeavy",
        "FIIdle", "TradersThanks", "FIIdle", "TradersCouncilComin", "FIIdle", "FIEngageHyperdrive"};
    EXPECT_EQ(expected, run.states);
    const std::vector<std::string> objectives = {"DestroyFleet", "Hyperspace"};
    EXPECT_EQ(objectives, run.objectives);
    EXPECT_EQ(1, qivObjectiveState("DestroyFleet"));
    EXPECT_EQ(1, spHyperspaceObjective);
    EXPECT_EQ(std::vector<std::string>(), run.unsavable) << "every watch can be saved";
    EXPECT_TRUE(in("Traders", "NullState")) << "gone by hyperspace";
    for (const char* team : {"Cruiser", "Destroyers", "IonCannonFrigates"}) {
        EXPECT_TRUE(in(team, "NullState")) << team;
    }
    EXPECT_EQ(1, qivTechResearchAllowed("RepairTech"));
    EXPECT_FALSE(missionLost());
    missionTestEnd();
}

TEST(Mission11, SavedInsideTheDefenceLineItPlaysOnAsTheStraightRun)
{
    const std::string name = "SavedGames\\mission11-" + std::to_string(getpid());
    missionPlaySavedAndLoaded(PLAY, name.c_str(), "FIDefendTraders", TICKS_PER_SECOND, PLAY_TICKS, beginGame,
                              missionTestEnd);
}

// The traders lost before their plight has been shown fail nothing; lost
// after it, the mission fails.
TEST_F(Mission11Game, LosingTheTradersFailsOnlyAfterTheCinematic)
{
    for (const bool afterCinematic : {false, true}) {
        SCOPED_TRACE(afterCinematic);
        TearDown();
        SetUp();
        if (afterCinematic) {
            ASSERT_TRUE(missionTickUntil([] { return qivVarRead("G_Nis7Complete") == 1; }, 30));
        }
        missionTeamDestroy("Traders");
        missionTickSeconds(2);
        EXPECT_EQ(afterCinematic, missionLost());
    }
}

// The repair research is offered 95 to 105 s in, its line waits while a
// cinematic plays, and a player who owns the technology hears nothing.
TEST_F(Mission11Game, TheRepairResearchWaitsForTheCinematicsAndSkipsAnOwner)
{
    missionTickSeconds(1);
    const int32_t offer = timerSecondsLeft("PlayTechEvent");
    EXPECT_GE(offer, 94);
    EXPECT_LE(offer, 105);
    fleetToldToDefend();
    qivVarDefineWith("G_N08IsPlaying", 1);
    qivTimerAddAndRun("G_PlayTechEvent", 0);
    missionTickSeconds(5);
    EXPECT_EQ(1, qivVarRead("G_GivePlayerSuperHeavy"));
    EXPECT_EQ(1, qivTechResearchAllowed("RepairTech"));
    EXPECT_TRUE(intelIn("FIIdle")) << "the line waits";
    qivVarWrite("G_N08IsPlaying", 0);
    ASSERT_TRUE(missionTickUntil([] { return intelIn("FIResearchSuperHeavy"); }, 2));

    TearDown();
    SetUp();
    qivTechGrant("RepairTech");
    qivTimerAddAndRun("G_PlayTechEvent", 0);
    missionTickSeconds(60);
    EXPECT_EQ(0, qivVarRead("G_GivePlayerSuperHeavy"));
    EXPECT_EQ(0, missionStored("FleetIntel._VIFONCE007"));
}

// A click on the fleet objective replays the defence line and adds no
// second objective.
TEST_F(Mission11Game, ClickingTheObjectiveReplaysTheDefenceLine)
{
    fleetToldToDefend();
    ASSERT_TRUE(missionTickUntil([] { return intelIn("FIIdle"); }, 20));
    callLogClear();
    qivVarDefineWith("G_CLICK_DestroyFleet", 1);
    ASSERT_TRUE(missionTickUntil([] { return intelIn("FIDefendTraders"); }, 2));
    ASSERT_TRUE(missionTickUntil([] { return intelIn("FIIdle"); }, 20));
    EXPECT_EQ(0, qivVarRead("G_CLICK_DestroyFleet"));
    EXPECT_EQ(size_t(0), callLogCountOf("poObjectiveAdd"));
    missionTickSeconds(3);
    EXPECT_TRUE(intelIn("FIIdle")) << "played once";
}

// Fired upon on its way, the trader ship flies on and fleet intelligence
// warns; a player who stops within twelve seconds of the cease-fire line
// brings the hub back, one who goes on is struck back at.
TEST_F(Mission11Game, TheCeaseFireForgivesAPlayerWhoStops)
{
    for (const bool stops : {true, false}) {
        SCOPED_TRACE(stops ? "the player stops" : "the player goes on");
        TearDown();
        SetUp();
        tradersInPosition();
        Ship* frigate = missionPlayerShip(StandardFrigate, 3000.0f, 1000.0f);
        attackTeam({frigate}, "Traders");
        ASSERT_TRUE(missionTickUntil([] { return in("Traders", "UnderAttackWatch"); }, 2));
        ASSERT_TRUE(missionTickUntil([] { return intelIn("FICeaseFire"); }, 60));
        if (stops) {
            haltShips({frigate});
            ASSERT_TRUE(missionTickUntil([] { return in("Traders", "WaitToHyperspace"); }, 2));
            ASSERT_TRUE(missionTickUntil([] { return !intelIn("FICeaseFire"); }, 14));
            EXPECT_FALSE(intelIn("TradersTellPlayer"));
            EXPECT_EQ(0, qivVarRead("G_TradersObliteratePlayer"));
        } else {
            ASSERT_TRUE(missionTickUntil([] { return intelIn("TradersTellPlayer"); }, 14));
            ASSERT_TRUE(missionTickUntil([] { return in("Traders", "TradersObliteratePlayer"); }, 30));
            EXPECT_EQ(1, qivVarRead("G_TradersObliteratePlayer"));
        }
    }
}

// The trader ship's health: 33 once the cinematic has ended, held at 25 for
// 90 s the first time it falls below, not again; frozen from the second
// cinematic on.
TEST_F(Mission11Game, TheTradersHealthIsHeldOnceAndFrozenFromTheSecondCinematic)
{
    ASSERT_TRUE(missionTickUntil([] { return in("Traders", "Flounder"); }, 60));
    missionTickSeconds(1);
    EXPECT_EQ(33, missionTeamHealth("Traders"));
    missionTeamHealthSet("Traders", 20);
    missionTickSeconds(1);
    EXPECT_EQ(25, missionTeamHealth("Traders"));
    missionTickSeconds(88);
    missionTeamHealthSet("Traders", 20);
    missionTickSeconds(1);
    EXPECT_EQ(25, missionTeamHealth("Traders")) << "still held";
    missionTickSeconds(2);
    missionTeamHealthSet("Traders", 20);
    missionTickSeconds(2);
    EXPECT_EQ(20, missionTeamHealth("Traders")) << "the hold is spent";
    qivVarDefineWith("G_N08IsPlaying", 1);
    missionTickSeconds(1);
    missionTeamHealthSet("Traders", 10);
    missionTickSeconds(1);
    EXPECT_EQ(20, missionTeamHealth("Traders")) << "frozen";
}

// The enemy team turns from the traders only for attackers other than the
// mothership, and for a salvage corvette at work near it, not one merely
// near.
TEST_F(Mission11Game, TheFleetTurnsOnAttackersButNotOnTheMothershipAlone)
{
    ASSERT_TRUE(missionTickUntil([] { return in("Destroyers", "AttackTraders"); }, 60));
    Ship* fighter = missionPlayerShip(LightInterceptor, 13000.0f, 3000.0f);
    Ship* frigate = missionPlayerShip(StandardFrigate, 13000.0f, 3500.0f);
    attackTeam({fighter, frigate}, "IonCannonFrigates");
    ASSERT_TRUE(missionTickUntil([] { return in("IonCannonFrigates", "DefendYourself"); }, 2));
    EXPECT_EQ(frigate, qivSelectionLookup("IonFrigNearbyTargets")->list->ship[0]) << "frigates before fighters";
    EXPECT_EQ(1, qivSelectionCount(qivSelectionLookup("IonFrigNearbyTargets")));

    Ship* mothership = universe.players[0].mothership;
    ASSERT_NE(nullptr, mothership);
    mothership->position = {16000.0f, -4000.0f, 0.0f};
    attackTeam({mothership}, "Destroyers");
    missionTickSeconds(3);
    EXPECT_TRUE(in("Destroyers", "AttackTraders")) << "the mothership alone is ignored";

    Ship* corvette = missionPlayerShip(SalCapCorvette, 16000.0f, -3000.0f);
    missionTickSeconds(2);
    EXPECT_TRUE(in("Destroyers", "AttackTraders")) << "a salvage corvette merely near";
    SelectionList* salvager = listOf({corvette});
    SelectionList* target = listOf({qivTeamShipsByName("Destroyers")->list->ship[0]});
    cmdSpecialShips(&universe.orders, salvager, target);
    memRelease(target);
    memRelease(salvager);
    ASSERT_TRUE(missionTickUntil([] { return in("Destroyers", "DefendYourself"); }, 2));
    EXPECT_EQ(corvette, qivSelectionLookup("DestroyersNearbyTargets")->list->ship[0]);
}

// The team's current move, as the orders its machine gave.
const AITeamMove* teamMove(const char* team)
{
    const AITeam* found = qivTeamByName(team);
    if (found->curMove != nullptr || found->moves.head == nullptr) {
        return found->curMove;
    }
    return static_cast<const AITeamMove*>(found->moves.head->object);
}

// Fired upon on its way, the trader ship flies on; when the attack stops it
// sets out on its path again.
TEST_F(Mission11Game, AnAttackOnTheWayDoesNotStopTheTraders)
{
    fleetToldToDefend();
    for (const char* team : {"Cruiser", "Destroyers", "IonCannonFrigates"}) {
        missionTeamDestroy(team);
    }
    ASSERT_TRUE(missionTickUntil([] { return in("Traders", "FlyUpToPlayer"); }, 5));
    const Ship* trader = qivTeamShipsByName("Traders")->list->ship[0];
    Ship* frigate = missionPlayerShip(StandardFrigate, trader->position.x - 1000.0f, trader->position.y + 1000.0f);
    attackTeam({frigate}, "Traders");
    ASSERT_TRUE(missionTickUntil([] { return in("Traders", "UnderAttackWatch"); }, 2));
    const int32_t move = teamMove("Traders")->moveType;
    EXPECT_TRUE(move == MOVE_PATROLPATH || move == MOVE_PATHPOINT) << "still on its path: " << move;
    haltShips({frigate});
    ASSERT_TRUE(missionTickUntil([] { return !in("Traders", "UnderAttackWatch"); }, 3));
    EXPECT_TRUE(in("Traders", "FlyUpToPlayer"));
    EXPECT_EQ(0, qivVarRead("G_PlayerHasAttackedTraders"));
}

// Striking back with no player ship by the mothership, the traders choose
// again on every tick and attack nothing.
TEST_F(Mission11Game, StrikingBackWithNothingNearTheMothershipAttacksNothing)
{
    tradersInPosition();
    universe.players[0].mothership->position = {60000.0f, 60000.0f, 0.0f};
    Ship* frigate = missionPlayerShip(StandardFrigate, 3000.0f, 1000.0f);
    attackTeam({frigate}, "Traders");
    ASSERT_TRUE(missionTickUntil([] { return in("Traders", "UnderAttackWatch"); }, 2));
    frigate->position = {60000.0f, 61000.0f, 0.0f};
    qivVarDefineWith("G_TradersObliteratePlayer", 1);
    ASSERT_TRUE(missionTickUntil([] { return in("Traders", "TradersObliteratePlayer"); }, 2));
    missionTickSeconds(3);
    EXPECT_TRUE(in("Traders", "TradersObliteratePlayer"));
    EXPECT_EQ(0, qivSelectionCount(qivSelectionLookup("TraderTargets")));
    EXPECT_NE(2, qivShipsOrderKind(qivTeamShipsByName("Traders")));
}

} // namespace
