// Mission 13 on its level: the init starts the hundred and two machines and
// saves; the opening points out the relay and a click replays it without
// the pointer's wait; a ship docked with the relay brings the defector's
// farewell and the hyperspace objective; losing the relay before the link
// or the defector fails the mission, the relay after the link does not; a
// snatched ship found again is shown; the salvage team chooses its victim,
// its gate exit and its dump point and gives a tour up; the two gun
// families take turns and prefer their class; a scripted player reaches
// hyperspace, and a game saved inside the farewell plays on as the straight
// run.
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
#include "mission_script_steps.h"
#include "missions/missions.h"
#include "orders/sellist.h"
#include "script/qiv.h"
#include "script/qivgame.h"
#include "script/qivpresent.h"
#include "script/qivquery.h"
#include "script/qivvars.h"
#include "script/sp.h"
#include "universe/levelfile.h"
#include "universe/statics.h"
#include "universe/univ.h"
#include "universe/univdeath.h"
#include "universe/univnew.h"

namespace {

const char* const DIRECTORY = "SinglePlayer\\Mission13\\";
const char* const FILE_NAME = "Mission13.mission";

bool flowIn(const char* state)
{
    return missionStepIn("DummyTeam", state);
}

Vector3 pointAt(const char* name)
{
    const float* point = qivPointByName(name);
    return {point[0], point[1], point[2]};
}

Ship* playerShip(int32_t type, Vector3 at)
{
    return univNewShipLinked(type, R1, &at, 0, 0);
}

// The fleet the campaign brings, by the start.
void playerFleet()
{
    universe.players[0].mothership = playerShip(Mothership, {0.0f, 0.0f, 0.0f});
    playerShip(ResourceCollector, {1500.0f, 0.0f, 0.0f});
    playerShip(LightInterceptor, {0.0f, -1500.0f, 0.0f});
}

void beginGame(bool startMission)
{
    missionStepBegin(13, DIRECTORY, FILE_NAME, startMission, playerFleet);
}

// The player as the test plays it: once the opening is over, a strike
// craft docks with the relay.
void playerStep()
{
    if (flowIn("Done") && qivVarRead("G_DockedWJydHQ") == 0) {
        qivVarDefineWith("G_DockedWJydHQ", 1);
    }
}

const MissionPlay PLAY = {
    "DummyTeam",
    {"EstablishCommunicationsLink", "Hyperspace"},
    mission13WatchTable,
    playerStep,
};

constexpr int PLAY_SECONDS = 300;
constexpr int PLAY_TICKS = PLAY_SECONDS * MISSION_TICKS_PER_SECOND;

class Mission13Game : public MissionStepGame {
protected:
    void SetUp() override { beginGame(true); }
    void TearDown() override { missionTestEnd(); }
    // The flow's states from now until the condition, each once.
    static std::vector<std::string> statesUntil(const std::function<bool()>& condition, int seconds)
    {
        std::vector<std::string> states = {missionTeamState("DummyTeam")};
        tickUntil(
            [&] {
                if (states.back() != missionTeamState("DummyTeam")) {
                    states.push_back(missionTeamState("DummyTeam"));
                }
                return condition();
            },
            seconds);
        return states;
    }
    static void openingPlayed()
    {
        ASSERT_TRUE(tickUntil([] { return flowIn("Done"); }, 60));
    }
};

TEST_F(Mission13Game, TheInitStartsEveryMachineInItsFirstStateAndSaves)
{
    const MissionTeamExpected rows[] = {
        {"Defector", "Defector", "PreWait"}, {"JYDTeam", "JYDTeam", "Waiting"}, {"JunkyardHQ", "JydHq", "Waiting"},
        {"LGun1", "LGuns", "Waiting"},       {"LGun32", "LGuns", "Waiting"},    {"SGun1", "SGuns", "Waiting"},
        {"SGun65", "SGuns", "Waiting"},      {"Prox1", "Prox", "Wait"},         {"DummyTeam", "MissionFlow", ""},
    };
    missionExpectTeams(rows);
    EXPECT_EQ("SavedGames\\SinglePlayer\\13 - The Boneyard", missionAutosaveName());
    EXPECT_EQ(0, qivVarRead("G_GunTimer"));
    qivScope = QIV_SCOPE_LEVEL;
    const int32_t bigGuns = qivTimerSecondsLeft("BigGunTimer");
    EXPECT_GE(bigGuns, 29);
    EXPECT_LE(bigGuns, 90);
    const Ship* gun = qivTeamShipsByName("LGun1")->list->ship[0];
    EXPECT_NE(0u, gun->special & 4096u);
    EXPECT_EQ(std::vector<std::string>(), missionUnsavableTeams(mission13WatchTable));
}

// The opening points out the relay and ends at the hub; a click on the
// objective replays the briefing, which ends with the line, without the
// camera's cut back.
TEST_F(Mission13Game, TheCommunicationsBriefingPlaysAndAClickReplaysIt)
{
    const std::vector<std::string> opening = statesUntil([] { return flowIn("Done"); }, 60);
    EXPECT_EQ((std::vector<std::string>{"", "Intro", "ComOpenSensors", "FICom", "FIComPING", "FIComPointer",
                                        "ComTransOut", "Done"}),
              opening);
    EXPECT_EQ((std::vector<uint32_t>{0x10000AA2u, 0x100012A3u}), missionSpeechEvents());
    EXPECT_TRUE(missionObjectiveExists("EstablishCommunicationsLink"));
    EXPECT_EQ(1, qivPingRemove("JunkyardHQ"));
    EXPECT_EQ(0, univPausedByScript);

    qivVarDefineWith("G_CLICK_EstablishCommunicationsLink", 1);
    const std::vector<std::string> replay =
        statesUntil([] { return qivVarRead("G_CLICK_EstablishCommunicationsLink") == 0 && flowIn("Done"); }, 40);
    EXPECT_EQ((std::vector<std::string>{"Done", "ComOpenSensors", "FICom", "FIComPING", "FIComPointer", "Done"}),
              replay);
    EXPECT_EQ(0, qivVarRead("G_CLICK_EstablishCommunicationsLink")) << "the click is taken";
}

// A ship docked with the relay speaks, the defector says farewell and
// leaves, the link's objective is done and hyperspace comes.
TEST_F(Mission13Game, DockingWithTheRelayBringsTheFarewellAndHyperspace)
{
    openingPlayed();
    EXPECT_TRUE(missionStepIn("Defector", "Waiting")) << "back by hyperspace";
    qivVarDefineWith("G_DockedWJydHQ", 1);
    const std::vector<std::string> states = statesUntil([] { return missionObjectiveExists("Hyperspace"); }, 60);
    EXPECT_EQ((std::vector<std::string>{"Done", "ImInTransIn", "ImIn", "Farewell", "TimeToGo", "Done"}), states);
    EXPECT_EQ(1, qivObjectiveState("EstablishCommunicationsLink"));
    EXPECT_TRUE(missionStepIn("Defector", "Leaving"));
    const std::vector<uint32_t> speech = missionSpeechEvents();
    ASSERT_GE(speech.size(), size_t(3));
    EXPECT_EQ((std::vector<uint32_t>{0x100402A9u, 0x100402ABu, 0x100012ACu}),
              std::vector<uint32_t>(speech.end() - 3, speech.end()));
    aitPostMessage(nullptr, qivTeamByName("Defector"), "GetGoneYou");
    tickFor(2);
    EXPECT_TRUE(missionStepIn("Defector", "Leaving")) << "told once";
}

// The relay lost before the link fails the mission, after it not; the
// defector's team lost fails it.
TEST_F(Mission13Game, LosingTheRelayBeforeTheLinkOrTheDefectorFailsTheMission)
{
    const struct {
        const char* lost;
        bool linked;
        bool fails;
    } rows[] = {
        {"JunkyardHQ", false, true},
        {"JunkyardHQ", true, false},
        {"Defector", true, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.lost) + (row.linked ? " after the link" : " before the link"));
        missionTestEnd();
        beginGame(true);
        tickFor(2);
        if (row.linked) {
            qivObjectiveAddPrimary("EstablishCommunicationsLink", "text", "text");
            qivObjectiveSetState("EstablishCommunicationsLink", 1);
        }
        missionTeamDestroy(row.lost);
        tickFor(2);
        EXPECT_EQ(row.fails, missionLost());
    }
}

// Of the snatched ships the first one the player has seen again is shown;
// with none seen the hub is reached again without a line.
TEST_F(Mission13Game, ASnatchedShipFoundAgainIsShown)
{
    const struct {
        int seen; // the snatched ship the player has seen again, -1: none
        const char* state;
    } rows[] = {{-1, "Done"}, {1, "MissingTransIn"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.seen);
        missionTestEnd();
        beginGame(true);
        openingPlayed();
        std::vector<Ship*> gone;
        for (float x : {4000.0f, 5000.0f, 6000.0f}) {
            gone.push_back(playerShip(StandardFrigate, {x, -6000.0f, 0.0f}));
        }
        SelectionBuffer* goneShips = qivSelectionByName("GoneShips");
        for (Ship* ship : gone) {
            selBufferAppend(goneShips, ship);
            ship->seenBits = 0;
        }
        const size_t lines = missionSpeechEvents().size();
        if (row.seen < 0) {
            aitPostMessage(nullptr, qivTeamByName("DummyTeam"), "FoundShip");
        } else {
            gone[size_t(row.seen)]->seenBits = 1u << 3;
        }
        ASSERT_TRUE(tickUntil([] { return missionStepStored("DummyTeam._VIFONCE008") != 0; }, 3))
            << "the find is reported";
        EXPECT_TRUE(flowIn(row.state)) << missionTeamState("DummyTeam");
        if (row.seen < 0) {
            EXPECT_EQ(lines, missionSpeechEvents().size()) << "no line";
            continue;
        }
        const SelectionBuffer* lead = qivSelectionByName("LeadGone");
        ASSERT_EQ(1, qivSelectionCount(lead));
        EXPECT_EQ(gone[size_t(row.seen)], lead->list->ship[0]);
        EXPECT_EQ(row.seen, missionStepStored("DummyTeam.Missing"));
        ASSERT_TRUE(tickUntil([] { return flowIn("FIMissing"); }, 6));
        EXPECT_EQ(0x100012A6u, missionSpeechEvents().back());
    }
}

// The salvage team takes capital ships of the four classes before
// collectors, and with neither keeps patrolling.
TEST_F(Mission13Game, TheSalvageTeamChoosesItsVictim)
{
    const Vector3 area = {20000.0f, 12000.0f, 0.0f};
    const struct {
        std::vector<int32_t> types;
        int32_t victim; // -1: none
    } rows[] = {
        {{ResourceCollector, Carrier}, Carrier},
        {{LightInterceptor, ResourceCollector}, ResourceCollector},
        {{LightInterceptor}, -1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.victim);
        missionTestEnd();
        beginGame(true);
        for (size_t i = 0; i < row.types.size(); ++i) {
            playerShip(row.types[i], {area.x + 400.0f * float(i), area.y, area.z});
        }
        tickFor(2);
        const SelectionBuffer* victim = qivSelectionByName("SnatchVictem");
        if (row.victim < 0) {
            EXPECT_TRUE(missionStepIn("JYDTeam", "Waiting"));
            EXPECT_EQ(0, qivSelectionCount(victim));
        } else {
            EXPECT_TRUE(missionStepIn("JYDTeam", "Wants2Snatch"));
            ASSERT_EQ(1, qivSelectionCount(victim));
            EXPECT_EQ(row.victim, victim->list->ship[0]->shipType);
        }
    }
}

// The gate exit nearest the victim, the lower number on a tie, the first
// exit (nearest the origin) for no victim.
TEST_F(Mission13Game, TheNearestGateExitToTheVictimTiesToTheLowerNumber)
{
    const Vector3 two = pointAt("GATETeleportOutPoint2");
    const Vector3 three = pointAt("GATETeleportOutPoint3");
    const struct {
        bool victim;
        Vector3 at;
        int32_t nearest;
    } rows[] = {
        {false, {}, 1},
        {true, {three.x + 500.0f, three.y, 0.0f}, 3},
        {true, {(two.x + three.x) / 2.0f, (two.y + three.y) / 2.0f, 0.0f}, 2},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.nearest);
        if (row.victim) {
            selBufferAppend(qivSelectionByName("SnatchVictem"), playerShip(LightInterceptor, row.at));
        }
        tickFor(1);
        EXPECT_EQ(row.nearest, missionStepStored("JYDTeam.Nearest2Enemy"));
    }
}

// One tour: through the nearest gate, out at the exit nearest the victim,
// the seizure, back through a gate, a random gate and dump point, the
// release; the victim joins the snatched ships, and the first tour's
// messages start their briefings.
TEST_F(Mission13Game, TheSalvageTeamSnatchesAShipAndDumpsItBesideAGate)
{
    openingPlayed();
    Ship* prize = playerShip(Carrier, {20000.0f, 12000.0f, 0.0f});
    ASSERT_TRUE(tickUntil([] { return missionStepIn("JYDTeam", "Wants2Snatch"); }, 2));
    missionStepPlaceTeam("JYDTeam", pointAt("GATETeleportOutPoint1"));
    ASSERT_TRUE(tickUntil([] { return missionStepIn("JYDTeam", "ChooseWho"); }, 3));
    ASSERT_TRUE(tickUntil([] { return std::string(missionTeamState("JYDTeam")).rfind("UseGate", 0) == 0; }, 14));
    const std::string gate = missionTeamState("JYDTeam");
    EXPECT_EQ("UseGate" + std::to_string(missionStepStored("JYDTeam.Nearest2Enemy")), gate);
    missionStepPlaceTeam("JYDTeam", pointAt(("GATETeleportOutPoint" + gate.substr(7)).c_str()));
    ASSERT_TRUE(tickUntil([] { return missionStepIn("JYDTeam", "Snatching"); }, 3));
    EXPECT_EQ(prize, qivSelectionByName("DawgTarget")->list->ship[0]);
    qivVarDefineWith("G_DawgHasBone", 1);
    ASSERT_TRUE(tickUntil([] { return missionStepIn("JYDTeam", "Snatched"); }, 2));
    EXPECT_EQ(0, qivVarRead("G_DawgHasBone")) << "taken";
    EXPECT_NE(0u, prize->special & 4096u);
    missionStepPlaceTeam("JYDTeam", pointAt("GATETeleportOutPoint4"));
    ASSERT_TRUE(tickUntil([] { return missionStepIn("JYDTeam", "HyperspaceDelay"); }, 3));
    ASSERT_TRUE(tickUntil([] { return std::string(missionTeamState("JYDTeam")).rfind("DumpGate", 0) == 0; }, 10));
    const std::string dump = missionTeamState("JYDTeam");
    EXPECT_EQ("DumpGate" + std::to_string(missionStepStored("JYDTeam.WhereDump")), dump);
    tickFor(2);
    EXPECT_EQ(dump, missionTeamState("JYDTeam")) << "not yet near a dump point";
    const std::string point = "DumpPoint" + dump.substr(8) + "c";
    missionStepPlaceTeam("JYDTeam", pointAt(point.c_str()));
    ASSERT_TRUE(tickUntil([] { return missionStepIn("JYDTeam", "Waiting"); }, 3));
    const SelectionBuffer* gone = qivSelectionByName("GoneShips");
    ASSERT_EQ(1, qivSelectionCount(gone));
    EXPECT_EQ(prize, gone->list->ship[0]);
    EXPECT_EQ(0u, prize->seenBits);
    // The first tour's messages bring the gates' and the lost ship's lines.
    const auto told = [](uint32_t line) {
        const std::vector<uint32_t> speech = missionSpeechEvents();
        return std::find(speech.begin(), speech.end(), line) != speech.end();
    };
    EXPECT_TRUE(tickUntil([&] { return told(0x100012A5u) && told(0x100012A4u); }, 60));
}

// A tour whose victim is gone during the seizure is given up.
TEST_F(Mission13Game, ATourIsGivenUpWhenTheVictimIsGone)
{
    Ship* prize = playerShip(Carrier, {20000.0f, 12000.0f, 0.0f});
    ASSERT_TRUE(tickUntil([] { return missionStepIn("JYDTeam", "Wants2Snatch"); }, 2));
    missionStepPlaceTeam("JYDTeam", pointAt("GATETeleportOutPoint1"));
    ASSERT_TRUE(tickUntil([] { return std::string(missionTeamState("JYDTeam")).rfind("UseGate", 0) == 0; }, 16));
    missionStepPlaceTeam(
        "JYDTeam", pointAt(("GATETeleportOutPoint" + std::string(missionTeamState("JYDTeam")).substr(7)).c_str()));
    ASSERT_TRUE(tickUntil([] { return missionStepIn("JYDTeam", "Snatching"); }, 3));
    univDestroyShipNow(prize);
    ASSERT_TRUE(tickUntil([] { return !missionStepIn("JYDTeam", "Snatching"); }, 2));
    EXPECT_TRUE(missionStepIn("JYDTeam", "Waiting"));
}

// The two gun families look for targets on alternate ticks, large guns
// going for capital ships and small guns for strike craft; the first to fire
// raises the guns' alarm; a gun without ships rests.
TEST_F(Mission13Game, TheGunFamiliesTakeTurnsAndPreferTheirClass)
{
    const Ship* lgun = qivTeamShipsByName("LGun1")->list->ship[0];
    const Ship* sgun = qivTeamShipsByName("SGun1")->list->ship[0];
    Ship* capital = playerShip(Carrier, {lgun->position.x + 3000.0f, lgun->position.y, 20000.0f});
    playerShip(LightInterceptor, {lgun->position.x + 3500.0f, lgun->position.y, 20000.0f});
    Ship* nearSmall = playerShip(LightInterceptor, {sgun->position.x + 3000.0f, sgun->position.y, -20000.0f});
    playerShip(Carrier, {sgun->position.x + 3500.0f, sgun->position.y, -20000.0f});
    tickFor(1);
    EXPECT_EQ(1, qivVarRead("G_GunTimer"));
    EXPECT_TRUE(missionStepIn("SGun1", "Attack"));
    EXPECT_TRUE(missionStepIn("LGun1", "Waiting")) << "not its turn";
    tickFor(1);
    EXPECT_TRUE(missionStepIn("LGun1", "Attack"));
    EXPECT_EQ(1, qivVarRead("G_AutoGuns"));
    const struct {
        const char* team;
        const Ship* target;
    } rows[] = {{"LGun1", capital}, {"SGun1", nearSmall}};
    for (const auto& row : rows) {
        const AITeam* gun = qivTeamByName(row.team);
        ASSERT_NE(nullptr, gun->moves.head) << row.team;
        const auto* move = static_cast<const AITeamMove*>(gun->moves.head->object);
        ASSERT_NE(nullptr, move->targets) << row.team;
        EXPECT_EQ(row.target, move->targets->ship[0]) << row.team;
    }
    missionTeamDestroy("LGun2");
    tickFor(2);
    EXPECT_TRUE(missionStepIn("LGun2", "Dead"));
}

TEST(Mission13, ThePlayerDocksWithTheRelayAndReachesHyperspace)
{
    beginGame(true);
    const MissionPlaythrough run = missionPlayThrough(PLAY, PLAY_TICKS);
    ASSERT_GE(run.endTick, 0) << "the mission reaches its hyperspace objective";
    EXPECT_EQ(std::vector<std::string>(), run.unsavable) << "every watch can be saved";
    EXPECT_EQ((std::vector<std::string>{"EstablishCommunicationsLink", "Hyperspace"}), run.objectives);
    EXPECT_FALSE(missionLost());
    missionTestEnd();
}

TEST(Mission13, SavedInsideTheFarewellItPlaysOnAsTheStraightRun)
{
    const std::string name = "SavedGames\\mission13-" + std::to_string(getpid());
    missionPlaySavedAndLoaded(PLAY, name.c_str(), "Farewell", MISSION_TICKS_PER_SECOND, PLAY_TICKS, beginGame,
                              missionTestEnd);
}

} // namespace
