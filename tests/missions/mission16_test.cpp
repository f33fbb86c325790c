// Mission 16 on its level: the init starts every machine in its first state
// and saves; the opening plays or is skipped; a battle group's arrival cuts
// into a scene; the defectors are called once; the flagship's command calls
// the suicide squadrons and forms its groups up by the reports it counts;
// the flagship's end brings the Council in and ends the campaign; and a game
// saved inside a state plays on as the straight run.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "../support/mission_game.h"
#include "../support/mission_play.h"
#include "ai/aiplayer.h"
#include "ai/aiteam.h"
#include "audio/speech.h"
#include "audio/subtitle.h"
#include "mission16_fixture.h"
#include "missions/missions.h"
#include "script/po.h"
#include "script/qiv.h"
#include "script/qivattrib.h"
#include "script/qivgame.h"
#include "script/qivpresent.h"
#include "script/qivquery.h"
#include "script/qivtrade.h"
#include "script/qivvars.h"
#include "script/sp.h"
#include "universe/levelfile.h"
#include "universe/type.h"
#include "universe/univ.h"
#include "universe/univnew.h"

namespace {

using namespace mission16test;

TEST_F(Mission16Game, TheInitStartsEveryMachineInItsFirstStateAndSaves)
{
    const MissionTeamExpected rows[] = {
        {"ImperialFlagship", "Master", "Decreeing"},
        {"Events", "Events", "LocationCard"},
        {"BG1HeavyCruiser", "AssaultStart", "HyperspaceOut"},
        {"BG2IonFrigates", "AssaultStart", "HyperspaceOut"},
        {"DefectorFrigates", "AssaultStart", "HyperspaceOut"},
        {"Ps1t", "ProximityRoving", "Roam"},
        {"Ps2t", "ProximityRoving", "StartRoving"},
        {"EliteGuardCarrier", "EliteGuardCarrier", "GuardResourcers"},
        {"EliteGuardAB", "EliteGuard", "InitialDock"},
        {"EliteHarrassCarrier", "EliteHarrassCarrier", "Approach"},
        {"EliteHarrassBombers", "AssaultStart", "Dock"},
        {"EliteHarrassIonFrigs", "AssaultGeneral", "MoveToMothership"},
        {"HCReinforce1", "AssaultStart", "Dock"},
        {"AntiFighterMC1", "TakeoutTarget", "Dock"},
        {"AntiFighter1GW", "TakeoutTarget", "Wait"},
        {"SuicideFighters4", "TakeoutTarget", "Dock"},
        {"AssaultMissileDestroyer2", "AssaultTeam", "Guarding"},
        {"HonourGuardHC1", "AssaultGeneral", "GuardMaster"},
        {"ImperialResourcers1", "Resource", "MoveToResourcePoint"},
        {"ImperialResourcers2", "Resource", "MoveToResourcePoint"},
        {"HonourGuardSupport2", "Support", "SupportHCs"},
        {"Council1", "Council", "HyperspaceOut"},
        {"Council18", "Council", "HyperspaceOut"},
    };
    missionExpectTeams(rows);
    EXPECT_STREQ("mission16", qivLevelName);
    EXPECT_EQ("SavedGames\\SinglePlayer\\16 - Veldane", missionAutosaveName());
    EXPECT_EQ(0, qivVarRead("G_Assaults"));
    EXPECT_EQ(1, qivSelectionCount(qivSelectionByName("Mothership")));
    EXPECT_NE(0, qivVarRead("G_ResourcePoint")) << "the field is chosen by the first collector team";
    EXPECT_EQ(std::vector<std::string>(), unsavable());
}

// The first script tick sets the computer player's features; the research
// each drive opens comes on any later tick, once.
TEST_F(Mission16Game, EachDriveOpensItsResearchOnce)
{
    scriptTick();
    const struct {
        const char* owned;
        const char* opened;
        const char* flag;
    } rows[] = {
        {"MassDrive1Kt", "Chassis1", "SetTechOnce1"},
        {"MassDrive10Kt", "Chassis2", "SetTechOnce2"},
        {"MassDrive100Kt", "Chassis3", "SetCapitalChassis"},
        {"Chassis2", "MediumGuns", "SetMediumGuns"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(0, qivTechResearchAllowed(row.opened)) << row.opened;
    }
    for (const auto& row : rows) {
        qivTechGrant(row.owned);
        scriptTick();
        EXPECT_EQ(1, qivTechResearchAllowed(row.opened)) << row.opened;
        EXPECT_EQ(1, missionStored(row.flag)) << row.flag;
    }
}

// The opening: the location card, the mind control and fleet command's
// lines with the universe paused; skipped in its second line, the scene
// ends without pointing out the flagship.
TEST_F(Mission16Game, TheOpeningPlaysOrIsSkipped)
{
    const struct {
        bool skip;
        std::vector<std::string> states;
        std::vector<uint32_t> speech;
    } rows[] = {
        {false,
         {"LocationCard", "Wait1", "SovethMindControlled", "OhBoyHereWeGo", "EmperorsShip", "NullState"},
         {0x100012CFu, 0x100012D0u, 0x100012D2u}},
        {true,
         {"LocationCard", "Wait1", "SovethMindControlled", "OhBoyHereWeGo", "NullState"},
         {0x100012CFu, 0x100012D0u}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.skip ? "skipped" : "played");
        restart();
        std::vector<std::string> states = {missionTeamState("Events")};
        for (int second = 0; second < 60 && states.back() != "NullState"; ++second) {
            if (states.back() == "SovethMindControlled" && second == 12) {
                lineEnds();
            }
            if (states.back() == "OhBoyHereWeGo") {
                EXPECT_EQ(1, univPausedByScript);
                row.skip ? lineSkipped() : lineEnds();
            }
            if (states.back() == "EmperorsShip") {
                lineEnds();
            }
            scriptTick();
            if (states.back() != missionTeamState("Events")) {
                states.push_back(missionTeamState("Events"));
            }
        }
        EXPECT_EQ(row.states, states);
        EXPECT_EQ(row.speech, missionSpeechEvents());
        EXPECT_NE(nullptr, poObjectiveLookup("Eradicate"));
        EXPECT_EQ(0, univPausedByScript) << "resumed";
    }
}

// A battle group's arrival cuts into the opening at once; the scene it
// shows ends three seconds after the last end of its line.
TEST_F(Mission16Game, ABattleGroupArrivalCutsIntoAScene)
{
    ASSERT_TRUE(missionTickUntil([] { return eventsIn("OhBoyHereWeGo"); }, 30));
    post("Events", "BigWave");
    scriptTick();
    EXPECT_TRUE(eventsIn("LBXIn3"));
    ASSERT_TRUE(missionTickUntil([] { return eventsIn("Reinforcements"); }, 5));
    lineEnds();
    scriptTick();
    EXPECT_EQ(1, missionStored("Events.Intel"));
    runSeconds(2);
    lineEnds();
    scriptTick();
    runSeconds(2);
    EXPECT_TRUE(eventsIn("Reinforcements")) << "the timer began again";
    ASSERT_TRUE(missionTickUntil([] { return eventsIn("NullState"); }, 3));
    EXPECT_EQ(0, univPausedByScript);
    EXPECT_EQ(0, missionStored("Events.Intel"));
}

// The defectors are called once, whichever of the two conditions comes
// first, 30 to 60 s later.
TEST_F(Mission16Game, TheDefectorsAreCalledOnce)
{
    qivVarDefineWith("G_Assaults", 2);
    scriptTick();
    EXPECT_EQ(1, missionStored("Events._VIFONCE003"));
    post("Events", "BG2Attacking");
    int calls = 0;
    for (int second = 0; second < 130; ++second) {
        scriptTick();
        if (eventsIn("Overwhelmed")) {
            ++calls;
            lineEnds();
        }
    }
    EXPECT_EQ(1, calls);
}

// The defector scenes hand both groups over when they end, even before the
// pointers' timers have run out.
TEST_F(Mission16Game, TheDefectorScenesHandBothGroupsOver)
{
    qivVarDefineWith("G_Assaults", 2);
    ASSERT_TRUE(missionTickUntil([] { return eventsIn("Overwhelmed"); }, 62));
    for (const char* next : {"YayImHereButHurt", "HeresTheEmperor", "NullState"}) {
        lineEnds();
        scriptTick();
        EXPECT_TRUE(eventsIn(next)) << next;
    }
    EXPECT_EQ(1, qivVarRead("G_GiveOverFrigates"));
    EXPECT_EQ(1, qivVarRead("G_GiveOverMissile"));
    const std::vector<uint32_t> speech = missionSpeechEvents();
    ASSERT_GE(speech.size(), size_t(3));
    EXPECT_EQ((std::vector<uint32_t>{0x100012D5u, 0x100402D6u, 0x100402D7u}),
              std::vector<uint32_t>(speech.end() - 3, speech.end()));
}

// A click on an objective replays its scene with the universe paused and
// ends it without moving the letterbox; the flagship's scene adds its
// objective and ping again.  Clicks wait while the flagship has no ships.
TEST_F(Mission16Game, AnObjectiveClickReplaysItsScene)
{
    qivVarDefineWith("G_CLICK_Eradicate", 1);
    scriptTick();
    EXPECT_TRUE(eventsIn("OhBoyHereWeGo"));
    EXPECT_EQ(1, missionStored("Events.Replay"));
    EXPECT_EQ(0, qivVarRead("G_CLICK_Eradicate"));
    EXPECT_EQ(1, univPausedByScript);
    lineSkipped();
    scriptTick();
    EXPECT_TRUE(eventsIn("NullState"));
    EXPECT_EQ(0, missionStored("Events.Replay"));
    EXPECT_EQ(0, univPausedByScript);

    qivVarDefineWith("G_CLICK_Flagship", 1);
    scriptTick();
    EXPECT_TRUE(eventsIn("HereIsMothership"));
    EXPECT_NE(nullptr, poObjectiveLookup("Flagship"));
    EXPECT_EQ(1, qivPingRemove("Moship"));
    lineEnds();
    scriptTick();
    EXPECT_TRUE(eventsIn("NullState"));

    missionTeamDestroy("ImperialFlagship");
    qivVarDefineWith("G_CLICK_Flagship", 1);
    scriptTick();
    EXPECT_EQ(1, qivVarRead("G_CLICK_Flagship")) << "kept while the flagship has no ships";
}

// The assault group's second complete loss, once both battle groups are
// gone, reveals the flagship after a 12 s lead-in.
TEST_F(Mission16Game, TheSecondLossOfTheAssaultGroupRevealsTheFlagship)
{
    post("Events", "AllAssaultDied");
    post("Events", "AllAssaultDied");
    runSeconds(3);
    EXPECT_EQ(2, missionStored("Events.AssaultDead"));
    EXPECT_FALSE(eventsIn("LBXIn4")) << "the battle groups are still there";
    for (const char* team : {"BG1HeavyCruiser", "BG1Destroyer1", "BG1Destroyer2", "BG1Destroyer3", "BG1Frigates",
                             "BG1IonFrigates", "BG2HeavyCruiser", "BG2Frigates", "BG2IonFrigates"}) {
        missionTeamDestroy(team);
    }
    scriptTick();
    EXPECT_TRUE(eventsIn("LBXIn4"));
    runSeconds(11);
    EXPECT_TRUE(eventsIn("LBXIn4"));
    ASSERT_TRUE(missionTickUntil([] { return eventsIn("HereIsMothership"); }, 2));
    EXPECT_NE(nullptr, poObjectiveLookup("Flagship"));
    EXPECT_EQ(1, univPausedByScript);
}

// Played by a player who lets each line run out 3 s into its scene: the
// opening, each battle
// group's arrival 500-600 s and 900-1000 s after the start, the defectors'
// scenes once the fighting has drawn them in; then the flagship's end
// completes the campaign.
TEST_F(Mission16Game, PlayedThroughTheScenesComeInOrderAndTheCampaignEnds)
{
    std::vector<std::pair<int, std::string>> scenes;
    const auto play = [&scenes](int from, int to) {
        for (int second = from; second < to && spCampaignEnded == 0; ++second) {
            if (!scenes.empty() && second - scenes.back().first == 3) {
                lineEnds();
            }
            scriptTick();
            const std::string state = missionTeamState("Events");
            if (scenes.empty() || scenes.back().second != state) {
                scenes.emplace_back(second, state);
            }
        }
    };
    play(0, 2000);
    std::vector<int> arrivals;
    bool defectors = false;
    for (const auto& [second, state] : scenes) {
        if (state == "Reinforcements") {
            arrivals.push_back(second);
        }
        defectors = defectors || state == "HeresTheEmperor";
    }
    ASSERT_EQ(size_t(2), arrivals.size());
    EXPECT_GE(arrivals[0], 500);
    EXPECT_LE(arrivals[0], 605);
    EXPECT_GE(arrivals[1], 900);
    EXPECT_LE(arrivals[1], 1005);
    EXPECT_TRUE(defectors);
    EXPECT_EQ(1, qivVarRead("G_GiveOverFrigates"));
    EXPECT_EQ("NullState", scenes.back().second);
    EXPECT_EQ(std::vector<std::string>(), unsavable());
    missionTeamDestroy("ImperialFlagship");
    play(2000, 2100);
    EXPECT_EQ(1, spCampaignEnded);
}

// The flagship's worst ship falling below each health calls one suicide
// squadron; a single heavy blow calls them all on the same tick.
TEST_F(Mission16Game, OneHeavyBlowCallsEverySuicideSquadron)
{
    asTeam("ImperialFlagship", [] { qivTeamSetHealthPercent(30); });
    scriptTick();
    for (const char* flag : {"_VIFONCE022", "_VIFONCE023", "_VIFONCE024", "_VIFONCE025"}) {
        EXPECT_EQ(1, missionStored((std::string("ImperialFlagship.") + flag).c_str())) << flag;
    }
}

// "Decreeing" counts in-position messages, not teams: one team's six
// reports form battle group 1 up and send it at the player's mothership.
TEST_F(Mission16Game, TheFlagshipFormsAGroupUpByTheReportsItCounts)
{
    for (int i = 0; i < 5; ++i) {
        post("ImperialFlagship", "BG1InPosition");
    }
    runSeconds(5);
    EXPECT_EQ(5, missionStored("ImperialFlagship.FormBG1"));
    post("ImperialFlagship", "BG1InPosition");
    scriptTick();
    EXPECT_EQ(0, missionStored("ImperialFlagship.FormBG1"));
    EXPECT_EQ(6, qivVarRead("G_AlreadyMoving"));
    EXPECT_TRUE(teamIn("ImperialFlagship", "Decreeing")) << "the form-up passes through";
}

// A volume's analysis holds it back for 6 to 10 runs of "Decreeing", which
// counts down only on ticks on which nothing was entered.
TEST_F(Mission16Game, AVolumeIsLookedAtAgainAfterItsDelay)
{
    playerShip(StandardFrigate, -30000.0f, 20000.0f, 0.0f);
    scriptTick();
    const int32_t delay = missionStored("ImperialFlagship.SBDustDelay");
    EXPECT_GE(delay, 6);
    EXPECT_LE(delay, 10);
    scriptTick();
    EXPECT_EQ(delay - 1, missionStored("ImperialFlagship.SBDustDelay"));
    qivScope = QIV_SCOPE_LEVEL;
    qivVarDefineWith("ImperialFlagship.FormBG1", 5);
    post("ImperialFlagship", "BG1InPosition");
    scriptTick();
    EXPECT_EQ(0, missionStored("ImperialFlagship.FormBG1")) << "formed up";
    EXPECT_EQ(delay - 1, missionStored("ImperialFlagship.SBDustDelay")) << "no count-down on that tick";
}

// A defector that has been at the flagship's rear makes the rear count
// even when no ship of the player's is there.
TEST_F(Mission16Game, ADefectorAtTheRearCallsTheRearAnalysis)
{
    scriptTick();
    EXPECT_EQ(0, missionStored("ImperialFlagship.RearDelay"));
    qivVarDefineWith("G_DefectorInRearVol", 1);
    scriptTick();
    EXPECT_GE(missionStored("ImperialFlagship.RearDelay"), 6);
    EXPECT_EQ(3, qivSelectionCount(qivSelectionByName("RearBaddies"))) << "the two defector teams' ships";
}

// Seven death reports are one loss of the whole assault group; with three
// teams dead, four in-position reports form the group up.
TEST_F(Mission16Game, TheFlagshipCountsTheAssaultGroupsDeaths)
{
    for (int i = 0; i < 3; ++i) {
        aitPostMessage(qivTeamByName("AssaultTeamFrigs"), qivTeamByName("ImperialFlagship"), "AssaultDead");
        scriptTick();
    }
    EXPECT_EQ(3, missionStored("ImperialFlagship.AssaultDead"));
    EXPECT_STREQ("AssaultTeam", missionTeamMachine("AssaultTeamFrigs")) << "put back under its waiting machine";
    for (int i = 0; i < 4; ++i) {
        post("ImperialFlagship", "AssaultInPosition");
    }
    runSeconds(4);
    EXPECT_EQ(0, missionStored("ImperialFlagship.FormAssault"));
    EXPECT_EQ(7, qivVarRead("G_AlreadyMoving"));
    for (int i = 0; i < 4; ++i) {
        aitPostMessage(qivTeamByName("AssaultTeamFrigs"), qivTeamByName("ImperialFlagship"), "AssaultDead");
        scriptTick();
    }
    EXPECT_EQ(0, missionStored("ImperialFlagship.AssaultDead")) << "reset at seven";
    scriptTick();
    EXPECT_EQ(1, missionStored("Events.AssaultDead"));
}

// With no ships left the flagship tells "Events"; 12 s later fleet command
// is back, the Council comes in, and 14 s after the last line the campaign
// ends.
TEST_F(Mission16Game, TheFlagshipsEndBringsTheCouncilAndEndsTheCampaign)
{
    missionTeamDestroy("ImperialFlagship");
    runSeconds(2);
    EXPECT_TRUE(teamIn("ImperialFlagship", "NullState"));
    EXPECT_EQ(1, missionStored("ImperialFlagship._VIFONCE025")) << "the suicide squadrons were called first";
    EXPECT_TRUE(eventsIn("LBXIn2"));
    ASSERT_TRUE(missionTickUntil([] { return eventsIn("HoneyImHome"); }, 13));
    lineEnds();
    scriptTick();
    EXPECT_TRUE(teamIn("Council3", "SetDelays")) << "called in the same tick";
    scriptTick();
    EXPECT_TRUE(teamIn("Council3", "HyperspaceIn"));
    EXPECT_TRUE(teamIn("Council9", "SetDelays")) << "the second arrives later";
    ASSERT_TRUE(missionTickUntil([] { return eventsIn("CouncilHere"); }, 10));
    EXPECT_EQ(0, spCampaignEnded);
    lineEnds();
    scriptTick();
    runSeconds(12);
    EXPECT_EQ(0, spCampaignEnded);
    ASSERT_TRUE(missionTickUntil([] { return spCampaignEnded != 0; }, 3));
    EXPECT_TRUE(eventsIn("NullState"));
    const std::vector<uint32_t> speech = missionSpeechEvents();
    ASSERT_GE(speech.size(), size_t(2));
    EXPECT_EQ((std::vector<uint32_t>{0x10000ADAu, 0x100022DBu}), std::vector<uint32_t>(speech.end() - 2, speech.end()));
}

// Saved inside a state, early while the opening speaks or later while the
// assault group jumps to its formation points, the game loads into the same
// states without their entries running again and plays on as the straight
// run; no team is ever in a watch the saved game could not name.
TEST_F(Mission16Game, SavedInsideAStateItPlaysOnAsTheStraightRun)
{
    const std::string name = "SavedGames\\mission16-" + std::to_string(getpid());
    const struct {
        int saveSecond;
        int endSecond;
        const char* team;
        const char* state;
    } rows[] = {
        {12, 50, "Events", "SovethMindControlled"},
        {65, 100, "AssaultCruiser1", "HyperspaceOut"},
    };
    const std::vector<const char*> watched = {
        "Events", "ImperialFlagship", "AssaultCruiser1", "ImperialResourcers1", "Council3", "Ps2t"};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.saveSecond);
        restart();
        std::vector<std::string> statesAtSave;
        missionSecondsSavedAndLoaded(name.c_str(), watched, row.saveSecond, row.endSecond, gameEnd, gameBegin,
                                     &statesAtSave, [] { EXPECT_EQ(std::vector<std::string>(), unsavable()); });
        ASSERT_EQ(watched.size(), statesAtSave.size());
        for (size_t i = 0; i < watched.size(); ++i) {
            if (std::strcmp(watched[i], row.team) == 0) {
                EXPECT_EQ(row.state, statesAtSave[i]) << "the save falls inside a state";
            }
        }
        gameEnd();
        gameBegin();
        missionBegin();
    }
}

} // namespace
