// Mission 8 on its level: the init starts the machines in the order that
// docks every swarm in the mothership that sends it; the narration plays the
// trap, the inhibitors and the parley, with the skip and the battle that
// interrupt it; the motherships take turns with their waves, pass the turn
// when destroyed, spend a wave on defence and flee when the others are lost;
// "Master" paces the waves by the strength of the swarm; the launched swarms
// choose their targets; the multi-beam frigates and the honour guard keep to
// their rules; the third mothership's death opens the way to hyperspace; and
// a game saved inside a state plays on as the straight run.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "../support/mission_game.h"
#include "../support/mission_level.h"
#include "../support/mission_play.h"
#include "ai/aimove.h"
#include "ai/aiplayer.h"
#include "ai/aiteam.h"
#include "ai/aivar.h"
#include "audio/subtitle.h"
#include "core/list.h"
#include "missions/mission08.h"
#include "missions/missions.h"
#include "script/po.h"
#include "script/qiv.h"
#include "script/qivattrib.h"
#include "script/qivgame.h"
#include "script/qivpresent.h"
#include "script/qivquery.h"
#include "script/qivvars.h"
#include "script/sp.h"
#include "script/tut.h"
#include "universe/statics.h"
#include "universe/type.h"
#include "universe/univ.h"
#include "universe/univdeath.h"
#include "universe/univnew.h"

namespace {

constexpr int TICKS_PER_SECOND = 16;

// The fleet the campaign brings, at the point where it comes out of
// hyperspace: the mothership, a collector, a frigate and two fighters.
const MissionFleetShip FLEET[] = {
    {Mothership, {0.0f, 0.0f, 0.0f}},           {ResourceCollector, {1500.0f, 0.0f, 0.0f}},
    {StandardFrigate, {0.0f, 1500.0f, 0.0f}},   {LightInterceptor, {0.0f, -1500.0f, 0.0f}},
    {LightInterceptor, {0.0f, -1800.0f, 0.0f}},
};
const MissionLevel LEVEL = {8, "SinglePlayer\\Mission08\\", "Mission08.mission", FLEET, mission08WatchTable};

void destroyShips(SelectionBuffer* ships)
{
    while (ships != nullptr && ships->list != nullptr && ships->list->numShips > 0) {
        univDestroyShipNow(ships->list->ship[0]);
    }
}

// Mission 8 begun on its level.
class Mission08Game : public MissionLevelGame<LEVEL> {
protected:
    // "Events"'s research timer, from outside every script scope.
    static void researchRunsOut()
    {
        qivScope = QIV_SCOPE_LEVEL;
        qivTimerAddAndRun("Events.Research", 0);
    }
    static bool researchDone()
    {
        qivScope = QIV_SCOPE_LEVEL;
        return qivTimerDone("Events.Research") != 0;
    }
};

TEST_F(Mission08Game, TheInitStartsEveryMachineInItsFirstStateAndSaves)
{
    const MissionTeamExpected rows[] = {
        {"Events", "Events", "LocationCard"},
        {"Master", "Master", ""},
        {"MB1Team", "MBTeam", "WaitForAttack"},
        {"MB4Team", "MBTeam", "WaitForAttack"},
        {"MSTeam1", "Mothership", "GotSwarmers"},
        {"MSTeam3", "Mothership", "GotSwarmers"},
        {"Swarmer1Team", "PreAttackSwarm", "Dock"},
        {"Swarmer12TeamLeader", "PreAttackSwarm", "Dock"},
        {"FuelPod7Team", "PreAttackPod", "Dock"},
        {"HighGuardSwarmers1", "HonourGuardSwarm", "WaitingLeader"},
        {"HighGuardSwarmers2", "HonourGuardSwarm", "Waiting"},
        {"HighGuardBlade", "HonourGuardMB", "Waiting"},
    };
    missionExpectTeams(rows);
    EXPECT_STREQ("mission08", qivLevelName);
    EXPECT_EQ("SavedGames\\SinglePlayer\\08 - The Nave", missionAutosaveName());
    EXPECT_EQ(1, qivTechResearchAllowed("PlasmaWeapons"));
    EXPECT_EQ(std::vector<std::string>(), unsavable());
}

// Each swarm and leader team docks in the mothership that will send it, and
// the turn is back with the first mothership after the init.
TEST_F(Mission08Game, EverySwarmDocksInTheMothershipThatSendsIt)
{
    EXPECT_EQ(1, qivVarRead("G_MothershipCount"));
    for (int n = 1; n <= 12; ++n) {
        const std::string mothership = "MSTeam" + std::to_string((n - 1) % 3 + 1);
        const Ship* host = qivTeamShipsByName(mothership.c_str())->list->ship[0];
        for (const std::string& name :
             {"Swarmer" + std::to_string(n) + "Team", "Swarmer" + std::to_string(n) + "TeamLeader"}) {
            const AITeam* team = qivTeamByName(name.c_str());
            ASSERT_NE(nullptr, team->moves.head) << name;
            const auto* move = static_cast<const AITeamMove*>(team->moves.head->object);
            EXPECT_EQ(MOVE_DOCK, move->moveType) << name;
            EXPECT_EQ(host, move->data.dock.target) << name << " docks in " << mothership;
        }
    }
}

// The opening: the location card, the lost fleet, the trap and the
// inhibitors.  Played to its end the briefing adds the "Indeed" line and
// points at the motherships; skipped, it goes straight to waiting for the
// swarms with the motherships pinged.
TEST_F(Mission08Game, TheTrapBriefingPlaysOrIsSkipped)
{
    const struct {
        bool skip;
        std::vector<std::string> states;
        std::vector<uint32_t> speech;
    } rows[] = {
        {false,
         {"LocationCard", "Wait1", "ImLost", "ItsATrap", "Inhibitors", "Indeed", "WaitForStopped"},
         {0x10000A35u, 0x10001236u, 0x10001237u, 0x10001238u}},
        {true, {"LocationCard", "Wait1", "ImLost", "ItsATrap", "WaitForStopped"}, {0x10000A35u, 0x10001236u}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.skip ? "skipped" : "played");
        restart();
        std::vector<std::string> states = {missionTeamState("Events")};
        for (int second = 0; second < 120 && states.back() != "WaitForStopped"; ++second) {
            if (row.skip && states.back() == "ItsATrap") {
                subtitleRegion1Idle = 2;
            }
            scriptTick();
            if (states.back() != missionTeamState("Events")) {
                states.push_back(missionTeamState("Events"));
            }
        }
        EXPECT_EQ(row.states, states);
        EXPECT_EQ(row.speech, missionSpeechEvents());
        EXPECT_NE(nullptr, poObjectiveLookup("DestroyP2"));
        EXPECT_EQ(0, missionStored("Events.Playback"));
        for (const char* ping : {"MS1", "MS2", "MS3"}) {
            EXPECT_EQ(1, qivPingRemove(ping)) << ping;
        }
        EXPECT_EQ(std::string("InitialAttack"), missionTeamState("Master")) << "the waves are on their way";
    }
}

// One "WaveAll" makes the three motherships send their first waves on
// successive ticks; the three teams of each wave get "IntroAttack", launch
// and run the parley machine fifteen seconds later.
TEST_F(Mission08Game, TheFirstWavesGoOutOneMothershipAfterTheOther)
{
    for (const char* team : {"MSTeam1", "MSTeam2", "MSTeam3"}) {
        post(team, "WaveAll");
    }
    scriptTick();
    std::vector<std::string> sent;
    for (int second = 0; second < 5; ++second) {
        scriptTick();
        for (const char* team : {"MSTeam1", "MSTeam2", "MSTeam3"}) {
            if (std::strncmp(missionTeamState(team), "SendSwarm", 9) == 0) {
                sent.push_back(std::to_string(second) + " " + missionTeamState(team));
            }
        }
    }
    EXPECT_EQ((std::vector<std::string>{"0 SendSwarm1", "1 SendSwarm2", "2 SendSwarm3"}), sent);
    EXPECT_EQ(1, qivVarRead("G_MothershipCount"));
    for (const char* team : {"Swarmer2Team", "Swarmer2TeamLeader", "FuelPod2Team"}) {
        EXPECT_EQ(1, missionStored((std::string(team) + ".IntroAttack").c_str())) << team;
        EXPECT_TRUE(teamIn(team, "WaitToLaunch") || teamIn(team, "Launch")) << team << " " << missionTeamState(team);
    }
    EXPECT_TRUE(teamIn("Swarmer5Team", "Dock")) << "the second wave waits";
    ASSERT_TRUE(
        missionTickUntil([] { return std::string(missionTeamMachine("Swarmer3TeamLeader")) == "IntroAttack"; }, 20));
    EXPECT_STREQ("IntroAttack", missionTeamMachine("FuelPod3Team"));
    EXPECT_EQ(std::vector<std::string>(), unsavable());
}

// The first wave, come near the fleet's start, halts and tells "Events",
// which starts the parley; told to attack, the swarm turns into an attack
// swarm and hands its ships over.
TEST_F(Mission08Game, TheIntroSwarmHaltsNearTheFleetAndAttacksWhenTold)
{
    ASSERT_TRUE(missionTickUntil([] { return eventsIn("ItsATrap"); }, 40));
    subtitleRegion1Idle = 2;
    ASSERT_TRUE(missionTickUntil([] { return eventsIn("WaitForStopped"); }, 3));
    ASSERT_TRUE(missionTickUntil([] { return teamIn("Swarmer2Team", "GetStarted"); }, 30));
    // Its flight is the computer player's; here it arrives at once.
    SelectionBuffer* ships = qivTeamShipsByName("Swarmer2Team");
    for (int32_t i = 0; i < ships->list->numShips; ++i) {
        const Vector3 near = {4000.0f, 4000.0f + 300.0f * float(i), 0.0f};
        univObjPlace(ships->list->ship[i], &near, false);
    }
    scriptTick();
    EXPECT_TRUE(teamIn("Swarmer2Team", "WaitForAttack"));
    ASSERT_TRUE(missionTickUntil([] { return eventsIn("LBXIn0a"); }, 2)) << "the stop was reported";
    post("Swarmer2Team", "Attack");
    scriptTick();
    EXPECT_STREQ("GenericMothershipSwarm", missionTeamMachine("Swarmer2Team"));
    EXPECT_EQ(0, qivSelectionCount(ships)) << "handed to the computer player";
    EXPECT_EQ(3, qivSelectionCount(qivSelectionByName("MothershipSwarm")));
}

// A mothership destroyed on its turn passes the turn on in the same tick;
// a defence call at the first wave sends nothing but spends it.
TEST_F(Mission08Game, ADestroyedMothershipPassesItsTurnAndADefenceCallSpendsAWave)
{
    qivVarDefineWith("G_MothershipCount", 2);
    missionTeamDestroy("MSTeam2");
    scriptTick();
    EXPECT_TRUE(teamIn("MSTeam2", "NullState"));
    EXPECT_EQ(1, qivVarRead("G_MothershipsDead"));
    EXPECT_EQ(3, qivVarRead("G_MothershipCount"));

    restart();
    qivCurrentTeam = qivTeamByName("MSTeam1");
    qivTeamSetHealthPercent(20);
    qivCurrentTeam = nullptr;
    scriptTick();
    EXPECT_EQ(1, qivVarRead("G_MothershipsHurt"));
    EXPECT_EQ(1, qivVarRead("G_MothershipUnderAttack"));
    // The defence state entered by the machine watch is watched in the same
    // tick: the wave and the turn are spent at once.
    EXPECT_TRUE(teamIn("MSTeam1", "GotSwarmers"));
    EXPECT_EQ(2, missionStored("MSTeam1.WaveNum"));
    EXPECT_EQ(2, qivVarRead("G_MothershipCount")) << "the defence used the turn";
    for (const char* team : {"Swarmer1Team", "Swarmer1TeamLeader", "FuelPod1Team"}) {
        EXPECT_TRUE(teamIn(team, "Dock")) << team << " got no order";
    }
}

// Two motherships hurt: an unhurt one flees to the retreat point, which the
// narration announces half a minute later.
TEST_F(Mission08Game, WithTwoMothershipsHurtTheThirdFleesAndTheEscapeIsAnnounced)
{
    for (const char* team : {"MSTeam1", "MSTeam2"}) {
        qivCurrentTeam = qivTeamByName(team);
        qivTeamSetHealthPercent(20);
    }
    qivCurrentTeam = nullptr;
    ASSERT_TRUE(missionTickUntil([] { return teamIn("MSTeam3", "OuttaHere"); }, 10));
    EXPECT_EQ(2, qivVarRead("G_MothershipsHurt"));
    EXPECT_EQ(1, missionStored("MSTeam3.GettingOutOfHere"));
    // Below ten per cent on the way a fleeing mothership is patched up.
    qivCurrentTeam = qivTeamByName("MSTeam3");
    qivTeamSetHealthPercent(5);
    qivCurrentTeam = nullptr;
    // The first tick counts it hurt and sends it on its way once more; the
    // second finds it low on the way.
    scriptTick();
    scriptTick();
    qivCurrentTeam = qivTeamByName("MSTeam3");
    EXPECT_NEAR(15, qivTeamWorstHealth(), 1);
    qivCurrentTeam = nullptr;
    ASSERT_TRUE(missionTickUntil([] { return eventsIn("LBXIn1"); }, 35));
    ASSERT_TRUE(missionTickUntil([] { return eventsIn("EnemyGoingHere"); }, 6));
    EXPECT_EQ(1, univPausedByScript);
    subtitleRegion1Idle = 1;
    ASSERT_TRUE(missionTickUntil([] { return eventsIn("NullState"); }, 3));
    EXPECT_EQ(0, univPausedByScript);
    // A click on the inhibitors' objective now replays the escape.
    qivVarDefineWith("G_CLICK_DestroyP2", 1);
    scriptTick();
    EXPECT_TRUE(eventsIn("EnemyGoingHere"));
    EXPECT_EQ(0, qivVarRead("G_CLICK_DestroyP2"));
}

// The third mothership's death interrupts whatever is told, the parley
// here, and opens the way to hyperspace.
TEST_F(Mission08Game, TheThirdMothershipDestroyedOpensTheWayToHyperspace)
{
    ASSERT_TRUE(missionTickUntil([] { return eventsIn("ItsATrap"); }, 40));
    subtitleRegion1Idle = 2;
    ASSERT_TRUE(missionTickUntil([] { return eventsIn("WaitForStopped"); }, 3));
    post("Events", "Stopped");
    ASSERT_TRUE(missionTickUntil([] { return eventsIn("LastChance"); }, 8));
    for (const char* team : {"MSTeam1", "MSTeam2", "MSTeam3"}) {
        missionTeamDestroy(team);
    }
    ASSERT_TRUE(missionTickUntil([] { return eventsIn("WeCanLeave"); }, 3));
    EXPECT_EQ(3, qivVarRead("G_MothershipsDead"));
    EXPECT_NE(nullptr, poObjectiveLookup("Hyperspace"));
    EXPECT_EQ(1, spHyperspaceObjective);
    EXPECT_EQ(1, qivObjectiveState("DestroyP2"));
    EXPECT_EQ(0x10001304u, missionSpeechEvents().back());
    ASSERT_TRUE(missionTickUntil([] { return eventsIn("NullState"); }, 20));
    EXPECT_EQ(1, missionStored("Events.InNullState"));
}

// The parley: the swarm's stop brings the letterbox and three lines, after
// which the battle begins; an attack on a swarm cuts it short, and a player
// who moves the camera meanwhile keeps it.
TEST_F(Mission08Game, TheParleyEndsInBattleOrIsCutShort)
{
    const struct {
        const char* attackedIn; // null: the parley runs to its end
        bool focusMoved;
        std::vector<uint32_t> lines;
    } rows[] = {
        {nullptr, false, {0x1000423Bu, 0x10000B17u, 0x1000423Du, 0x10001303u}},
        {"WereTheSame", false, {0x1000423Bu, 0x10000B17u, 0x10001303u}},
        {nullptr, true, {0x1000423Bu, 0x10000B17u, 0x1000423Du, 0x10001303u}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.attackedIn != nullptr ? row.attackedIn : "to the end") +
                     (row.focusMoved ? ", camera moved" : ""));
        restart();
        ASSERT_TRUE(missionTickUntil([] { return eventsIn("ItsATrap"); }, 40));
        subtitleRegion1Idle = 2;
        ASSERT_TRUE(missionTickUntil([] { return eventsIn("WaitForStopped"); }, 3));
        const size_t before = missionSpeechEvents().size();
        post("Events", "Stopped");
        ASSERT_TRUE(missionTickUntil([] { return eventsIn("LastChance"); }, 8));
        if (row.focusMoved) {
            tutGameMessage("KB_Focus");
            scriptTick();
            EXPECT_EQ(1, missionStored("Events.SkipCancelFocus"));
        }
        if (row.attackedIn != nullptr) {
            ASSERT_TRUE(missionTickUntil([&] { return eventsIn(row.attackedIn); }, 20));
            post("Events", "UnderAttack");
        }
        ASSERT_TRUE(missionTickUntil([] { return eventsIn("AttackBegunDelay"); }, 60));
        EXPECT_NE(0, aitTakeMessage(qivTeamByName("Swarmer7Team"), "Attack")) << "every team is told";
        ASSERT_TRUE(missionTickUntil([] { return eventsIn("AttackBegun"); }, 5));
        EXPECT_NE(nullptr, poObjectiveLookup("DestroyAtt"));
        ASSERT_TRUE(missionTickUntil([] { return eventsIn("NullState"); }, 20));
        EXPECT_EQ(0, missionStored("Events.SkipCancelFocus")) << "forgotten once the battle is announced";
        const std::vector<uint32_t> speech = missionSpeechEvents();
        EXPECT_EQ(row.lines, std::vector<uint32_t>(speech.begin() + std::ptrdiff_t(before), speech.end()));
    }
}

// The research offer needs "Events" resting when its timer runs out, and
// comes only while the technology is not owned; a click on the inhibitors'
// objective before any escape replays their briefing and rests again.
TEST_F(Mission08Game, TheResearchOfferWaitsForTheRestAndClicksReplayTheInhibitors)
{
    // The research timer is set when "Events" takes "WaveAll"; here it runs
    // out at once.
    ASSERT_TRUE(missionTickUntil([] { return missionStored("Events._VIFONCE012") == 1; }, 40));
    researchRunsOut();
    qivVarDefineWith("G_CLICK_DestroyAtt", 1);
    scriptTick();
    EXPECT_TRUE(eventsIn("AttackBegun"));
    EXPECT_TRUE(researchDone()) << "kept while a line is told";
    ASSERT_TRUE(missionTickUntil([] { return eventsIn("NullState"); }, 20));
    // Entered by the machine watch, the offer is watched in the same tick
    // and "Events" rests again at once.
    ASSERT_TRUE(missionTickUntil([] { return qivTechResearchAllowed("DDDFDFGFTech") != 0; }, 2));
    EXPECT_EQ(0x10001239u, missionSpeechEvents().back());
    EXPECT_TRUE(eventsIn("NullState"));

    qivTechGrant("DDDFDFGFTech");
    researchRunsOut();
    scriptTick();
    EXPECT_TRUE(eventsIn("NullState"));
    EXPECT_FALSE(researchDone()) << "removed without an offer";

    qivVarDefineWith("G_CLICK_DestroyP2", 1);
    scriptTick();
    EXPECT_TRUE(eventsIn("Inhibitors"));
    EXPECT_EQ(1, missionStored("Events.Playback"));
    EXPECT_EQ(0, qivPingRemove("MS1")) << "a replay pings nothing";
    subtitleRegion1Idle = 1;
    ASSERT_TRUE(missionTickUntil([] { return eventsIn("NullState"); }, 3));
    EXPECT_EQ(0, missionStored("Events.Playback"));
}

// "Master" sends the first "Wave" two minutes after "WaveAll" and then every
// forty seconds, holding it while the swarm in the field is strong (seven
// ships with two fuel pods) and sending it on the first tick it is weak.
TEST_F(Mission08Game, MasterPacesTheWavesByTheSwarmsStrength)
{
    ASSERT_TRUE(missionTickUntil([] { return teamIn("Master", "InitialAttack"); }, 60));
    AITeam* master = qivTeamByName("Master");
    // The honour guard's ships stand in for a strong swarm: six swarmers and
    // two fuel pods.
    const char* const strongSwarm[] = {"HighGuardSwarmers1", "HighGuardSwarmers2", "HighGuardFuelPod1",
                                       "HighGuardFuelPod2"};
    std::vector<int> waves;
    for (int second = 0; second < 280; ++second) {
        const bool strong = second >= 170 && second < 230;
        for (int tick = 0; tick < TICKS_PER_SECOND; ++tick) {
            SelectionBuffer* swarm = qivSelectionByName("MothershipSwarm");
            qivSelectionClear(swarm);
            for (const char* team : strongSwarm) {
                if (strong) {
                    qivSelectionAdd(swarm, qivTeamShipsByName(team));
                }
            }
            univTickUpdate(UNIV_TICK_SECONDS);
        }
        if (aitTakeMessage(master, "Wave") != 0) {
            waves.push_back(second);
        }
    }
    EXPECT_EQ((std::vector<int>{119, 159, 230, 270}), waves);
}

// An attack swarm picks its targets among the player's ships near the
// player's mothership: fighters first, then corvettes, capital ships,
// resource and non-combat ships; the worst damaged of them if any are at or
// below half health, else at or below nine tenths.  Finding none it still
// hands its ships over, without a target list.
TEST_F(Mission08Game, AnAttackSwarmChoosesItsTargetsAroundThePlayersMothership)
{
    enum Fleet { WHOLE, NO_FIGHTERS, NO_FIGHTERS_CARRIER, FIGHTER_AT_40, FIGHTER_AT_80, ONLY_FRIGATES };
    const struct {
        Fleet fleet;
        std::vector<int32_t> targets; // ship types; empty: no list
    } rows[] = {
        {WHOLE, {LightInterceptor, LightInterceptor}},
        {NO_FIGHTERS, {ResourceCollector}},
        {NO_FIGHTERS_CARRIER, {Carrier}},
        {FIGHTER_AT_40, {LightInterceptor}},
        {FIGHTER_AT_80, {LightInterceptor}},
        {ONLY_FRIGATES, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(int(row.fleet));
        restart();
        SelectionBuffer* fighters = qivSelectionByName("TestFighters");
        qivFindEnemyShipsOfType(fighters, "LightInterceptor");
        Ship* damaged = fighters->list->ship[0];
        if (row.fleet == FIGHTER_AT_40 || row.fleet == FIGHTER_AT_80) {
            damaged->health = damaged->statics->maxhealth * (row.fleet == FIGHTER_AT_40 ? 0.4f : 0.8f);
        } else if (row.fleet != WHOLE) {
            destroyShips(qivSelectionByName("TestFighters"));
        }
        if (row.fleet == NO_FIGHTERS_CARRIER) {
            const Vector3 at = {3000.0f, 3000.0f, 0.0f};
            univNewShipLinked(Carrier, R1, &at, 0, 0);
        }
        if (row.fleet == ONLY_FRIGATES) {
            SelectionBuffer* collectors = qivSelectionByName("TestCollectors");
            qivFindEnemyShipsOfType(collectors, "ResourceCollector");
            qivSelectionAdd(qivSelectionByName("TestFighters"), collectors);
            destroyShips(qivSelectionByName("TestFighters"));
        }
        AITeam* swarm = qivTeamByName("Swarmer4Team");
        qivCurrentTeam = swarm;
        mission08StartOrderMachine(M08_MOTHERSHIP_SWARM);
        qivCurrentTeam = nullptr;
        EXPECT_STREQ("GenericMothershipSwarm", swarm->fsmName);
        EXPECT_STREQ("NullState", swarm->stateName);
        EXPECT_EQ(0, qivSelectionCount(&swarm->shipList)) << "handed to the computer player";
        EXPECT_EQ(3, qivSelectionCount(qivSelectionByName("MothershipSwarm")));
        const SelectionList* list = aiCurrentPlayer->swarmTargets;
        std::vector<int32_t> types;
        for (int32_t i = 0; list != nullptr && i < list->numShips; ++i) {
            types.push_back(list->ship[i]->shipType);
        }
        EXPECT_EQ(row.targets, types);
        if (row.fleet == FIGHTER_AT_40 || row.fleet == FIGHTER_AT_80) {
            EXPECT_EQ(damaged, list->ship[0]);
        }
    }
}

// The multi-beam teams jump in one after another once "Master" calls them
// at thirty seconds, and two of them hunt the player's frigates.
TEST_F(Mission08Game, TheMultiBeamFrigatesJumpInOneAfterAnother)
{
    const struct {
        const char* team;
        int low, high; // seconds after the call
        const char* then;
    } rows[] = {
        {"MB1Team", 5, 5, "PriorityAttack"},
        {"MB2Team", 80, 100, "Attack"},
        {"MB3Team", 160, 200, "PriorityAttack"},
        {"MB4Team", 250, 270, "Attack"},
    };
    AITeam* master = qivTeamByName("Master");
    int called = -1;
    int arrived[4] = {-1, -1, -1, -1};
    for (int second = 0; second < 320; ++second) {
        scriptTick();
        if (aitTakeMessage(master, "MultiBeamsGoToIt") != 0) {
            called = second;
        }
        for (int i = 0; i < 4; ++i) {
            if (arrived[i] < 0 && teamIn(rows[i].team, "AttackDelay")) {
                arrived[i] = second - called;
            }
        }
    }
    EXPECT_EQ(29, called) << "thirty seconds into the mission";
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(rows[i].team);
        EXPECT_GE(arrived[i], rows[i].low);
        EXPECT_LE(arrived[i], rows[i].high);
        EXPECT_STREQ(rows[i].then, missionTeamState(rows[i].team));
    }
    const AITeam* hunter = qivTeamByName("MB1Team");
    ASSERT_NE(nullptr, hunter->moves.head);
    EXPECT_EQ(MOVE_MOVEATTACK, static_cast<const AITeamMove*>(hunter->moves.head->object)->moveType);
    EXPECT_EQ(1, qivSelectionCount(qivSelectionByName("MBTargets"))) << "the player's frigate";
}

// The honour guard: the leading swarm attacks whatever enters its volume,
// the guard's frigate only capital ships; with the intruders gone the swarm
// calls the other in and refuels at the fuel pods that are left.
TEST_F(Mission08Game, TheHonourGuardDefendsItsVolumeAndRefuels)
{
    const struct {
        int podsLeft;
        int32_t orderKind; // of the swarm's ships once it docks
        bool teamDockMove;
    } rows[] = {{2, 3, false}, {1, 0, true}, {0, 0, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.podsLeft);
        restart();
        if (row.podsLeft < 2) {
            missionTeamDestroy("HighGuardFuelPod2");
        }
        if (row.podsLeft < 1) {
            missionTeamDestroy("HighGuardFuelPod1");
        }
        const Vector3 inside = {0.0f, -37000.0f, 0.0f};
        Ship* fighter = univNewShipLinked(LightInterceptor, R1, &inside, 0, 0);
        ASSERT_TRUE(missionTickUntil([] { return teamIn("HighGuardSwarmers1", "Attack"); }, 2));
        runSeconds(2);
        EXPECT_TRUE(teamIn("HighGuardBlade", "Waiting")) << "a fighter is no capital ship";
        EXPECT_TRUE(teamIn("HighGuardSwarmers2", "Waiting"));
        univDestroyShipNow(fighter);
        ASSERT_TRUE(missionTickUntil([] { return teamIn("HighGuardSwarmers1", "Dock"); }, 5));
        EXPECT_TRUE(teamIn("HighGuardSwarmers2", "WaitingLeader")) << "called in";
        AITeam* swarm = qivTeamByName("HighGuardSwarmers1");
        EXPECT_EQ(row.orderKind, qivShipsOrderKind(&swarm->shipList));
        bool docking = false;
        for (const ListNode* node = swarm->moves.head; node != nullptr; node = node->next) {
            docking = docking || static_cast<const AITeamMove*>(node->object)->moveType == MOVE_DOCK;
        }
        EXPECT_EQ(row.teamDockMove, docking);
        if (row.podsLeft == 0) {
            scriptTick();
            EXPECT_TRUE(teamIn("HighGuardSwarmers1", "Waiting")) << "nothing to dock at";
        }
    }
    const Vector3 inside = {2000.0f, -38000.0f, 0.0f};
    univNewShipLinked(Carrier, R1, &inside, 0, 0);
    EXPECT_TRUE(missionTickUntil([] { return teamIn("HighGuardBlade", "Attack"); }, 2));
}

// The old prison ship, once drawn at one of the levels of detail 3 to 0,
// interrupts whatever is told with its own scene, which ends at rest with
// the camera given back.
TEST_F(Mission08Game, ThePrisonShipSightedInterruptsWithItsScene)
{
    const Vector3 at = {30000.0f, 20000.0f, 0.0f};
    Derelict* prison = univNewDerelictOfType(typeDerelictFromName("PrisonShipOld"), &at);
    ASSERT_TRUE(missionTickUntil([] { return eventsIn("ImLost"); }, 20));
    scriptTick();
    EXPECT_TRUE(eventsIn("ImLost")) << "not seen yet";
    prison->seenBits = 1u << 2;
    scriptTick();
    EXPECT_TRUE(eventsIn("LBXIn2"));
    ASSERT_TRUE(missionTickUntil([] { return eventsIn("JustLikePelmora"); }, 6));
    subtitleRegion1Idle = 1;
    ASSERT_TRUE(missionTickUntil([] { return eventsIn("YeahYoureRight"); }, 2));
    subtitleRegion1Idle = 1;
    ASSERT_TRUE(missionTickUntil([] { return eventsIn("NullState"); }, 2));
    const std::vector<uint32_t> speech = missionSpeechEvents();
    ASSERT_GE(speech.size(), size_t(2));
    EXPECT_EQ((std::vector<uint32_t>{0x10000B05u, 0x10001306u}), std::vector<uint32_t>(speech.end() - 2, speech.end()));
    prison->seenBits = 1u << 3;
    missionTickSeconds(2);
    EXPECT_TRUE(eventsIn("NullState")) << "once only";
}

// Saved while the inhibitors are told and the first waves launch, the game
// loads into the same states without their entries running again, and plays
// on as the straight run.
TEST_F(Mission08Game, SavedInsideAStateItPlaysOnAsTheStraightRun)
{
    const std::string name = "SavedGames\\mission08-" + std::to_string(getpid());
    std::vector<std::string> statesAtSave;
    missionSecondsSavedAndLoaded(name.c_str(), {"Events", "Master", "MSTeam2", "Swarmer2Team", "FuelPod3Team"}, 40, 70,
                                 gameEnd, gameBegin, &statesAtSave);
    ASSERT_FALSE(statesAtSave.empty());
    EXPECT_EQ("ItsATrap", statesAtSave[0]) << "the save falls inside a briefing";
}

} // namespace
