// Mission 16's fighting teams on its level: the composition test that
// holds each late team; the battle groups' return and reports; the
// defectors' hand-over on their flag or at the latest after 60 s, and the
// rear flag the last shadowing defector takes with it; the assault group's
// release, formation and single replacement; the honour guard's cruisers;
// the strike teams' fuel and the carriers' counts; the anti-fighter and
// suicide teams' launch; the proximity sensors' staggered start; and the
// Council, collectors and support ships.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ai/aiteam.h"
#include "mission16_fixture.h"
#include "missions/mission16.h"
#include "orders/sellist.h"
#include "script/qiv.h"
#include "script/qivattrib.h"
#include "script/qivquery.h"
#include "script/qivvars.h"
#include "universe/univ.h"
#include "universe/univdeath.h"
#include "universe/univnew.h"

namespace {

using namespace mission16test;

const char* const battleGroup1[] = {"BG1HeavyCruiser", "BG1Destroyer1", "BG1Destroyer2",
                                    "BG1Destroyer3",   "BG1Frigates",   "BG1IonFrigates"};
const char* const defectors[] = {"DefectorMissileDestroyers", "DefectorDestroyer", "DefectorFrigates",
                                 "DefectorIonFrigs"};

// What the machine's init makes of a team by its ships: strike craft dock,
// even beside a carrier; a carrier alone waits 2 s before it leaves; other
// capital ships leave at once.
TEST_F(Mission16Game, TheLateTeamsAreHeldByTheirShips)
{
    const struct {
        const char* team;
        int32_t added; // a ship type added to the team first, -1 none
        const char* state;
    } rows[] = {
        {"EliteHarrassCarrier", LightInterceptor, "Dock"},
        {"EliteGuardCarrier", -1, "Delay"},
        {"HonourGuardHC2", -1, "HyperspaceOut"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.team);
        if (row.added >= 0) {
            computerShipInto(row.team, row.added);
        }
        mission16StartOn(mission16AssaultStart, qivTeamByName(row.team));
        EXPECT_STREQ(row.state, missionTeamState(row.team));
    }
    runSeconds(3);
    EXPECT_TRUE(teamIn("EliteGuardCarrier", "HyperspaceOut"));
}

// Released, a battle group comes back where it left and reports in position
// on every tick; "InComesDefector" is taken by a waiting battle group and
// ignored; "Attack" hands the team to the capital-ship assault.
TEST_F(Mission16Game, ABattleGroupComesBackReportsAndAttacks)
{
    post("BG1Frigates", "InComesDefector");
    scriptTick();
    EXPECT_TRUE(teamIn("BG1Frigates", "HyperspaceOut"));
    EXPECT_EQ(0, aitTakeMessage(qivTeamByName("BG1Frigates"), "InComesDefector")) << "taken out of the ring";
    post("BG1Frigates", "ReleaseBattleGroup1");
    scriptTick();
    ASSERT_TRUE(teamIn("BG1Frigates", "HyperspaceIn"));
    scriptTick();
    const int32_t reports = missionStored("ImperialFlagship.FormBG1");
    runSeconds(3);
    EXPECT_EQ(reports + 3, missionStored("ImperialFlagship.FormBG1")) << "one team's reports count";
    post("BG1Frigates", "Attack");
    scriptTick();
    EXPECT_STREQ("AssaultGeneral", missionTeamMachine("BG1Frigates"));
    EXPECT_TRUE(teamIn("BG1Frigates", "MoveToMothership"));
}

// The missile destroyers and the frigates change sides on arrival once
// their hand-over is given, at the latest 60 s after the call; the
// destroyer and the ion frigates stay the computer's, marked friendly, and
// shadow the player.
TEST_F(Mission16Game, TheDefectorsAreHandedOverOnTheirFlagOrAfterAMinute)
{
    qivVarDefineWith("G_GiveOverMissile", 1);
    for (const char* team : defectors) {
        post(team, "InComesDefector");
    }
    scriptTick();
    for (const char* team : defectors) {
        EXPECT_TRUE(teamIn(team, "HyperspaceInDefector")) << team;
    }
    runSeconds(2);
    EXPECT_EQ(0, qivSelectionCount(qivTeamShipsByName("DefectorMissileDestroyers"))) << "its ships are the player's";
    EXPECT_TRUE(teamIn("DefectorFrigates", "HyperspaceInDefector")) << "not yet given";
    EXPECT_STREQ("ShadowPlayer", missionTeamMachine("DefectorDestroyer"));
    EXPECT_STREQ("ShadowPlayer", missionTeamMachine("DefectorIonFrigs"));
    EXPECT_EQ(1, missionStored("DefectorDestroyer.AttackWithoutPlayer")) << "no fight of the player's to join";
    ASSERT_TRUE(missionTickUntil([] { return qivSelectionCount(qivTeamShipsByName("DefectorFrigates")) == 0; }, 60));
    EXPECT_TRUE(teamIn("DefectorFrigates", "SuperOverKillGiveOver") || teamIn("DefectorFrigates", "NullState"));
}

// A defector group handed over, on its flag or when the minute is out,
// leaves the computer's unit caps and counts in the player's; so its
// losses later come off the player's counts, not below them.
TEST_F(Mission16Game, HandedOverDefectorsCountInThePlayersUnitCaps)
{
    const struct {
        const char* team;
        const char* given; // the hand-over flag, or null: the minute runs out
    } rows[] = {
        {"DefectorMissileDestroyers", "G_GiveOverMissile"},
        {"DefectorFrigates", nullptr},
    };
    const PlayerRecord& player = universe.players[0];
    const PlayerRecord& computer = universe.players[1];
    for (const auto& row : rows) {
        SCOPED_TRACE(row.team);
        const SelectionList* team = qivTeamShipsByName(row.team)->list;
        ASSERT_GT(team->numShips, 0);
        const std::vector<Ship*> ships(team->ship, team->ship + team->numShips);
        const int32_t type = ships[0]->shipType;
        const auto ofType = int32_t(std::count_if(ships.begin(), ships.end(), [type](const Ship* s) { return s->shipType == type; }));
        const int32_t playerTotal = player.capTotal;
        const int32_t playerOfType = player.capByType[type];
        const int32_t computerTotal = computer.capTotal;
        if (row.given != nullptr) {
            qivVarDefineWith(row.given, 1);
        }
        post(row.team, "InComesDefector");
        ASSERT_TRUE(missionTickUntil([&] { return qivSelectionCount(qivTeamShipsByName(row.team)) == 0; }, 62));
        EXPECT_EQ(playerTotal + int32_t(ships.size()), player.capTotal);
        EXPECT_EQ(playerOfType + ofType, player.capByType[type]);
        EXPECT_EQ(computerTotal - int32_t(ships.size()), computer.capTotal);
        for (Ship* ship : ships) {
            univDestroyShipNow(ship);
        }
        EXPECT_EQ(playerTotal, player.capTotal);
        EXPECT_EQ(playerOfType, player.capByType[type]);
    }
}

// The rear flag of the shadowing defectors goes with the second of them to
// lose its last ship.
TEST_F(Mission16Game, TheRearFlagGoesWithTheLastShadowingDefector)
{
    for (const char* team : defectors) {
        post(team, "InComesDefector");
    }
    runSeconds(3);
    qivVarDefineWith("G_DefectorInRearVol", 1);
    missionTeamDestroy("DefectorDestroyer");
    runSeconds(2);
    EXPECT_TRUE(teamIn("DefectorDestroyer", "NullState"));
    EXPECT_EQ(1, qivVarRead("G_DefectorInRearVol"));
    missionTeamDestroy("DefectorIonFrigs");
    runSeconds(2);
    EXPECT_EQ(0, qivVarRead("G_DefectorInRearVol"));
}

// Released after 40 s, the assault group leaves 20 s later, arrives at its
// formation points 12 s after that, reports, and is formed up and sent.
TEST_F(Mission16Game, TheAssaultGroupIsReleasedFormedUpAndSent)
{
    ASSERT_TRUE(missionTickUntil([] { return teamIn("AssaultCruiser1", "HyperspaceOut"); }, 62));
    EXPECT_GE(qivVarRead("G_FormPoint"), 1);
    EXPECT_LE(qivVarRead("G_FormPoint"), 5);
    ASSERT_TRUE(missionTickUntil([] { return teamIn("AssaultCruiser1", "Align"); }, 14));
    ASSERT_TRUE(
        missionTickUntil([] { return std::string(missionTeamMachine("AssaultCruiser1")) == "AssaultGeneral"; }, 9))
        << "one report taken per tick";
    for (const char* team : {"AssaultTeamDestroyer1", "AssaultTeamIonCannon", "AssaultMissileDestroyer2"}) {
        EXPECT_STREQ("AssaultGeneral", missionTeamMachine(team)) << team;
    }
    EXPECT_EQ(0, qivVarRead("G_AlreadyMoving")) << "each team's move was the group's";
}

// An assault team destroyed while it waits is replaced once; replaced to
// its full count it reports and waits again; a second loss is final.
TEST_F(Mission16Game, AnAssaultTeamIsReplacedOnce)
{
    missionTeamDestroy("AssaultTeamFrigs");
    scriptTick();
    EXPECT_TRUE(teamIn("AssaultTeamFrigs", "Replenish"));
    post("AssaultTeamFrigs", "PlayerFleetOnTheWay");
    for (int i = 0; i < 2; ++i) {
        computerShipInto("AssaultTeamFrigs", StandardFrigate);
    }
    scriptTick();
    EXPECT_TRUE(teamIn("AssaultTeamFrigs", "Guarding"));
    EXPECT_EQ(0, aitTakeMessage(qivTeamByName("AssaultTeamFrigs"), "PlayerFleetOnTheWay")) << "dropped";
    scriptTick();
    EXPECT_EQ(1, missionStored("ImperialFlagship.AssaultReplenished"));
    missionTeamDestroy("AssaultTeamFrigs");
    runSeconds(2);
    EXPECT_TRUE(teamIn("AssaultTeamFrigs", "Guarding")) << "replaced once only";
}

// Under the capital-ship assault a team that has lost its ships reports its
// death; replaced, it reports the next one again, so that the group's
// second loss can come.
TEST_F(Mission16Game, AReplacedAssaultTeamReportsItsNextDeath)
{
    mission16StartOn(mission16AssaultGeneral, qivTeamByName("AssaultTeamFrigs"));
    missionTeamDestroy("AssaultTeamFrigs");
    runSeconds(2);
    EXPECT_TRUE(teamIn("AssaultTeamFrigs", "Replenish")) << "put back by the flagship";
    EXPECT_EQ(1, missionStored("ImperialFlagship.AssaultDead"));
    EXPECT_EQ(1, missionStored("AssaultTeamFrigs.InNullState"));
    for (int i = 0; i < 2; ++i) {
        computerShipInto("AssaultTeamFrigs", StandardFrigate);
    }
    scriptTick();
    EXPECT_EQ(0, missionStored("AssaultTeamFrigs.InNullState"));
    mission16StartOn(mission16AssaultGeneral, qivTeamByName("AssaultTeamFrigs"));
    missionTeamDestroy("AssaultTeamFrigs");
    runSeconds(2);
    EXPECT_EQ(2, missionStored("ImperialFlagship.AssaultDead"));
    EXPECT_TRUE(teamIn("AssaultTeamFrigs", "Guarding")) << "but replaced once only";
}

// Sent against a player fleet, a team takes the pattern of the first ship
// type it holds; the harassment ion frigates, finding no gravity well, go
// on to their surgical strike.
TEST_F(Mission16Game, TheAttackPatternFollowsTheShipTypes)
{
    const struct {
        const char* team;
        const char* pattern;
    } rows[] = {
        {"AssaultTeamFrigs", "FrigateAssault"},
        {"AssaultTeamIonCannon", "IonCannonAssault"},
        {"AssaultMissileDestroyer1", "MissileDestroyerAssault"},
        {"BG1Destroyer1", "PrimaryDestroyerAssault"},
        {"AssaultTeamDestroyer2", "SecondaryDestroyerAssault"},
        {"AssaultCruiser1", "CruiserAssault"},
        {"EliteHarrassIonFrigs", "SurgicalStrike"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.team);
        const Ship* at = qivTeamShipsByName(row.team)->list->ship[0];
        playerShip(HeavyCruiser, at->position.x, at->position.y + 1000.0f, at->position.z);
        qivVarDefineWith("G_AssaultingPlayer", 1);
        mission16StartOn(mission16AssaultGeneral, qivTeamByName(row.team));
        EXPECT_STREQ(row.pattern, missionTeamState(row.team));
        EXPECT_EQ(1, missionStored((std::string(row.team) + ".AssaultingPlayer").c_str()));
        EXPECT_EQ(0, qivVarRead("G_AssaultingPlayer")) << "taken by the same team";
    }
}

// With nothing in its chain, the surgical strike keeps the harassment ion
// frigates in place and counts its picks down once per tick, then moves on.
TEST_F(Mission16Game, TheSurgicalStrikeCountsDownWithNoTarget)
{
    post("EliteHarrassIonFrigs", "Engage");
    scriptTick();
    ASSERT_TRUE(teamIn("EliteHarrassIonFrigs", "SurgicalStrike"));
    const int32_t picks = missionStored("EliteHarrassIonFrigs.NumTargets");
    EXPECT_GE(picks, 2);
    EXPECT_LE(picks, 5);
    for (int32_t left = picks - 1; left > 0; --left) {
        scriptTick();
        EXPECT_EQ(left, missionStored("EliteHarrassIonFrigs.NumTargets"));
    }
    scriptTick();
    EXPECT_FALSE(teamIn("EliteHarrassIonFrigs", "SurgicalStrike"));
    EXPECT_EQ(0, missionStored("EliteHarrassIonFrigs.NumTargets"));
}

// An honour-guard cruiser with nothing to attack enters its pattern again
// on every tick and restarts its reissue timer each time, so it keeps
// waiting there.
TEST_F(Mission16Game, AnHonourGuardCruiserWithNoTargetKeepsRestartingItsTimer)
{
    post("HonourGuardHC1", "Engage");
    scriptTick();
    EXPECT_TRUE(teamIn("HonourGuardHC1", "CruiserAssault"));
    EXPECT_EQ(1, missionStored("HonourGuardHC1.HonourGuardCruiser"));
    runSeconds(20);
    EXPECT_TRUE(teamIn("HonourGuardHC1", "CruiserAssault"));
    qivScope = QIV_SCOPE_LEVEL;
    EXPECT_GE(qivTimerSecondsLeft("HonourGuardHC1.CruiserReissue"), 9);
}

// A strike team whose fuel is already below its threshold when it has
// launched docks again on its next tick.
TEST_F(Mission16Game, AStrikeTeamLowOnFuelDocksAgain)
{
    post("EliteGuardAB", "Launch");
    ASSERT_TRUE(
        missionTickUntil([] { return std::string(missionTeamMachine("EliteGuardAB")) == "StrikeCraftAssault"; }, 10));
    asTeam("EliteGuardAB", [] { qivTeamSetFuelPercent(10); });
    scriptTick();
    EXPECT_TRUE(teamIn("EliteGuardAB", "Dock"));
    EXPECT_EQ(1, missionStored("EliteGuardAB.Docking"));
    const int32_t threshold = missionStored("EliteGuardAB.LowFuel");
    EXPECT_GE(threshold, 20);
    EXPECT_LE(threshold, 30);
}

// Low on fuel and below half strength, the harassment bombers take over the
// ships of their first reinforcement team as they dock; the emptied team
// stops.
TEST_F(Mission16Game, TheHarassmentBombersTakeOverTheirReinforcements)
{
    mission16StartOn(mission16StrikeCraftAssault, qivTeamByName("EliteHarrassBombers"));
    SelectionBuffer* bombers = qivTeamShipsByName("EliteHarrassBombers");
    for (int i = 0; i < 3; ++i) {
        univDestroyShipNow(bombers->list->ship[0]);
    }
    asTeam("EliteHarrassBombers", [] { qivTeamSetFuelPercent(5); });
    scriptTick();
    EXPECT_TRUE(teamIn("EliteHarrassBombers", "Wait")) << "docked in the carrier at once";
    EXPECT_EQ(0, missionStored("EliteHarrassBombers.Docking"));
    EXPECT_EQ(3, qivSelectionCount(bombers));
    EXPECT_EQ(0, qivSelectionCount(qivTeamShipsByName("ABReinforce1")));
    EXPECT_EQ(2, qivSelectionCount(qivTeamShipsByName("ABReinforce2"))) << "only the first is taken";
    scriptTick();
    EXPECT_TRUE(teamIn("ABReinforce1", "NullState"));
}

// The heavy corvettes prefer a target that stands still: a fighter first;
// with none, they attack the collectors.
TEST_F(Mission16Game, TheHeavyCorvettesPreferTargetsThatStandStill)
{
    SelectionBuffer* baddies = qivSelectionByName("EliteHarrassBaddies");
    Ship* collector = playerShip(ResourceCollector, 0.0f, 6000.0f, 0.0f);
    Ship* fighter = playerShip(LightInterceptor, 0.0f, 5000.0f, 0.0f);
    selBufferAppend(baddies, collector);
    selBufferAppend(baddies, fighter);
    mission16StartOn(mission16StrikeCraftAssault, qivTeamByName("EliteHarrassCorvettes"));
    EXPECT_TRUE(teamIn("EliteHarrassCorvettes", "FighterAnnihilation"));
    const int32_t picks = missionStored("EliteHarrassCorvettes.NumTargets");
    EXPECT_GE(picks, 4);
    EXPECT_LE(picks, 10);
    SelectionBuffer* single = qivSelectionByName("SingleTarget");
    ASSERT_EQ(1, qivSelectionCount(single));
    EXPECT_EQ(fighter, single->list->ship[0]);
    univDestroyShipNow(fighter);
    scriptTick();
    EXPECT_EQ(picks - 1, missionStored("EliteHarrassCorvettes.NumTargets"));
    ASSERT_EQ(1, qivSelectionCount(single));
    EXPECT_EQ(collector, single->list->ship[0]);
}

// The elite guard's carrier guards again after the third launch report,
// each report making its sender engage.
TEST_F(Mission16Game, TheEliteGuardCarrierCountsThreeLaunchReports)
{
    playerShip(HeavyCruiser, 30000.0f, 66000.0f, 0.0f);
    scriptTick();
    ASSERT_TRUE(teamIn("EliteGuardCarrier", "SendMinions"));
    for (int i = 0; i < 2; ++i) {
        aitPostMessage(qivTeamByName("EliteGuardAB"), qivTeamByName("EliteGuardCarrier"), "EliteGuardLaunched");
        scriptTick();
    }
    EXPECT_TRUE(teamIn("EliteGuardCarrier", "SendMinions"));
    EXPECT_NE(0, aitTakeMessage(qivTeamByName("EliteGuardAB"), "Engage"));
    aitPostMessage(qivTeamByName("EliteGuardMGC"), qivTeamByName("EliteGuardCarrier"), "EliteGuardLaunched");
    scriptTick();
    EXPECT_TRUE(teamIn("EliteGuardCarrier", "GuardResourcers"));
}

// The harassment carrier halts within 20000 of the player's mothership and
// launches its strike craft once its ion frigates find no gravity well;
// two reports, "Docked" and "Dead" alike, send it on patrol.
TEST_F(Mission16Game, TheHarassmentCarrierLaunchesAndCountsItsReturns)
{
    const Vector3 near = {0.0f, 15000.0f, 0.0f};
    univObjPlace(qivTeamShipsByName("EliteHarrassCarrier")->list->ship[0], &near, false);
    scriptTick();
    ASSERT_TRUE(teamIn("EliteHarrassCarrier", "InitialAttack"));
    EXPECT_FALSE(teamIn("EliteHarrassIonFrigs", "MoveToMothership")) << "told to engage";
    post("EliteHarrassCarrier", "NoGravWells");
    scriptTick();
    EXPECT_TRUE(teamIn("EliteHarrassCarrier", "WaitForReturn"));
    EXPECT_LE(1, qivSelectionCount(qivSelectionByName("EliteHarrassBaddies"))) << "the ships at the mothership";
    post("EliteHarrassCarrier", "Docked");
    scriptTick();
    EXPECT_TRUE(teamIn("EliteHarrassCarrier", "WaitForReturn"));
    post("EliteHarrassCarrier", "Dead");
    scriptTick();
    EXPECT_TRUE(teamIn("EliteHarrassCarrier", "Patrol"));
    // Come to a dust cloud where the player's ships gather, it sends its
    // strike craft against them.
    Ship* gathered = playerShip(StandardFrigate, -30000.0f, 21000.0f, 0.0f);
    scriptTick();
    EXPECT_TRUE(teamIn("EliteHarrassCarrier", "Patrol")) << "not there yet";
    const Vector3 cloud = {-30000.0f, 18000.0f, 0.0f};
    univObjPlace(qivTeamShipsByName("EliteHarrassCarrier")->list->ship[0], &cloud, false);
    scriptTick();
    EXPECT_TRUE(teamIn("EliteHarrassCarrier", "WaitForReturn"));
    SelectionBuffer* harassed = qivSelectionByName("EliteHarrassBaddies");
    ASSERT_EQ(1, qivSelectionCount(harassed));
    EXPECT_EQ(gathered, harassed->list->ship[0]);
}

// An anti-fighter team launched with no target list stays in "ChooseType"
// when it is the first; the gravity-well team intercepts all the same.
TEST_F(Mission16Game, TheAntiFighterTeamsLaunchByTheirRules)
{
    for (const char* team :
         {"AntiFighterMC1", "AntiFighterMC2", "AntiFighter1GW", "SuicideFighters1", "SuicideFighters2"}) {
        post(team, "Takeout");
    }
    ASSERT_TRUE(missionTickUntil([] { return !teamIn("AntiFighterMC1", "Dock"); }, 10));
    scriptTick();
    EXPECT_TRUE(teamIn("AntiFighterMC1", "ChooseType"));
    EXPECT_TRUE(teamIn("AntiFighterMC2", "InterceptTarget"));
    EXPECT_TRUE(teamIn("AntiFighter1GW", "Wait")) << "nothing to intercept: back at the flagship";
    EXPECT_EQ(1, qivSelectionCount(qivSelectionByName("MyMothership"))) << "it went back to the flagship";
    EXPECT_TRUE(teamIn("SuicideFighters1", "ChooseType")) << "nothing attacks the flagship";
    EXPECT_TRUE(teamIn("SuicideFighters2", "KillSelf"));
}

// A swarm of the player's fighters before the flagship sends the
// anti-fighter teams out.  Once the fighters are within the gravity-well
// team's reach it catches them and calls the two others; with its
// interception over it switches the well off again in the same tick and
// goes back to the flagship.
TEST_F(Mission16Game, TheGravityWellCatchesTheStrikeCraft)
{
    std::vector<Ship*> fighters;
    for (int i = 0; i < 11; ++i) {
        fighters.push_back(playerShip(LightInterceptor, 300.0f * float(i), 40000.0f, 0.0f));
    }
    scriptTick();
    EXPECT_EQ(11, qivSelectionCount(qivSelectionByName("AntiFighterTarget")));
    ASSERT_TRUE(missionTickUntil(
        [] { return teamIn("AntiFighter1GW", "GravWellDistCheck") && teamIn("AntiFighterMC2", "InterceptTarget"); },
        10));
    EXPECT_EQ(0, missionStored("AntiFighter1GW.GravWellOn"));
    const Ship* well = qivTeamShipsByName("AntiFighter1GW")->list->ship[0];
    for (size_t i = 0; i < fighters.size(); ++i) {
        const Vector3 near = {well->position.x + 300.0f * float(i), well->position.y - 3000.0f, well->position.z};
        univObjPlace(fighters[i], &near, false);
    }
    scriptTick();
    EXPECT_EQ(11, qivSelectionCount(qivSelectionByName("GravWellYummies")));
    EXPECT_EQ(0, missionStored("AntiFighter1GW.GravWellOn")) << "on and off again";
    EXPECT_TRUE(teamIn("AntiFighter1GW", "ReturnToMothership"));
    scriptTick();
    EXPECT_TRUE(teamIn("AntiFighterMC2", "AttackYummies")) << "called by the well";
}

// The proximity sensors start roaming a minute apart.
TEST_F(Mission16Game, TheProximitySensorsStartAMinuteApart)
{
    std::vector<int> started;
    for (int second = 0; second <= 430 && started.size() < 8; ++second) {
        for (int n = int(started.size()) + 1; n <= 8; ++n) {
            const std::string team = "Ps" + std::to_string(n) + "t";
            if (!teamIn(team.c_str(), "StartRoving") && int(started.size()) == n - 1) {
                started.push_back(second);
            }
        }
        scriptTick();
    }
    ASSERT_EQ(size_t(8), started.size());
    for (int n = 1; n < 8; ++n) {
        EXPECT_NEAR(60 * n, started[size_t(n)], 1) << n;
    }
}

// The Council's delays, the collectors' one field, and their replacement.
TEST_F(Mission16Game, TheCouncilAndTheCollectorsKeepTheirRules)
{
    for (int n = 1; n <= 18; ++n) {
        post(("Council" + std::to_string(n)).c_str(), "CouncilComeOnIn");
    }
    scriptTick();
    qivScope = QIV_SCOPE_LEVEL;
    const struct {
        const char* team;
        int low, high;
    } rows[] = {{"Council3", 1, 1}, {"Council9", 13, 13}, {"Council1", 16, 19}, {"Council18", 16, 19}};
    for (const auto& row : rows) {
        const int32_t left = qivTimerSecondsLeft((std::string(row.team) + ".Delay").c_str());
        EXPECT_GE(left + 1, row.low) << row.team;
        EXPECT_LE(left, row.high) << row.team;
    }
    missionTeamDestroy("ImperialResourcers2");
    scriptTick();
    EXPECT_TRUE(teamIn("ImperialResourcers2", "Replenish"));
    computerShipInto("ImperialResourcers2", ResourceCollector);
    runSeconds(2);
    EXPECT_TRUE(teamIn("ImperialResourcers2", "Replenish")) << "one collector is not enough";
    computerShipInto("ImperialResourcers2", ResourceCollector);
    scriptTick();
    EXPECT_TRUE(teamIn("ImperialResourcers2", "Resource"));
    missionTeamDestroy("HonourGuardHC2");
    scriptTick();
    EXPECT_TRUE(teamIn("HonourGuardSupport2", "SupportMothership"));
    EXPECT_TRUE(teamIn("HonourGuardSupport1", "SupportHCs"));
}

} // namespace
