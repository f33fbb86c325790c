// Mission 14's gate waves: the player's strength weighed in a gate's box
// sends its first wave, as a damaged gate does; a destroyed gate keeps its
// wave out for good; the second wave follows when the first is spent; and
// the arrived teams attack near the gate or in the box, patrol, or dock with
// their support frigates.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/mission_game.h"
#include "mission14_game.h"
#include "missions/mission14.h"
#include "script/qiv.h"
#include "script/qivquery.h"
#include "script/qivvars.h"
#include "universe/univ.h"

namespace {

// Gate 2's box is centred on the gate point (40000, -40000, 0), 20000 wide;
// its nearby sphere has a radius of 4000.
constexpr float GATE2_X = 40000.0f;
constexpr float GATE2_Y = -40000.0f;
// In the box, outside the nearby sphere.
constexpr float BOX_ONLY_Y = GATE2_Y + 8000.0f;

const char* const GATE2_WAVE1[] = {"G2HC", "G2Int", "G2Bomber", "G2SF"};

class Mission14Gates : public Mission14Briefed {
protected:
    static void setGlobal(const char* name, int32_t value)
    {
        qivScope = QIV_SCOPE_LEVEL;
        qivVarDefineWith(name, value);
    }
    static bool allIn(const char* const (&teams)[4], const char* state)
    {
        for (const char* team : teams) {
            if (!teamIn(team, state)) {
                return false;
            }
        }
        return true;
    }
};

// One heavy cruiser weighs 3700 and sends the wave; a carrier's 2000 and
// five fighters with four corvettes (1198) do not.
TEST_F(Mission14Gates, ThePlayersWeightInTheBoxSendsTheFirstWave)
{
    const struct {
        const char* what;
        std::vector<std::pair<int32_t, int32_t>> ships; // type, count
        int32_t threat;
        bool sent;
    } rows[] = {
        {"a heavy cruiser", {{HeavyCruiser, 1}}, 3700, true},
        {"a carrier", {{Carrier, 1}}, 2000, false},
        {"fighters and corvettes", {{LightInterceptor, 5}, {LightCorvette, 4}}, 1198, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        restart();
        float z = 0.0f;
        for (const auto& [type, count] : row.ships) {
            mission14PlayerShips(type, count, GATE2_X, BOX_ONLY_Y, z);
            z += 1000.0f;
        }
        runSeconds(2);
        EXPECT_EQ(row.threat, levelRead("G_TOTALWave1Gate2BoxFound"));
        EXPECT_EQ(row.sent ? 1 : 0, levelRead("G_Gate2Wave1LaunchNow"));
        EXPECT_EQ(row.sent, allIn(GATE2_WAVE1, "HyperspaceIn"));
        EXPECT_TRUE(teamIn("G2Des", "HyperspaceOut"));
        EXPECT_TRUE(teamIn("G1HC", "HyperspaceOut")) << "the other gates wait";
        if (row.sent) {
            EXPECT_TRUE(missionTickUntil([] { return !missionTeamHidden("G2HC"); }, 10))
                << "the wave comes through the gate";
        }
    }
}

// A gate damaged below 39000 sends its wave with no player near; a gate
// destroyed before its wave comes in keeps it hidden and out for good.
TEST_F(Mission14Gates, ADamagedGateSendsItsWaveAndADestroyedOneKeepsItOut)
{
    setGlobal("GATE1", 38999);
    setGlobal("GATE3", -1);
    runSeconds(2);
    EXPECT_TRUE(teamIn("G1HC", "HyperspaceIn"));
    EXPECT_TRUE(teamIn("G3HC", "HyperspaceIn"));
    EXPECT_TRUE(missionTeamHidden("G3HC"));
    EXPECT_TRUE(teamIn("G2HC", "HyperspaceOut")) << "a whole gate waits";
    runSeconds(20);
    EXPECT_TRUE(teamIn("G1HC", "Patrol")) << "17 s after coming in the wave fights";
    EXPECT_FALSE(missionTeamHidden("G1HC"));
    EXPECT_TRUE(teamIn("G1SF", "NullState")) << "the support frigates patrol for good";
    EXPECT_TRUE(teamIn("G3HC", "HyperspaceIn"));
    EXPECT_TRUE(missionTeamHidden("G3HC"));
    EXPECT_FALSE(timerDone("G_Gate3Wave1NowInLevel")) << "never started";
}

// Wave 2 comes on the first tick after wave 1's arrival timer once wave 1's
// fighting teams are gone, its support frigates not counted.
TEST_F(Mission14Gates, TheSecondWaveFollowsTheSpentFirst)
{
    setGlobal("GATE2", 38000);
    runSeconds(2);
    ASSERT_TRUE(teamIn("G2HC", "HyperspaceIn"));
    for (const char* team : {"G2HC", "G2Int", "G2Bomber"}) {
        missionTeamDestroy(team);
    }
    runSeconds(10);
    EXPECT_TRUE(teamIn("G2Des", "HyperspaceOut")) << "not before wave 1's timer";
    ASSERT_TRUE(missionTickUntil([] { return timerDone("G_Gate2Wave1NowInLevel"); }, 10));
    runSeconds(2);
    EXPECT_EQ(1, levelRead("G_Gate2Wave2LaunchNow"));
    EXPECT_TRUE(teamIn("G2Des", "HyperspaceIn"));
    EXPECT_TRUE(teamIn("G2MDes", "HyperspaceIn"));
    EXPECT_TRUE(teamIn("G1Des", "HyperspaceOut"));
}

// The arrived waves choose: wave 1 the surroundings of the gate before the
// box, wave 2 the box (a threat above 2800, exactly 2800 is not) before the
// surroundings, and patrol when neither holds.
TEST_F(Mission14Gates, TheWavesAttackAroundTheGateOrInTheBox)
{
    const struct {
        const char* what;
        int32_t fighters, corvettes;
        bool nearGate;
        const char* wave1State;
        const char* wave2State;
    } rows[] = {
        {"exactly 2800 in the box", 38, 2, false, "Patrol", "Patrol"},
        {"above 2800 in the box", 39, 2, false, "AttackBox", "AttackBox"},
        {"a fighter at the gate", 0, 0, true, "AttackSphere", "AttackSphere"},
        {"above 2800 and one at the gate", 39, 2, true, "AttackSphere", "AttackBox"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        restart();
        setGlobal("G_Gate2Wave1LaunchNow", 1);
        setGlobal("G_Gate2Wave2LaunchNow", 1);
        runSeconds(2);
        ASSERT_TRUE(teamIn("G2Des", "HyperspaceIn"));
        ASSERT_TRUE(missionTickUntil([] { return !teamIn("G2Int", "HyperspaceIn"); }, 20));
        ASSERT_TRUE(missionTickUntil([] { return !teamIn("G2Des", "HyperspaceIn"); }, 2));
        EXPECT_TRUE(teamIn("G2Int", "Patrol"));
        mission14PlayerShips(LightInterceptor, row.fighters, GATE2_X - 6000.0f, BOX_ONLY_Y, 0.0f);
        mission14PlayerShips(LightCorvette, row.corvettes, GATE2_X - 6000.0f, BOX_ONLY_Y, 2000.0f);
        if (row.nearGate) {
            mission14PlayerShip(LightInterceptor, GATE2_X, GATE2_Y + 1500.0f, 0.0f);
        }
        scriptTick();
        EXPECT_STREQ(row.wave1State, missionTeamState("G2Int"));
        EXPECT_STREQ(row.wave2State, missionTeamState("G2Des"));
        EXPECT_TRUE(teamIn("G2SF", "NullState"));
    }
}

// Each role's first targets: a salvage corvette before all, then its
// classes in its order (near the gate for wave 1; in the box, which this
// much weight makes the first choice, for wave 2).
TEST_F(Mission14Gates, EachRoleTakesItsTargetsInItsOrder)
{
    const struct {
        const char* what;
        std::vector<int32_t> ships;
        const char* team;
        const char* state;
        const char* targets;
        int32_t chosen;
    } rows[] = {
        {"salvage corvette first", {HeavyCruiser, SalCapCorvette}, "G2Bomber", "AttackSphere", "Gate2Wave1BomTargets",
         SalCapCorvette},
        {"the bomber's capital ships", {LightInterceptor, StandardFrigate}, "G2Bomber", "AttackSphere",
         "Gate2Wave1BomTargets", StandardFrigate},
        {"the interceptors' fighters", {StandardFrigate, LightInterceptor}, "G2Int", "AttackSphere",
         "Gate2Wave1IntTargets", LightInterceptor},
        {"the destroyer's heavy cruiser", {StandardDestroyer, HeavyCruiser}, "G2Des", "AttackBox",
         "Gate2Wave2DesTargets", HeavyCruiser},
        {"none of the order: all", {Carrier}, "G2HC", "AttackSphere", "Gate2Wave1HCTargets", Carrier},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        restart();
        setGlobal("G_Gate2Wave1LaunchNow", 1);
        setGlobal("G_Gate2Wave2LaunchNow", 1);
        ASSERT_TRUE(missionTickUntil([] { return teamIn("G2Des", "Patrol"); }, 22));
        float x = GATE2_X;
        for (int32_t type : row.ships) {
            mission14PlayerShip(type, x, GATE2_Y + 2000.0f, 0.0f);
            x += 600.0f;
        }
        scriptTick();
        EXPECT_STREQ(row.state, missionTeamState(row.team));
        const SelectionBuffer* targets = qivSelectionByName(row.targets);
        ASSERT_EQ(1, qivSelectionCount(targets));
        EXPECT_EQ(row.chosen, targets->list->ship[0]->shipType);
    }
}

// A worn-out team of wave 1 docks with its gate's support frigates and
// launches again; once they are destroyed it fights on worn out.
TEST_F(Mission14Gates, AWornOutTeamDocksOnlyWhileItsSupportFrigatesLive)
{
    for (const bool supportLives : {true, false}) {
        SCOPED_TRACE(supportLives ? "support frigates" : "no support frigates");
        restart();
        setGlobal("G_Gate2Wave1LaunchNow", 1);
        ASSERT_TRUE(missionTickUntil([] { return teamIn("G2HC", "Patrol"); }, 22));
        if (!supportLives) {
            missionTeamDestroy("G2SF");
        }
        mission14TeamHealth("G2HC", 30.0f);
        scriptTick();
        EXPECT_STREQ(supportLives ? "Dock" : "Patrol", missionTeamState("G2HC"));
    }
}

// A team's "Decide" assesses the gates up to its own, each wave on behalf of
// its first team that has ships (the IF ONCE flag of each behalf team tells
// which): a gate 2 team assesses gate 2 only, a gate 1 team gates 2 and 1.
TEST_F(Mission14Gates, TheAssessmentIsMadeForTheFirstLivingTeamUpToTheOwnGate)
{
    setGlobal("G_Gate2Wave1LaunchNow", 1);
    setGlobal("G_Gate1Wave1LaunchNow", 1);
    ASSERT_TRUE(missionTickUntil([] { return teamIn("G2Int", "Patrol") && teamIn("G1Int", "Patrol"); }, 22));
    // Gate 2's flags 023-027 (HC, Int, Bomber, Des, MDes), gate 1's 028-032.
    EXPECT_EQ(1, missionStored("G2Int._VIFONCE023"));
    EXPECT_EQ(1, missionStored("G2Int._VIFONCE026")) << "wave 2 on behalf of its destroyers";
    EXPECT_EQ(0, missionStored("G2Int._VIFONCE028")) << "gate 1 is not assessed";
    EXPECT_EQ(1, missionStored("G1Int._VIFONCE023"));
    EXPECT_EQ(1, missionStored("G1Int._VIFONCE028"));
    EXPECT_EQ(0, missionStored("G1Int._VIFONCE033")) << "nor gate 3";

    missionTeamDestroy("G2HC");
    mission14PlayerShip(LightInterceptor, GATE2_X, GATE2_Y + 1500.0f, 0.0f);
    scriptTick();
    EXPECT_TRUE(teamIn("G2Int", "AttackSphere"));
    EXPECT_EQ(1, missionStored("G2Int._VIFONCE024")) << "now on behalf of the interceptors";
    EXPECT_EQ(1, levelRead("G_SHIPSG2Wave1GateFound"));
}

} // namespace
