// Mission 4 on its level: the mission init starts the twelve machines, most
// of whose teams leave or hide; a scripted player harvests, lets the traders
// come, buys their technology, and destroys the raiders as they arrive
// until the hyperspace objective comes.  A game saved inside a briefing
// plays on as the straight run; the trade's price, the harassers' wait,
// the rebuild of lost raiders and the carrier's retreat are checked on
// their own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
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
#include "script/qivteam.h"
#include "script/qivvars.h"
#include "script/sp.h"
#include "universe/statics.h"
#include "universe/univ.h"
#include "universe/univdeath.h"
#include "universe/univnew.h"
#include "universe/univtick.h"

namespace {

const char* const DIRECTORY = "SinglePlayer\\Mission04\\";
const char* const FILE_NAME = "Mission04.mission";
constexpr int TICKS_PER_SECOND = 16;

int32_t teamShips(const char* team)
{
    return qivSelectionCount(qivTeamShipsByName(team));
}

bool in(const char* team, const char* state)
{
    return missionTeamIn(team, state);
}

// The fleet the player brings: the mothership and two resource collectors
// by the resource field.
void playerFleet()
{
    const Vector3 centre = {0.0f, 0.0f, 0.0f};
    universe.players[0].mothership = univNewShipLinked(Mothership, R1, &centre, 0, 0);
    for (float y : {-2000.0f, -1600.0f}) {
        const Vector3 at = {4000.0f, y, 0.0f};
        univNewShipLinked(ResourceCollector, R1, &at, 0, 0);
    }
}

void beginGame(bool startMission)
{
    missionTestBegin(4, DIRECTORY, FILE_NAME, startMission, playerFleet);
}

// Sets a test's own flag once; true the first time.
bool firstTime(const char* flag)
{
    if (qivVarRead(flag) != 0) {
        return false;
    }
    qivVarDefineWith(flag, 1);
    return true;
}

// A team whose ships have come into the universe and are visible.
bool teamArrived(const char* team)
{
    const SelectionBuffer* ships = qivTeamShipsByName(team);
    if (qivSelectionCount(ships) == 0) {
        return false;
    }
    const Ship* ship = ships->list->ship[0];
    return (ship->flags & SOF_Hidden) == 0 && ship->allNode.list != nullptr;
}

// The player as the test plays it: harvests once the resources are asked
// for, lets the traders' cinematic end, buys their technology, and destroys
// each raider team once it has come into the fight; the guards go with the
// carrier.
void playerStep()
{
    if (missionObjectiveExists("CollectResources")) {
        spCollectedResources = 600;
    }
    if (in("Traders", "TraderNIS") && firstTime("G_TestNisPlayed")) {
        qivVarDefineWith("G_Nis4Complete", 1);
    }
    if (in("Traders", "TimeToTrade") && firstTime("G_TestBought")) {
        qivTechGrant("PlasmaWeapons");
    }
    const struct {
        const char* team;
        const char* state;
    } fights[] = {
        {"RaiderHarrassFighters", "AssaultEnemy"},
        {"RaiderFighters", "AssaultMothership"},
        {"StdCorvette1", "AssaultMothership"},
        {"StdCorvette2", "AssaultMothership"},
        {"MissileCorvette1", "AssaultMothership"},
        {"IonFrig1", "CircleAttackMothership"},
        {"IonFrig2", "CircleAttackMothership"},
        {"IonFrig3", "CircleAttackMothership"},
        {"P1Mothership", "Kamikaze"},
    };
    for (const auto& fight : fights) {
        if (in(fight.team, fight.state) && teamArrived(fight.team)) {
            missionTeamDestroy(fight.team);
        }
    }
    if (teamShips("P1Mothership") == 0 && teamArrived("ProtectFrigs")) {
        missionTeamDestroy("ProtectFrigs");
    }
}

const MissionPlay PLAY = {
    "TeamOfDummys",
    {"CollectResources", "BuildResourceController", "ProtectTheFleet", "DestroyP1Ms", "Hyperspace"},
    mission04WatchTable,
    playerStep,
};

constexpr int PLAY_TICKS = 1500 * TICKS_PER_SECOND;

TEST(Mission04, TheInitStartsEveryMachineAndSendsItsTeamsAway)
{
    beginGame(true);
    const struct {
        const char* team;
        const char* machine;
        const char* state;
        bool hidden;
    } rows[] = {
        {"RaiderFighters", "RaiderFighters", "", true},
        {"RaiderHarrassFighters", "RaiderHarrassFighters", "NeverNeverLand", false},
        {"IonFrig1", "IonFrig1", "Waiting", false},
        {"IonFrig2", "IonFrig2", "Waiting", false},
        {"IonFrig3", "IonFrig3", "Waiting", false},
        {"StdCorvette1", "StdCorvette1", "Waiting", true},
        {"StdCorvette2", "StdCorvette2", "Waiting", true},
        {"MissileCorvette1", "MissileCorvette1", "", true},
        {"P1Mothership", "P1Mothership", "Waiting", false},
        {"TeamOfDummys", "MissionBriefing", "", false},
        {"Traders", "Traders", "Wait", false},
        {"ProtectFrigs", "ProtectFrigs", "Wait", false},
    };
    for (const auto& row : rows) {
        const AITeam* team = qivTeamByName(row.team);
        ASSERT_NE(nullptr, team) << row.team;
        EXPECT_STREQ(row.machine, team->fsmName);
        EXPECT_STREQ(row.state, team->stateName) << row.team;
        if (row.hidden) {
            EXPECT_NE(0u, qivTeamShipsByName(row.team)->list->ship[0]->flags & SOF_Hidden) << row.team;
        }
    }
    // Teams away by hyperspace keep their ships: the end of the fight is
    // not reached while they are gone.
    for (int tick = 0; tick < 10 * TICKS_PER_SECOND; ++tick) {
        univTickUpdate(UNIV_TICK_SECONDS);
    }
    for (const char* team : {"RaiderHarrassFighters", "IonFrig1", "P1Mothership", "ProtectFrigs", "Traders"}) {
        EXPECT_GT(teamShips(team), 0) << team;
    }
    EXPECT_EQ(0, missionStored("_VIFONCE033")) << "the fight's end is not near";
    EXPECT_EQ(0, missionStored("G_FirstStriker"));
    SubtitleEntry card = {};
    ASSERT_TRUE(subtitleQueuedGet(0, &card));
    EXPECT_EQ(QIV_CARD_ACTOR, card.actor);
    EXPECT_FLOAT_EQ(10.0f, card.duration);
    EXPECT_EQ(size_t(1), callLogCountOf("qivTraderBlock"));
    missionTestEnd();
}

TEST(Mission04, ThePlayerTradesBeatsTheRaidersAndReachesHyperspace)
{
    beginGame(true);
    const MissionPlaythrough run = missionPlayThrough(PLAY, PLAY_TICKS);
    ASSERT_GE(run.endTick, 0) << "the mission reaches its hyperspace objective";
    // The briefings up to the ion frigates' report, which the end of the
    // fight may cut short.
    const std::vector<std::string> expectedStates = {
        "", "ResourceVeinsIntro", "ResourceVeinsOpenSensors", "FIResourceVeins", "FIResourceVeinsPING",
        "ResourceVeinsTransOut", "Done",
        // 15 s after the pointer part: no resource controller yet.
        "HasTech", "Done",
        // The harassers struck.
        "PTFOpenSensors", "ProtectFI", "PTFPingAndPointer", "PTFTransOut", "Done",
        // 200 s later the ion frigates.
        "FrigatesFITransIn", "FrigatesFIOpenSensors", "FrigateFI"};
    ASSERT_GE(run.states.size(), expectedStates.size());
    EXPECT_EQ(expectedStates,
              std::vector<std::string>(run.states.begin(), run.states.begin() + std::ptrdiff_t(expectedStates.size())));
    EXPECT_EQ(std::vector<std::string>(), run.unsavable) << "every watch can be saved";
    // The carrier never retreated: its objective was not given.
    const std::vector<std::string> expectedObjectives = {"CollectResources", "BuildResourceController",
                                                         "ProtectTheFleet", "Hyperspace"};
    EXPECT_EQ(expectedObjectives, run.objectives);
    for (const char* done : {"CollectResources", "ProtectTheFleet"}) {
        EXPECT_EQ(1, qivObjectiveState(done)) << done;
    }
    EXPECT_EQ(1, spHyperspaceObjective);
    EXPECT_EQ(1, qivVarRead("G_AssaultMsgSent"));
    EXPECT_EQ(1, qivVarRead("G_FirstStriker")) << "the harassers struck first";
    EXPECT_FALSE(missionLost());
    missionTestEnd();
}

TEST(Mission04, SavedInsideABriefingItPlaysOnAsTheStraightRun)
{
    const std::string name = "SavedGames\\mission04-" + std::to_string(getpid());
    missionPlaySavedAndLoaded(PLAY, name.c_str(), "ProtectFI", TICKS_PER_SECOND, PLAY_TICKS, beginGame, missionTestEnd);
}

class Mission04Game : public ::testing::Test {
protected:
    void SetUp() override { beginGame(true); }
    void TearDown() override { missionTestEnd(); }
    static bool tickUntil(const std::function<bool()>& condition, int seconds)
    {
        return missionTickUntil(condition, seconds);
    }
    static void tickFor(int seconds) { missionTickSeconds(seconds); }
};

// The traders' timer starts 9 s after 600 units are harvested, whatever the
// briefings are doing; 599 units do not start it.
TEST_F(Mission04Game, HarvestingSixHundredUnitsCallsTheTraders)
{
    spCollectedResources = 599;
    tickFor(1);
    EXPECT_EQ(0, qivTimerSecondsLeft("G_TimerTradersVisit"));
    spCollectedResources = 600;
    ASSERT_TRUE(tickUntil([] { return qivTimerSecondsLeft("G_TimerTradersVisit") > 0; }, 1));
    EXPECT_EQ(9, qivTimerSecondsLeft("G_TimerTradersVisit"));
    EXPECT_TRUE(in("TeamOfDummys", "")) << "before the opening briefing";
    ASSERT_TRUE(tickUntil([] { return in("Traders", "TraderFleetIntelIN"); }, 10));
}

// The trader's price follows the player's resource units when trading
// starts: below 500 and above 500 it is set, at exactly 500 it is not.
TEST_F(Mission04Game, TheTradePriceFollowsThePlayersUnits)
{
    const struct {
        int32_t units;
        size_t priced;
    } rows[] = {{499, 1}, {501, 1}, {500, 0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.units);
        TearDown();
        SetUp();
        qivTimerAddAndRun("G_TimerTradersVisit", 0);
        ASSERT_TRUE(tickUntil([] { return in("Traders", "TraderNIS"); }, 120));
        universe.players[0].resourceUnits = row.units;
        qivVarDefineWith("G_Nis4Complete", 1);
        callLogClear();
        ASSERT_TRUE(tickUntil([] { return in("Traders", "TimeToTrade"); }, 4));
        EXPECT_EQ(row.priced, callLogCountOf("qivTechSetPrice"));
        EXPECT_EQ(size_t(1), callLogCountOf("qivTechOfferForSale"));
        EXPECT_EQ(size_t(5), callLogCountOf("qivTraderDialogue"));
        EXPECT_EQ(1, qivVarRead("G_TradersRHere"));
    }
}

// The harassing fighters stay away until the traders' departure is
// announced, even after the signal to attack.
TEST_F(Mission04Game, TheHarassersWaitForTheTradersToGo)
{
    qivCurrentTeam = qivTeamByName("Traders");
    qivMessageToAll("AttackPlayerMothership");
    tickFor(2);
    EXPECT_TRUE(in("RaiderHarrassFighters", "NeverNeverLand"));
    EXPECT_TRUE(in("P1Mothership", "AssaultTimer")) << "the carrier took its signal";
    qivCurrentTeam = qivTeamByName("Traders");
    qivMessageToAll("TradersGone");
    ASSERT_TRUE(tickUntil([] { return in("RaiderHarrassFighters", "Prowling"); }, 2));
}

// A raider team that lost ships asks production for the missing ones in one
// request and asks again only after its wait.
TEST_F(Mission04Game, LostRaidersAreAskedForAgainOneRequestAtATime)
{
    SelectionBuffer* fighters = qivTeamShipsByName("RaiderFighters");
    const int32_t original = fighters->list->numShips;
    ASSERT_GE(original, 4);
    univDestroyShipNow(fighters->list->ship[0]);
    univDestroyShipNow(fighters->list->ship[0]);
    tickFor(1);
    EXPECT_EQ(2, missionStored("RaiderFighters.needed"));
    EXPECT_EQ(2, missionStored("RaiderFighters.requested"));
    EXPECT_EQ(1, missionStored("RaiderFighters.DontBuild"));
    EXPECT_NE(nullptr, qivTeamByName("RRaiderFighters")) << "the request's team";
    univDestroyShipNow(fighters->list->ship[0]);
    tickFor(5);
    EXPECT_EQ(2, missionStored("RaiderFighters.requested")) << "no second request while one waits";
    tickFor(6);
    EXPECT_EQ(3, missionStored("RaiderFighters.requested"));
}

// The carrier at half health turns to retreat, even on its way in; near its
// retreat point the briefings hear of it, and at it the mission is lost.
TEST_F(Mission04Game, TheCarrierRetreatsAtHalfHealthAndItsEscapeLosesTheMission)
{
    qivCurrentTeam = qivTeamByName("Traders");
    qivMessageToAll("AttackPlayerMothership");
    ASSERT_TRUE(tickUntil([] { return teamArrived("P1Mothership"); }, 30));
    Ship* carrier = qivTeamShipsByName("P1Mothership")->list->ship[0];
    carrier->health = carrier->statics->maxhealth * 0.49f;
    ASSERT_TRUE(tickUntil([] { return in("P1Mothership", "RetreatMothership"); }, 2));
    EXPECT_EQ(1, missionStored("P1Mothership.Leaving"));
    EXPECT_EQ(0, qivVarRead("G_IcantLetYouGo"));
    const float* point = qivPointByName("RaiderRetreatPoint");
    carrier->position = {point[0] - 30000.0f, point[1], point[2]};
    tickFor(1);
    EXPECT_EQ(1, qivVarRead("G_IcantLetYouGo"));
    EXPECT_FALSE(missionLost());
    carrier->position = {point[0] - 500.0f, point[1], point[2]};
    tickFor(1);
    EXPECT_TRUE(missionLost());
}

// A ship of the player's that attacks a team's ships.
Ship* attackTeam(const char* team, float x, float y)
{
    const Vector3 at = {x, y, 0.0f};
    Ship* fighter = univNewShipLinked(LightInterceptor, R1, &at, 0, 0);
    SelectionBuffer* attacker = qivSelectionByName("TestAttacker");
    qivSelectionClear(attacker);
    selBufferAppend(attacker, fighter);
    qivShipsAttack(qivTeamShipsByName(team), attacker);
    return fighter;
}

// The resource-controller hints come at most twice: the hint to build one,
// then the note that one exists; a controller in the resource field meets
// the objective.
TEST_F(Mission04Game, TheResourceControllerHintsComeAtMostTwice)
{
    ASSERT_TRUE(tickUntil([] { return in("TeamOfDummys", "HasTech"); }, 90));
    ASSERT_TRUE(tickUntil([] { return in("TeamOfDummys", "Done"); }, 20));
    const Vector3 away = {-6000.0f, 0.0f, 0.0f};
    Ship* controller = univNewShipLinked(ResourceController, R1, &away, 0, 0);
    ASSERT_TRUE(tickUntil([] { return in("TeamOfDummys", "HasShip"); }, 2));
    ASSERT_TRUE(tickUntil([] { return in("TeamOfDummys", "Done"); }, 20));
    tickFor(30);
    EXPECT_TRUE(in("TeamOfDummys", "Done"));
    const std::vector<uint32_t> speech = missionSpeechEvents();
    EXPECT_EQ(1, std::count(speech.begin(), speech.end(), 0x100011e0u));
    EXPECT_EQ(1, std::count(speech.begin(), speech.end(), 0x100012f9u));
    EXPECT_EQ(0, qivObjectiveState("BuildResourceController"));
    controller->position = {4000.0f, -2000.0f, 0.0f};
    tickFor(2);
    EXPECT_EQ(1, qivObjectiveState("BuildResourceController"));
}

// A first warning about the traders when nobody attacks them any more ends
// without its second line.
TEST_F(Mission04Game, AFirstWarningWithNoAttackerLeftEndsWithoutItsLine)
{
    ASSERT_TRUE(tickUntil([] { return in("TeamOfDummys", "Done"); }, 60));
    speechRequestsClear();
    qivVarDefineWith("G_PlayerHostile", 1);
    ASSERT_TRUE(tickUntil([] { return in("TeamOfDummys", "FirstWarning"); }, 2));
    EXPECT_EQ(2, qivVarRead("G_PlayerHostile"));
    ASSERT_TRUE(tickUntil([] { return in("TeamOfDummys", "Done"); }, 4));
    EXPECT_EQ(std::vector<uint32_t>{0x100021eeu}, missionSpeechEvents());
}

// Attacked raider fighters turn on their attackers only at half strength
// or less; the corvettes at once.
TEST_F(Mission04Game, RaiderFightersDefendThemselvesOnlyAtHalfStrength)
{
    const struct {
        const char* team;
        int32_t lost;
        bool defends;
    } rows[] = {{"RaiderFighters", 0, false}, {"RaiderFighters", 2, true}, {"StdCorvette1", 0, true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.team) + " " + std::to_string(row.lost));
        TearDown();
        SetUp();
        SelectionBuffer* ships = qivTeamShipsByName(row.team);
        qivShipsUnhide(ships);
        for (int32_t i = 0; i < row.lost; ++i) {
            univDestroyShipNow(ships->list->ship[0]);
        }
        const Ship* first = ships->list->ship[0];
        attackTeam(row.team, first->position.x - 2000.0f, first->position.y);
        tickFor(2);
        EXPECT_EQ(row.defends, in(row.team, "DefendYourSelf")) << missionTeamState(row.team);
    }
}

// The ion frigates arrive 200 s after the raiders' first strike.  Attacked
// only by small ships a frigate rests in "LovingMe"; capital attackers get
// one move-and-attack, and once they are gone it circles the mothership
// again.
TEST_F(Mission04Game, AnIonFrigateRestsUnderSmallAttackersAndAnswersCapitalOnes)
{
    qivVarDefineWith("G_ResourcersAttacked", 1);
    tickFor(190);
    EXPECT_EQ(0, qivVarRead("G_IonFrigsHere"));
    ASSERT_TRUE(tickUntil([] { return in("IonFrig1", "CircleAttackMothership") && teamArrived("IonFrig1"); }, 30));
    EXPECT_EQ(1, qivVarRead("G_IonFrigsHere"));
    const Ship* frigate = qivTeamShipsByName("IonFrig1")->list->ship[0];
    const float x = frigate->position.x;
    const float y = frigate->position.y;
    Ship* fighter = attackTeam("IonFrig1", x - 2000.0f, y);
    ASSERT_TRUE(tickUntil([] { return in("IonFrig1", "LovingMe"); }, 3));
    tickFor(10);
    EXPECT_TRUE(in("IonFrig1", "LovingMe"));
    EXPECT_EQ(0, missionStored("IonFrig1.NothingForYou"));
    const Vector3 at = {x + 2000.0f, y, 0.0f};
    Ship* cruiser = univNewShipLinked(HeavyCruiser, R1, &at, 0, 0);
    SelectionBuffer* attacker = qivSelectionByName("TestAttacker");
    qivSelectionClear(attacker);
    selBufferAppend(attacker, cruiser);
    qivShipsAttack(qivTeamShipsByName("IonFrig1"), attacker);
    ASSERT_TRUE(tickUntil([] { return missionStored("IonFrig1.NothingForYou") == 1; }, 3));
    univDestroyShipNow(fighter);
    univDestroyShipNow(cruiser);
    ASSERT_TRUE(tickUntil([] { return in("IonFrig1", "CircleAttackMothership"); }, 3));
    EXPECT_EQ(0, missionStored("IonFrig1.NothingForYou"));
}

// The carrier's guards go for a player's ship that comes near; with nothing
// in range and the carrier gone they stay in "Attack" with no order to give.
TEST_F(Mission04Game, TheGuardsWithNothingLeftStayInTheirAttack)
{
    qivCurrentTeam = qivTeamByName("Traders");
    qivMessageToAll("AttackPlayerMothership");
    ASSERT_TRUE(tickUntil([] { return in("ProtectFrigs", "Guard") && teamArrived("ProtectFrigs"); }, 30));
    const Ship* guard = qivTeamShipsByName("ProtectFrigs")->list->ship[0];
    const Vector3 at = {guard->position.x + 3000.0f, guard->position.y, 0.0f};
    Ship* intruder = univNewShipLinked(LightInterceptor, R1, &at, 0, 0);
    ASSERT_TRUE(tickUntil([] { return in("ProtectFrigs", "Attack"); }, 3));
    univDestroyShipNow(intruder);
    missionTeamDestroy("P1Mothership");
    tickFor(5);
    EXPECT_TRUE(in("ProtectFrigs", "Attack"));
}

} // namespace
