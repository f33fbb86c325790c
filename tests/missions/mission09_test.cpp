// Mission 9 on its level: the init starts the alien vessel, fleet
// intelligence and the seized teams; the opening investigates the vessel
// once; the field seizes the player's capital ships, one count per tick,
// and the third seizure brings a warning; the seized teams wake when the
// fleet comes close; the vessel's hurt fails its field and gives the ships
// back; the missile destroyer, the salvage, the cinematic and the traders
// follow; and a game saved inside a sequence plays on as the straight run.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "../support/mission_play.h"
#include "ai/aiplayer.h"
#include "ai/aiteam.h"
#include "audio/subtitle.h"
#include "core/mem.h"
#include "ingame/tm.h"
#include "mission_team_health.h"
#include "missions/missions.h"
#include "orders/cmdentry.h"
#include "orders/sellist.h"
#include "script/qiv.h"
#include "script/qivattrib.h"
#include "script/qivgame.h"
#include "script/qivpresent.h"
#include "script/qivquery.h"
#include "script/qivtrade.h"
#include "script/qivvars.h"
#include "script/sp.h"
#include "script/timer.h"
#include "script/tut.h"
#include "universe/statics.h"
#include "universe/univ.h"
#include "universe/univtick.h"

namespace {

const char* const DIRECTORY = "SinglePlayer\\Mission09\\";
const char* const FILE_NAME = "Mission09.mission";
constexpr int TICKS_PER_SECOND = 16;
const char* const CAPTURED[] = {"CapturedFrigates", "CapturedIonArray", "CapturedMissileDestroyer",
                                "CapturedMultiBeam"};

void playerFleet()
{
    missionPlayerShip(Mothership, 0.0f, 0.0f);
}

void beginGame(bool startMission)
{
    // The game messages of earlier games are gone: the script waits for some.
    tutGameMessagesClear();
    missionTestBegin(9, DIRECTORY, FILE_NAME, startMission, playerFleet);
}

bool in(const char* team, const char* state)
{
    return missionTeamIn(team, state);
}

bool flowIn(const char* state)
{
    return in("DummyTeam", state);
}

int32_t teamShips(const char* team)
{
    return qivSelectionCount(qivTeamShipsByName(team));
}

size_t countOf(const std::vector<std::string>& states, const char* state)
{
    return size_t(std::count(states.begin(), states.end(), state));
}

// The scripted player: lets the opening play, then hurts the vessel; posts
// the salvaged technology's return once the salvage is asked for, and ends
// the traders' cinematic.
void playerStep()
{
    if (missionObjectiveExists("InvestigateAnomoly") && flowIn("Done") && teamShips("GhostShip") > 0 &&
        qivVarRead("G_ItsAlive") == 1 && missionStored("GhostShip._VIFONCE017") == 0) {
        missionTeamHealthSet("GhostShip", 94);
    }
    if (flowIn("Done") && missionStored("DummyTeam._VIFONCE004") == 1 && qivVarRead("G_ItsAlive") == 1) {
        missionTeamHealthSet("GhostShip", 89);
    }
    if (flowIn("Done") && missionObjectiveExists("SalvageUnknownVessel") &&
        missionStored("DummyTeam._VIFONCE013") == 0) {
        tutGameMessage("Game_TechnologyReturned");
    }
    if (flowIn("NISletIng2")) {
        qivVarDefineWith("G_Nislet60Complete", 1);
    }
}

constexpr int PLAY_TICKS = 400 * TICKS_PER_SECOND;

const MissionPlay PLAY = {
    "DummyTeam",
    {"InvestigateAnomoly", "DestroyUnknownVessel", "SalvageUnknownVessel", "Hyperspace"},
    mission09WatchTable,
    playerStep,
};

class Mission09Game : public ::testing::Test {
protected:
    void SetUp() override { beginGame(true); }
    void TearDown() override { missionTestEnd(); }
    // The opening played to its end.
    static void openingPlayed()
    {
        ASSERT_TRUE(
            missionTickUntil([] { return missionObjectiveExists("InvestigateAnomoly") && flowIn("Done"); }, 120));
    }
};

TEST(Mission09, TheInitStartsTheVesselFleetIntelligenceAndTheSeizedTeams)
{
    beginGame(true);
    const MissionTeamExpected rows[] = {
        {"GhostShip", "GhostShip", "Waiting"},
        {"DummyTeam", "MissionFlow", ""},
        {"CapturedFrigates", "UsurpedShips", "Waiting"},
        {"CapturedIonArray", "UsurpedShips", "Waiting"},
        {"CapturedMissileDestroyer", "UsurpedShips", "Waiting"},
        {"CapturedMultiBeam", "UsurpedShips", "Waiting"},
        {"UsurpTeam", "UsurpedShips", "Waiting"},
        {"Traders", "", ""},
    };
    missionExpectTeams(rows);
    EXPECT_EQ(1, qivVarRead("G_ItsAlive"));
    EXPECT_EQ(0, qivVarRead("G_NumberOfUsurpedShips"));
    EXPECT_EQ(5, timerSecondsLeft("DummyTeam.StartTimer"));
    SubtitleEntry card = {};
    ASSERT_TRUE(subtitleQueuedGet(0, &card)) << "the location card";
    EXPECT_EQ(QIV_CARD_ACTOR, card.actor);
    missionTestEnd();
}

// The scripted player hurts the vessel after the opening: the field fails,
// the ships come back, the salvage leads to the gravity-well technology and
// the traders arrive after their cinematic.
TEST(Mission09, TheVesselFallsTheSalvageLeadsToTheTraders)
{
    beginGame(true);
    const MissionPlaythrough run = missionPlayThrough(PLAY, PLAY_TICKS);
    const std::vector<std::string> expected = {
        "", "GhostIntro", "GhostTransIn", "GhostOpenSensors", "FIGhost", "FIGhostPING", "FIGhostPointer", "FIGhost2",
        "FIGhostPointer2", "GhostTransOut", "Done",
        // The first hurt.
        "FIMajorFluctuations", "Done",
        // The field fails and the held ships come back, the missile
        // destroyer among them.
        "FIFieldReleased", "FIWeGetShips", "FISendACrew", "Done", "BuildMissileDestroyer", "BuildMissileDestroyer2",
        "BuildMissileDestroyer3", "Done",
        // The salvage, the gravity-well line and the traders' cinematic.
        "FIitsOld", "WarpGrav", "Done", "NISletIng", "NISletIng2", "Done",
        // The traders have traded and left.
        "ItsOver"};
    EXPECT_EQ(expected, run.states);
    EXPECT_EQ(std::vector<std::string>(), run.unsavable) << "every watch can be saved";
    ASSERT_GE(run.endTick, 0) << "the mission reaches its hyperspace objective";
    const std::vector<std::string> objectives = {"InvestigateAnomoly", "SalvageUnknownVessel", "Hyperspace"};
    EXPECT_EQ(objectives, run.objectives);
    EXPECT_EQ(1, qivObjectiveState("SalvageUnknownVessel"));
    EXPECT_EQ(1, qivTechResearchAllowed("GravityWellGeneratorTech"));
    EXPECT_EQ(0, univPausedByScript);
    EXPECT_STREQ("Traders", missionTeamMachine("Traders"));
    EXPECT_TRUE(in("Traders", "OuttaHere")) << "the traders traded and left";
    EXPECT_EQ(1, qivVarRead("G_FuckVariable")) << "the captured teams still held ships";
    EXPECT_EQ(0, teamShips("CapturedFrigates"));
    missionTestEnd();
}

TEST(Mission09, SavedInsideTheOpeningItPlaysOnAsTheStraightRun)
{
    const std::string name = "SavedGames\\mission09-" + std::to_string(getpid());
    missionPlaySavedAndLoaded(PLAY, name.c_str(), "FIGhostPointer", TICKS_PER_SECOND, PLAY_TICKS, beginGame,
                              missionTestEnd);
}

// The opening starts once, five seconds in, and pauses the universe only
// while it runs.
TEST_F(Mission09Game, TheOpeningRunsOnceWithTheUniversePaused)
{
    missionTickSeconds(4);
    EXPECT_TRUE(flowIn(""));
    ASSERT_TRUE(missionTickUntil([] { return flowIn("GhostIntro"); }, 2));
    ASSERT_TRUE(missionTickUntil([] { return flowIn("FIGhost"); }, 60));
    EXPECT_EQ(1, univPausedByScript);
    openingPlayed();
    EXPECT_EQ(0, univPausedByScript);
    missionTickSeconds(30);
    const std::vector<uint32_t> speech = missionSpeechEvents();
    EXPECT_EQ(1, std::count(speech.begin(), speech.end(), 0x10000A4Bu)) << "the intro once";
    EXPECT_TRUE(flowIn("Done"));
}

// Ships that enter the field on one tick are one seizure; the first brings
// fleet intelligence's word on the field, the third the warning, and no
// later one warns again.
TEST_F(Mission09Game, SeizuresCountPerTickAndTheThirdWarnsOnce)
{
    openingPlayed();
    missionPlayerShip(HeavyCruiser, 19000.0f, 500.0f);
    missionPlayerShip(MissileDestroyer, 21000.0f, -500.0f);
    missionPlayerShip(StandardFrigate, 20000.0f, 3000.0f); // not a capital ship
    missionTickSeconds(1);
    EXPECT_EQ(1, qivVarRead("G_NumberOfUsurpedShips"));
    EXPECT_EQ(2, teamShips("UsurpTeam"));
    EXPECT_EQ(&universe.players[1], qivTeamShipsByName("UsurpTeam")->list->ship[0]->owner);
    ASSERT_TRUE(missionTickUntil([] { return flowIn("FIControlField"); }, 2));
    ASSERT_TRUE(missionTickUntil([] { return flowIn("Done"); }, 30));
    std::vector<std::string> states;
    for (int seizure = 2; seizure <= 4; ++seizure) {
        missionPlayerShip(HeavyCruiser, 20000.0f, 2500.0f);
        for (int tick = 0; tick < 40 * TICKS_PER_SECOND; ++tick) {
            univTickUpdate(UNIV_TICK_SECONDS);
            if (states.empty() || states.back() != missionTeamState("DummyTeam")) {
                states.push_back(missionTeamState("DummyTeam"));
            }
        }
        EXPECT_EQ(seizure, qivVarRead("G_NumberOfUsurpedShips"));
    }
    EXPECT_EQ(size_t(1), countOf(states, "FIYoureStupidTransIn") + countOf(states, "YoureStupidOpenSensors"));
    EXPECT_EQ(size_t(1), countOf(states, "FIYoureStupid"));
    EXPECT_EQ(size_t(0), countOf(states, "FIControlField")) << "the first seizure only";
    EXPECT_EQ(0, univPausedByScript);
}

// The vessel's health: 94 reports the first hurt once and keeps the field;
// 89 fails it, and every seized team gives its ships back.
TEST_F(Mission09Game, TheVesselsHurtFailsItsFieldAndTheShipsComeBack)
{
    missionTeamHealthSet("GhostShip", 94);
    missionTickSeconds(3);
    EXPECT_EQ(1, qivVarRead("G_ItsAlive"));
    EXPECT_TRUE(in("GhostShip", "Waiting"));
    EXPECT_EQ(1, missionStored("GhostShip._VIFONCE017"));
    const int32_t before = teamShips("CapturedFrigates");
    ASSERT_GT(before, 0);
    missionTeamHealthSet("GhostShip", 89);
    missionTickSeconds(1);
    EXPECT_TRUE(in("GhostShip", "Dormant"));
    EXPECT_EQ(0, qivVarRead("G_ItsAlive"));
    for (const char* team : CAPTURED) {
        SCOPED_TRACE(team);
        EXPECT_TRUE(in(team, "Dormant"));
        EXPECT_EQ(0, teamShips(team));
    }
    EXPECT_EQ(1, qivVarRead("G_FuckVariable"));
    EXPECT_EQ(0, qivVarRead("G_GiveMissileTech"));
    missionTickSeconds(13);
    EXPECT_EQ(0, qivVarRead("G_GiveMissileTech"));
    missionTickSeconds(2);
    EXPECT_EQ(1, qivVarRead("G_GiveMissileTech")) << "fifteen seconds after the release";
    missionTickSeconds(1);
    EXPECT_EQ(1, qivTechOwned("MissileWeapons"));
    // Healed below 20, the vessel stays dormant.
    missionTeamHealthSet("GhostShip", 15);
    missionTickSeconds(1);
    EXPECT_EQ(100, missionTeamHealth("GhostShip"));
    EXPECT_TRUE(in("GhostShip", "Dormant"));
}

// The field fails: fleet intelligence speaks of the ships won back only
// when the four captured teams still held some (the seized ships of
// "UsurpTeam" do not count), and of the seizures only when there were any.
TEST_F(Mission09Game, TheFieldsFailureIsToldByWhatItHeld)
{
    const struct {
        bool captured;
        bool seized;
        uint32_t released;
        bool weGetShips;
    } rows[] = {
        {true, false, 0x10001309u, true}, {false, false, 0x10001309u, false}, {false, true, 0x10001254u, false}};
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.captured ? "captured " : "") + (row.seized ? "seized" : ""));
        TearDown();
        SetUp();
        if (!row.captured) {
            for (const char* team : CAPTURED) {
                missionTeamDestroy(team);
            }
        }
        openingPlayed();
        if (row.seized) {
            missionPlayerShip(HeavyCruiser, 20000.0f, 500.0f);
            ASSERT_TRUE(missionTickUntil([] { return flowIn("FIControlField"); }, 3));
            ASSERT_TRUE(missionTickUntil([] { return flowIn("Done"); }, 30));
        }
        missionTeamHealthSet("GhostShip", 89);
        std::vector<std::string> states;
        for (int tick = 0; tick < 90 * TICKS_PER_SECOND && !flowIn("FISendACrew"); ++tick) {
            univTickUpdate(UNIV_TICK_SECONDS);
            if (states.empty() || states.back() != missionTeamState("DummyTeam")) {
                states.push_back(missionTeamState("DummyTeam"));
            }
        }
        ASSERT_TRUE(flowIn("FISendACrew"));
        EXPECT_EQ(size_t(row.weGetShips ? 1 : 0), countOf(states, "FIWeGetShips"));
        const std::vector<uint32_t> speech = missionSpeechEvents();
        EXPECT_EQ(1, std::count(speech.begin(), speech.end(), row.released));
    }
}

// A seized team sleeps until the fleet comes into the combat range, and
// twenty seconds after it first woke fleet intelligence shows the vessel.
TEST_F(Mission09Game, SeizedTeamsWakeWhenTheFleetComesClose)
{
    openingPlayed();
    missionTickSeconds(5);
    EXPECT_TRUE(in("CapturedFrigates", "Waiting"));
    missionPlayerShip(LightInterceptor, 27000.0f, 0.0f);
    ASSERT_TRUE(missionTickUntil([] { return in("CapturedFrigates", "Combatre"); }, 2));
    EXPECT_EQ(0, qivVarRead("G_NumberOfUsurpedShips")) << "a fighter is not seized";
    ASSERT_TRUE(missionTickUntil([] { return flowIn("FIDangerClose"); }, 22));
    ASSERT_TRUE(missionTickUntil([] { return flowIn("FIDangerClose2"); }, 6));
    EXPECT_TRUE(missionObjectiveExists("DestroyUnknownVessel"));
    EXPECT_EQ(1, qivObjectiveState("InvestigateAnomoly"));
    ASSERT_TRUE(missionTickUntil([] { return flowIn("Done"); }, 30));
    EXPECT_EQ(0, missionStored("DummyTeam.PlayerChangedFocus"));
}

// The player's own focus during the sequence: the bars go out at once and
// the camera is not given back.
TEST_F(Mission09Game, ThePlayersOwnFocusKeepsHisView)
{
    openingPlayed();
    qivVarDefineWith("G_CLICK_DestroyUnknownVessel", 1);
    ASSERT_TRUE(missionTickUntil([] { return flowIn("FIDangerClose2"); }, 8));
    tutGameMessage("KB_Focus");
    missionTickSeconds(1);
    EXPECT_EQ(1, missionStored("DummyTeam.PlayerChangedFocus"));
    ASSERT_TRUE(missionTickUntil([] { return flowIn("FIDangerClose3"); }, 20));
    ASSERT_TRUE(missionTickUntil([] { return flowIn("Done"); }, 6));
    EXPECT_EQ(0, qivVarRead("G_CLICK_DestroyUnknownVessel")) << "the click is cleared";
    EXPECT_EQ(0, missionStored("DummyTeam.PlayerChangedFocus"));
}

// The missile destroyer is shown only when the player has exactly one at
// the moment the technology comes.
TEST_F(Mission09Game, TheMissileDestroyerIsShownOnlyWhenThereIsOne)
{
    for (const int destroyers : {0, 1, 2}) {
        SCOPED_TRACE(destroyers);
        TearDown();
        SetUp();
        openingPlayed();
        for (int i = 0; i < destroyers; ++i) {
            missionPlayerShip(MissileDestroyer, -3000.0f - 1000.0f * float(i), 0.0f);
        }
        qivVarDefineWith("G_GiveMissileTech", 1);
        missionTickSeconds(1);
        EXPECT_EQ(destroyers == 1, flowIn("BuildMissileDestroyer"));
        if (destroyers != 1) {
            missionPlayerShip(MissileDestroyer, 3000.0f, 3000.0f);
            missionTickSeconds(2);
            EXPECT_TRUE(flowIn("Done")) << "the chance has passed";
        }
    }
}

// A salvage click while the gravity-well line's timer runs restarts it for
// the crew, which uses it up: the cinematic does not follow.
TEST_F(Mission09Game, ASalvageClickDuringTheGravityLineSkipsTheCinematic)
{
    for (const bool click : {false, true}) {
        SCOPED_TRACE(click);
        TearDown();
        SetUp();
        openingPlayed();
        tutGameMessage("Game_TechnologyReturned");
        ASSERT_TRUE(missionTickUntil([] { return flowIn("WarpGrav"); }, 30));
        subtitleRegion1Idle = 1; // the line ends at once
        ASSERT_TRUE(missionTickUntil([] { return flowIn("Done"); }, 2));
        EXPECT_GT(timerSecondsLeft("DummyTeam.FuckTimer"), 0);
        EXPECT_EQ(1, qivVarRead("G_LetmGrav"));
        if (click) {
            qivVarDefineWith("G_CLICK_SalvageUnknownVessel", 1);
        }
        bool nislet = false;
        for (int tick = 0; tick < 40 * TICKS_PER_SECOND; ++tick) {
            univTickUpdate(UNIV_TICK_SECONDS);
            nislet = nislet || flowIn("NISletIng");
        }
        EXPECT_EQ(!click, nislet);
    }
}

// The traders come as the story brings them: the returned technology, the
// gravity-well line, the cinematic.
void tradersArrive()
{
    tutGameMessage("Game_TechnologyReturned");
    ASSERT_TRUE(missionTickUntil([] { return flowIn("NISletIng2"); }, 60));
    EXPECT_EQ(60, qivVarRead("G_PlayNislet"));
    qivVarDefineWith("G_Nislet60Complete", 1);
    ASSERT_TRUE(missionTickUntil([] { return in("Traders", "Talking"); }, 2));
}

// The player's frigate by the traders, firing on them.
SelectionList* frigateAttacksTraders()
{
    SelectionList* frigate = selListAlloc(1);
    frigate->numShips = 1;
    frigate->ship[0] = missionPlayerShip(StandardFrigate, -11000.0f, 6000.0f);
    SelectionList* traders = selListDuplicate(qivTeamShipsByName("Traders")->list, "traders", 0);
    cmdAttackShips(&universe.orders, frigate, traders);
    memRelease(traders);
    return frigate;
}

// Fired upon, the traders wait twelve seconds: a player who stopped is
// forgiven and they talk again, one who goes on is struck back at.
TEST_F(Mission09Game, TheTradersForgiveAPlayerWhoStops)
{
    for (const bool stops : {true, false}) {
        SCOPED_TRACE(stops ? "the player stops" : "the player goes on");
        TearDown();
        SetUp();
        openingPlayed();
        tradersArrive();
        SelectionList* frigate = frigateAttacksTraders();
        ASSERT_TRUE(missionTickUntil([] { return in("Traders", "Attack1"); }, 2));
        EXPECT_EQ(1, qivVarRead("G_FuckingStupid"));
        ASSERT_TRUE(missionTickUntil([] { return flowIn("FirstWarning"); }, 2));
        if (stops) {
            cmdHaltShips(&universe.orders, frigate);
        }
        ASSERT_TRUE(missionTickUntil([] { return !in("Traders", "Attack1"); }, 14));
        if (stops) {
            EXPECT_TRUE(in("Traders", "Talking"));
            EXPECT_EQ(0, qivVarRead("G_FuckingStupid"));
            EXPECT_EQ(1, qivVarRead("G_AreTheyHere"));
        } else {
            EXPECT_TRUE(in("Traders", "Attack2"));
            ASSERT_TRUE(missionTickUntil([] { return flowIn("YoureMeat"); }, 2));
        }
        memRelease(frigate);
    }
}

// Traders below 40 % are healed to full on every tick but the one on which
// an attack on them is first noticed.
TEST_F(Mission09Game, TheTradersAreHealedButNotAsTheAttackIsNoticed)
{
    openingPlayed();
    tradersArrive();
    missionTeamHealthSet("Traders", 39);
    missionTickSeconds(1);
    EXPECT_EQ(100, missionTeamHealth("Traders"));
    missionTeamHealthSet("Traders", 41);
    missionTickSeconds(1);
    EXPECT_EQ(41, missionTeamHealth("Traders"));
    SelectionList* frigate = frigateAttacksTraders();
    missionTeamHealthSet("Traders", 30);
    ASSERT_TRUE(missionTickUntil([] { return in("Traders", "Attack1"); }, 2));
    EXPECT_EQ(30, missionTeamHealth("Traders")) << "the attack noticed";
    missionTeamHealthSet("Traders", 30);
    missionTickSeconds(1);
    EXPECT_EQ(100, missionTeamHealth("Traders"));
    memRelease(frigate);
}

// With the trader screen closed the traders wait, the purchase time over
// and the technology bought; once the player opens the screen they give
// their thanks, talk and leave, and the hyperspace objective follows
// fleet intelligence's last line.
TEST_F(Mission09Game, TheTradersThankOnlyWithTheScreenOpenThenLeave)
{
    openingPlayed();
    tradersArrive();
    tmLockSet(1); // the screen refuses to open
    ASSERT_TRUE(missionTickUntil([] { return in("Traders", "Trading"); }, 40));
    ASSERT_EQ(0, qivTraderIsOpen());
    missionTickSeconds(61);
    qivTechGrant("RepairTech");
    missionTickSeconds(5);
    EXPECT_TRUE(in("Traders", "Trading"));
    EXPECT_EQ(0, timerIsDone("Traders.WaitingToTalk")) << "no thanks yet";
    tmLockSet(0);
    ASSERT_EQ(1, tmScreenOpenFromScript());
    ASSERT_TRUE(missionTickUntil([] { return in("Traders", "BlahBlah"); }, 8));
    ASSERT_TRUE(missionTickUntil([] { return in("Traders", "OuttaHere"); }, 40));
    ASSERT_TRUE(missionTickUntil([] { return flowIn("ItsOver"); }, 2));
    ASSERT_TRUE(missionTickUntil([] { return missionObjectiveExists("Hyperspace"); }, 30));
    EXPECT_EQ(1, spHyperspaceObjective);
}

} // namespace
