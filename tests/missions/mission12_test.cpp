// Mission 12 on its level: the init starts every team's machine in its first
// state; fleet intelligence opens with the arrival and the gravity field and
// replays an event when its objective is clicked; act two comes with the
// wells' guards broken, the carrier's attackers strong enough or its health
// low, act three with the cruiser destroyed; the wells hold their field on
// strike craft, the guards and support keep their order of targets, the
// cruiser group comes out of hiding, the carrier's escorts are replenished
// only while it lives; the defector comes in with its chasers and losing it
// fails the mission; and a game saved inside a state plays on as the
// straight run.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "../support/mission_game.h"
#include "../support/mission_play.h"
#include "ai/aiplayer.h"
#include "ai/aiteam.h"
#include "audio/speech.h"
#include "audio/subtitle.h"
#include "missions/missions.h"
#include "orders/sellist.h"
#include "render/camcmd.h"
#include "script/po.h"
#include "script/qiv.h"
#include "script/qivgame.h"
#include "script/qivpresent.h"
#include "script/qivquery.h"
#include "script/qivvars.h"
#include "script/sp.h"
#include "script/tut.h"
#include "tests/missions/mission12_game.h"
#include "universe/levelfile.h"
#include "universe/shipstatics.h"
#include "universe/statics.h"
#include "universe/univ.h"
#include "universe/univdeath.h"
#include "universe/univnew.h"

namespace {

void healthSet(const char* team, float fraction)
{
    mission12HealthSet(team, fraction);
}

bool hidden(const char* team)
{
    return missionTeamHidden(team);
}

// The spoken event in progress ends.
void intelEnds()
{
    subtitleRegion1Idle = 1;
}

void actThree()
{
    missionTeamDestroy("Cruiser");
}

TEST_F(Mission12Game, TheInitStartsEveryMachineInItsFirstStateAndSaves)
{
    const MissionTeamExpected rows[] = {
        {"FleetIntel", "FleetIntel", "FIIdle"},
        {"TestTeam", "TestTeam", "Hide"},
        {"StrikeTeamDispatch", "StrikeTeamDispatch", "WaitForACT2"},
        {"GravwellTeam3", "GravWells", "Wait"},
        {"GuardGWTeam1", "GuardGravWells", "Move"},
        {"GW2Support", "GravWellSupport", "ServiceGravWell"},
        {"AICollector", "AIShips", "GiveToAI"},
        {"Carrier", "Carrier", "ACT1Patrol"},
        {"GuardCarrierDef", "GuardCarrier", "Guard"},
        {"Cruiser", "Cruiser", "Hide"},
        {"GuardCruiserIon", "GuardCruiser", "Hide"},
        {"STRIntInt", "STRInterceptors", "WaitForLaunchOrder"},
        {"STRCGCloak", "STRCG", "WaitForLaunchOrder"},
        {"Defector", "Defector", "HyperspaceOut"},
        {"ChaseSupport", "ChaseDefector", "WaitToHyperspace"},
        {"ChaseInt", "ChaseDefector", "WaitToLaunch"},
    };
    missionExpectTeams(rows);
    EXPECT_STREQ("mission12", qivLevelName);
    EXPECT_EQ("SavedGames\\SinglePlayer\\12 - The Well Field", missionAutosaveName());
    EXPECT_TRUE(hidden("Cruiser"));
    EXPECT_TRUE(hidden("GuardCruiserCorv"));
    EXPECT_EQ(3, missionStored("GuardCarrierCorv.SHIPSOriginal"));
    EXPECT_EQ(0, qivSelectionCount(qivTeamShipsByName("AICarrier"))) << "given to the computer player";
    EXPECT_EQ(std::vector<std::string>(), missionUnsavableTeams(mission12WatchTable));
}

// The arrival 5 s in releases the wells and leads into the gravity field,
// which adds "DestroyField"; 30 s in the attack on the fleet adds
// "ProtectFleet"; a click replays the field without adding anything again.
TEST_F(Mission12Game, TheOpeningEventsAddTheObjectivesAndAClickReplays)
{
    ASSERT_TRUE(missionTickUntil([] { return intelIn("FCIntro"); }, 7));
    EXPECT_EQ(1, levelRead("G_GoGravWells"));
    intelEnds();
    ASSERT_TRUE(missionTickUntil([] { return intelIn("FICaughtInField"); }, 2));
    intelEnds();
    ASSERT_TRUE(missionTickUntil([] { return poObjectiveLookup("DestroyField") != nullptr; }, 3));
    ASSERT_TRUE(missionTickUntil([] { return intelIn("FIUnderAttack"); }, 30));
    intelEnds();
    ASSERT_TRUE(missionTickUntil([] { return poObjectiveLookup("ProtectFleet") != nullptr; }, 3));
    ASSERT_TRUE(missionTickUntil([] { return intelIn("FIIdle"); }, 2));
    levelWrite("G_CLICK_DestroyField", 1);
    ASSERT_TRUE(missionTickUntil([] { return intelIn("FICaughtInField"); }, 2));
    intelEnds();
    ASSERT_TRUE(missionTickUntil([] { return intelIn("FIIdle"); }, 3));
    EXPECT_EQ(0, levelRead("G_CLICK_DestroyField")) << "the click is taken";
    // The collector is no strike craft: the line without fighters.
    EXPECT_EQ((std::vector<uint32_t>{0x10000A8Du, 0x1000128Eu, 0x100012F1u, 0x1000128Eu}), missionSpeechEvents());
    EXPECT_EQ(0, qivObjectiveState("DestroyField"));
}

// Clicking "ProtectDefector" replays the protect-the-defector event; only
// the first playing pings the defector.
TEST_F(Mission12Game, AReplayedEventPingsTheDefectorOnlyTheFirstTime)
{
    actThree();
    ASSERT_TRUE(missionTickUntil(
        [] {
            intelEnds();
            return levelRead("G_ProtectDefectorHasPlayed") == 1;
        },
        60));
    levelWrite("G_CLICK_ProtectDefector", 1);
    ASSERT_TRUE(missionTickUntil(
        [] {
            intelEnds();
            return levelRead("G_CLICK_ProtectDefector") == 0;
        },
        60));
    const std::vector<uint32_t> speech = missionSpeechEvents();
    EXPECT_EQ(2, std::count(speech.begin(), speech.end(), 0x10001296u));
    EXPECT_EQ(1, qivPingRemove("DefectorPing"));
}

// Act two comes with the carrier's attackers weighing more than 1000, and
// not at 1000 or below.
TEST_F(Mission12Game, TheCarriersAttackersBeginActTwoByTheirWeight)
{
    const struct {
        std::vector<int32_t> attackers;
        int32_t weight;
    } rows[] = {
        {{StandardFrigate, StandardFrigate}, 1224},
        {{StandardDestroyer}, 1425},
        {{StandardFrigate, HeavyCorvette, LightInterceptor, LightInterceptor}, 958},
        {{LightInterceptor}, 62},
    };
    for (const auto& row : rows) {
        restart();
        SelectionBuffer* attacked = qivSelectionByName("CarrierAttackedACT1");
        float x = 60000.0f;
        for (int32_t type : row.attackers) {
            selBufferAppend(attacked, missionPlayerShip(type, x, 60000.0f));
            x += 1000.0f;
        }
        scriptTick();
        EXPECT_EQ(row.weight, levelRead("G_TOTALCarrierAttackersACT1"));
        EXPECT_EQ(row.weight > 1000 ? 1 : 0, levelRead("G_ACT2HasBegun")) << row.weight;
    }
}

// The other ways into the acts: a guard of the second or third well lost,
// the carrier's health below three quarters (noted once), the cruiser lost.
TEST_F(Mission12Game, GuardsLostCarrierHurtAndCruiserLostMoveTheActsOn)
{
    missionTeamDestroy("GuardGWTeam3");
    scriptTick();
    EXPECT_EQ(1, levelRead("G_ACT2HasBegun"));
    EXPECT_EQ(0, levelRead("G_ACT3HasBegun"));

    restart();
    healthSet("Carrier", 0.7f);
    scriptTick();
    EXPECT_EQ(1, levelRead("G_CarrierLowOnHealth"));
    scriptTick();
    EXPECT_EQ(1, levelRead("G_ACT2HasBegun"));
    levelWrite("G_CarrierLowOnHealth", 0);
    scriptTick();
    EXPECT_EQ(0, levelRead("G_CarrierLowOnHealth")) << "raised once";

    actThree();
    scriptTick();
    EXPECT_EQ(1, levelRead("G_ACT3HasBegun"));
}

// The missile event waits for the attack event, and only when the player
// neither has the technology nor may research it.
TEST_F(Mission12Game, TheMissileEventComesOnlyForAMissingTechnology)
{
    const struct {
        bool owned, allowed, plays;
    } rows[] = {{false, false, true}, {true, false, false}, {false, true, false}};
    for (const auto& row : rows) {
        restart();
        if (row.owned) {
            qivTechGrant("MissileWeapons");
        }
        if (row.allowed) {
            qivTechAllowResearch("MissileWeapons");
        }
        levelWrite("G_UnderAttackHasPlayed", 1);
        scriptTick();
        EXPECT_EQ(row.plays, qivTimerSecondsLeft("G_PlayMissileTech") > 0) << row.owned << row.allowed;
    }
}

TEST_F(Mission12Game, TheTechnologiesOpenOneAfterTheOther)
{
    const char* const ladder[] = {"Chassis1", "MassDrive10Kt", "Chassis2", "MediumGuns"};
    for (int step = 0; step < 3; ++step) {
        EXPECT_EQ(0, qivTechResearchAllowed(ladder[step + 1])) << ladder[step + 1];
        qivTechGrant(ladder[step]);
        scriptTick();
        EXPECT_EQ(1, qivTechResearchAllowed(ladder[step + 1])) << ladder[step + 1];
    }
}

// A released well goes for the player's fighters within reach and keeps its
// field on while any it has seen lives, however far; it goes off when they
// are all destroyed.
TEST_F(Mission12Game, AWellsFieldStaysOnWhileAnyStrikeCraftItSawLives)
{
    levelWrite("G_GoGravWells", 1);
    scriptTick();
    EXPECT_TRUE(teamIn("GravwellTeam1", "Wait2"));
    Ship* fighter = missionPlayerShip(LightInterceptor, 0.0f, 20000.0f);
    scriptTick();
    EXPECT_TRUE(teamIn("GravwellTeam1", "GravityOn"));
    EXPECT_TRUE(teamIn("GravwellTeam2", "Wait2")) << "out of the second well's reach";
    const Vector3 far = {0.0f, 90000.0f, 0.0f};
    univObjPlace(fighter, &far, false);
    runSeconds(2);
    EXPECT_TRUE(teamIn("GravwellTeam1", "GravityOn"));
    univDestroyShipNow(fighter);
    scriptTick();
    EXPECT_TRUE(teamIn("GravwellTeam1", "GravityOff"));
}

// The first guard takes the strike craft around the mothership first, the
// other two the capital ships; with nobody there they go for the mothership.
TEST_F(Mission12Game, TheGuardsChooseTheirTargetsInTheirOwnOrder)
{
    missionPlayerShip(LightInterceptor, 2000.0f, 0.0f);
    missionPlayerShip(StandardFrigate, 0.0f, 2000.0f);
    scriptTick();
    EXPECT_EQ(1, missionStored("GuardGWTeam1.AttackingStrikeCraft"));
    EXPECT_EQ(0, missionStored("GuardGWTeam1.AttackingCapital"));
    EXPECT_EQ(1, missionStored("GuardGWTeam2.AttackingCapital"));
    EXPECT_EQ(1, missionStored("GuardGWTeam3.AttackingCapital"));

    restart();
    scriptTick();
    EXPECT_TRUE(teamIn("GuardGWTeam1", "AttackMothership"));
    missionPlayerShip(HeavyCorvette, 2000.0f, 0.0f);
    scriptTick();
    EXPECT_TRUE(teamIn("GuardGWTeam1", "AttackFleet"));
    EXPECT_EQ(1, missionStored("GuardGWTeam1.AttackingStrikeCraft"));
}

// A support team serves its well, then the carrier, then the cruiser, and
// then goes to the computer player.
TEST_F(Mission12Game, ASupportTeamTurnsToTheNextShipWhenItsTargetDies)
{
    const struct {
        const char* destroyed;
        const char* state;
    } steps[] = {
        {"GravwellTeam1", "ServiceCarrier"},
        {"Carrier", "ServiceCruiser"},
        {"Cruiser", "GiveToAI"},
    };
    EXPECT_TRUE(teamIn("GW1Support", "ServiceGravWell"));
    for (const auto& step : steps) {
        missionTeamDestroy(step.destroyed);
        scriptTick();
        EXPECT_TRUE(teamIn("GW1Support", step.state)) << step.destroyed << ": " << missionTeamState("GW1Support");
    }
    EXPECT_TRUE(teamIn("GW2Support", "ServiceGravWell")) << "its well lives on";
}

// The carrier destroyed before act two brings the cruiser group out at once;
// the carrier's escorts turn to the cruiser, and when it dies too they ram
// the mothership or leave.
TEST_F(Mission12Game, TheCarrierLostBringsOutTheCruiserGroup)
{
    missionTeamDestroy("Carrier");
    scriptTick();
    EXPECT_FALSE(hidden("Cruiser"));
    EXPECT_FALSE(hidden("GuardCruiserDef"));
    EXPECT_TRUE(teamIn("Cruiser", "ComeOnIn"));
    EXPECT_TRUE(teamIn("GuardCruiserDef", "Guard"));
    EXPECT_TRUE(teamIn("GuardCarrierCorv", "GuardCruiser"));
    EXPECT_EQ(std::vector<std::string>(), missionUnsavableTeams(mission12WatchTable));
    actThree();
    scriptTick();
    EXPECT_TRUE(teamIn("GuardCarrierCorv", "NullState"));
    EXPECT_TRUE(teamIn("GuardCarrierIon", "NullState"));
    EXPECT_TRUE(teamIn("GuardCruiserDef", "NullState"));
    EXPECT_TRUE(teamIn("Cruiser", "NullState"));
}

// The cruiser group stays hidden 250 s (cruiser) and 150 s (escorts) after
// act two begins while the carrier lives.
TEST_F(Mission12Game, TheCruiserGroupComesOutOnItsTimersInActTwo)
{
    levelWrite("G_ACT2HasBegun", 1);
    ASSERT_TRUE(missionTickUntil([] { return !hidden("GuardCruiserDef"); }, 155));
    EXPECT_TRUE(hidden("Cruiser"));
    EXPECT_TRUE(missionTickUntil([] { return !hidden("Cruiser"); }, 105));
}

// An escort's losses are asked of the carrier while it lives; a loss found
// while it is dead is counted as asked and never asked for later.
TEST_F(Mission12Game, AnEscortIsReplenishedOnlyWhileTheCarrierLives)
{
    for (bool carrierLives : {true, false}) {
        SCOPED_TRACE(carrierLives ? "carrier lives" : "carrier dead");
        restart();
        if (!carrierLives) {
            missionTeamDestroy("Carrier");
        }
        univDestroyShipNow(qivTeamShipsByName("GuardCarrierCorv")->list->ship[0]);
        runSeconds(2);
        EXPECT_EQ(1, missionStored("GuardCarrierCorv.SHIPSRequested"));
        EXPECT_EQ(1, missionStored("GuardCarrierCorv.SHIPSKilled"));
        EXPECT_EQ(carrierLives ? 1 : 0, mission12RequestsOf("GuardCarrierCorv"));
    }
}

// Act three: the defector comes in, the chasers 4, 7 and 8 s after the
// first second and attack 15 s after they are in; 19 s after its arrival the
// camera turns on the defector, which becomes the player's ally.
TEST_F(Mission12Game, TheDefectorArrivesWithItsChasersAndIsMadeAnAlly)
{
    runSeconds(4);
    EXPECT_TRUE(teamIn("ChaseDestroyer", "HyperspaceOut"));
    actThree();
    ASSERT_TRUE(missionTickUntil([] { return teamIn("Defector", "HyperspaceIn"); }, 2));
    std::vector<std::string> arrivals;
    std::vector<std::string> intel;
    int focusSecond = -1;
    for (int second = 1; second <= 40; ++second) {
        intelEnds(); // every event plays out at once
        scriptTick();
        for (const char* team : {"ChaseDestroyer", "ChaseFrigate", "ChaseSupport"}) {
            const std::string entry = std::to_string(second) + " " + team;
            const bool seen = std::any_of(arrivals.begin(), arrivals.end(), [&](const std::string& arrival) {
                return arrival.find(team) != std::string::npos;
            });
            if (teamIn(team, "WaitToAttack") && !seen) {
                arrivals.push_back(entry);
            }
        }
        if (intelIn("FocusOnDefector") && focusSecond < 0) {
            focusSecond = second;
        }
        if (focusSecond >= 0 && (intel.empty() || intel.back() != missionTeamState("FleetIntel"))) {
            intel.push_back(missionTeamState("FleetIntel"));
        }
        if (second == 16) {
            EXPECT_TRUE(teamIn("Defector", "GetToPlayerMothership"));
            EXPECT_TRUE(teamIn("ChaseInt", "WaitToLaunch")) << "still docked";
        }
    }
    EXPECT_EQ((std::vector<std::string>{"5 ChaseDestroyer", "8 ChaseFrigate", "9 ChaseSupport"}), arrivals);
    EXPECT_EQ(19, focusSecond);
    EXPECT_EQ(
        (std::vector<std::string>{"FocusOnDefector", "DefectorHelpMe", "DefectorHelpMe2", "FIHelpDefector", "FIIdle"}),
        std::vector<std::string>(intel.begin(), intel.begin() + std::min<size_t>(5, intel.size())));
    EXPECT_EQ(1, levelRead("G_MakeDefectorAnAlly"));
    EXPECT_EQ(1, levelRead("G_ProtectDefectorHasPlayed"));
    EXPECT_EQ(256, qivTeamShipsByName("Defector")->list->ship[0]->special);
    EXPECT_EQ(std::vector<std::string>(), missionUnsavableTeams(mission12WatchTable));
    EXPECT_TRUE(teamIn("ChaseDestroyer", "AttackDefector") || teamIn("ChaseDestroyer", "MoveAttackDefector") ||
                teamIn("ChaseDestroyer", "AttackNearby"))
        << missionTeamState("ChaseDestroyer");
}

// With the wells gone, the chasers but their interceptors destroyed and the
// defector at its safe point, the defector-on-board event plays 4 s later
// and adds "Hyperspace", the way out.
TEST_F(Mission12Game, TheWayOutOpensOnceTheObjectivesAreDoneAndTheDefectorIsSafe)
{
    for (const char* played : {"G_FleetIntelIntroHasPlayed", "G_UnderAttackHasPlayed", "G_ProtectDefectorHasPlayed"}) {
        levelWrite(played, 1);
    }
    for (const char* team :
         {"GravwellTeam1", "GravwellTeam2", "GravwellTeam3", "ChaseDestroyer", "ChaseFrigate", "ChaseSupport"}) {
        missionTeamDestroy(team);
    }
    runSeconds(2);
    for (const char* objective : {"DestroyField", "ProtectFleet", "ProtectDefector"}) {
        EXPECT_EQ(1, qivObjectiveState(objective)) << objective;
    }
    EXPECT_EQ(nullptr, poObjectiveLookup("Hyperspace"));
    levelWrite("G_DefectorIsReadyToLeave", 1);
    ASSERT_TRUE(missionTickUntil(
        [] {
            intelEnds();
            return poObjectiveLookup("Hyperspace") != nullptr;
        },
        40));
    EXPECT_EQ(1, levelRead("G_DefectorIsOnBoard"));
    const std::vector<uint32_t> speech = missionSpeechEvents();
    EXPECT_NE(speech.end(), std::find(speech.begin(), speech.end(), 0x10001297u)) << "the defector is on board";
    EXPECT_EQ(0, universe.players[0].state) << "not lost";
}

// A carrier escort low on fuel docks with the carrier and relaunches; the
// carrier lost while it docks, it guards again (and, the cruiser living,
// turns to the cruiser).
TEST_F(Mission12Game, AnEscortLowOnFuelDocksAndGuardsAgainWhenTheCarrierDies)
{
    qivTeamShipsByName("GuardCarrierCorv")->list->ship[0]->fuel = 0.0f;
    scriptTick();
    EXPECT_TRUE(teamIn("GuardCarrierCorv", "Dock"));
    EXPECT_TRUE(teamIn("GuardCarrierIon", "Guard")) << "the ion frigates never dock";
    missionTeamDestroy("Carrier");
    scriptTick();
    EXPECT_TRUE(teamIn("GuardCarrierCorv", "Guard"));
    scriptTick();
    EXPECT_TRUE(teamIn("GuardCarrierCorv", "GuardCruiser"));
}

// The chase interceptors stay docked until 45 s after the support frigate
// is in, and are launched then.
TEST_F(Mission12Game, TheChaseInterceptorsStayDockedUntilTheirTime)
{
    actThree();
    ASSERT_TRUE(missionTickUntil([] { return teamIn("ChaseSupport", "WaitToAttack"); }, 15));
    runSeconds(43);
    EXPECT_TRUE(teamIn("ChaseInt", "WaitToLaunch"));
    runSeconds(3);
    EXPECT_TRUE(teamIn("ChaseInt", "LaunchInts"));
}

// After the defector's plea the camera goes back and the bars go out; when
// the player took the camera away during the plea the bars went out at
// once, and the camera is left where the player put it.
TEST_F(Mission12Game, ThePleaGivesTheCameraBackUnlessThePlayerTookIt)
{
    for (bool playerTakesCamera : {false, true}) {
        SCOPED_TRACE(playerTakesCamera ? "the player takes the camera" : "the player leaves the camera");
        restart();
        actThree();
        ASSERT_TRUE(missionTickUntil(
            [] {
                if (intelIn("DefectorHelpMe")) {
                    return true;
                }
                intelEnds();
                return false;
            },
            40));
        EXPECT_EQ(1, camCmdScriptFocus) << "the camera is on the defector";
        if (playerTakesCamera) {
            tutGameMessage("KB_Focus");
            scriptTick();
            EXPECT_EQ(1, missionStored("FleetIntel.PlayerChangedFocus")) << "the bars went out";
        }
        intelEnds();
        ASSERT_TRUE(missionTickUntil([] { return intelIn("FIHelpDefector"); }, 8));
        EXPECT_EQ(1, missionStored("FleetIntel.PlayerChangedFocus"));
        EXPECT_EQ(playerTakesCamera ? 1 : 0, camCmdScriptFocus);
    }
}

// The defector lost before its focus timer has run out does not fail the
// mission; lost after, it does.
TEST_F(Mission12Game, LosingTheDefectorFailsTheMissionOnceItHasArrived)
{
    actThree();
    runSeconds(10);
    missionTeamDestroy("Defector");
    runSeconds(5);
    EXPECT_EQ(0, universe.players[0].state);
    runSeconds(8);
    EXPECT_EQ(1, universe.players[0].state);
}

// Below a quarter of its health, the defector is held there for 90 s.
TEST_F(Mission12Game, TheDefectorIsHeldAtAQuarterForNinetySeconds)
{
    healthSet("Defector", 0.1f);
    scriptTick();
    const Ship* ship = qivTeamShipsByName("Defector")->list->ship[0];
    EXPECT_NEAR(0.25f * univShipStaticsOf(ship)->maxhealth, ship->health, 1.0f);
    runSeconds(91);
    healthSet("Defector", 0.1f);
    runSeconds(2);
    EXPECT_NEAR(0.1f * univShipStaticsOf(ship)->maxhealth, ship->health, 1.0f);
}

void wellsChaseAFighter()
{
    missionPlayerShip(LightInterceptor, 0.0f, 20000.0f);
}

void actTwoBegins()
{
    missionLevelWrite("G_ACT2HasBegun", 1);
}

// Saved while the opening events play and the wells chase, or while the
// strike groups of act two go out and build, the game loads into the same
// states without their entries running again, and plays on as the straight
// run.
TEST_F(Mission12Game, SavedInsideAStateItPlaysOnAsTheStraightRun)
{
    const struct {
        void (*setUp)();
        int saveSecond;
        const char* watchedTeam;
        const char* stateAtSave;
    } rows[] = {
        {wellsChaseAFighter, 6, "FleetIntel", "FCIntro"},
        {actTwoBegins, 7, "StrikeTeamDispatch", "BeginSTRBombers"},
    };
    const int endSecond = 40;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.stateAtSave);
        restart();
        row.setUp();
        const std::string name = "SavedGames\\mission12-" + std::to_string(getpid());
        std::vector<std::string> statesAtSave;
        missionSecondsSavedAndLoaded(
            name.c_str(), {row.watchedTeam, "GravwellTeam1", "GuardGWTeam1", "Carrier", "ChaseFrigate", "STRBomberHC"},
            row.saveSecond, endSecond, missionTestEnd, mission12GameOpen, &statesAtSave);
        ASSERT_FALSE(statesAtSave.empty());
        EXPECT_EQ(row.stateAtSave, statesAtSave[0]);
    }
}

} // namespace
