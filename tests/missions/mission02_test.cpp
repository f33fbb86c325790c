// Mission 2 on its level: the mission init starts the seven machines and
// saves the game, the script tick runs the mission watch and the machines,
// and a scripted player plays the three acts: the probe that sets the
// cinematic off, the attack after it, the salvage of the derelict's data
// against the enemy's fighters, the third act and the enemy mothership's
// flight.  The fleet-intelligence states, objectives and lines come in the
// mission's order; a game saved inside a briefing and loaded again plays on
// as the straight run.  The cases after it set the level's state and test
// the rules where a mistake would show.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "../support/mission_game.h"
#include "../support/mission_play.h"
#include "../support/universe_digest.h"
#include "ai/aiplayer.h"
#include "ai/aiteam.h"
#include "ai/aivar.h"
#include "audio/speech.h"
#include "audio/subtitle.h"
#include "core/calllog.h"
#include "core/file.h"
#include "missions/missions.h"
#include "orders/cmd.h"
#include "orders/dock.h"
#include "script/po.h"
#include "script/qiv.h"
#include "script/qivgame.h"
#include "script/qivpresent.h"
#include "script/qivquery.h"
#include "script/qivvars.h"
#include "script/sp.h"
#include "script/tut.h"
#include "universe/levelfile.h"
#include "universe/savegame.h"
#include "universe/shipstatics.h"
#include "universe/staticsload.h"
#include "universe/univ.h"
#include "universe/univdeath.h"
#include "universe/univnew.h"
#include "universe/univtick.h"

namespace {

const char* const DIRECTORY = "SinglePlayer\\Mission02\\";
const char* const FILE_NAME = "Mission02.mission";
constexpr int TICKS_PER_SECOND = 16;
const Vector3 START_POINT = {-3000.0f, 1000.0f, 0.0f};

std::vector<std::string> autosaves;
int32_t autosaveWrite(const char* fileName)
{
    autosaves.emplace_back(fileName);
    return 1;
}

// A single-player game of mission 2 with the level's statics loaded, and the
// player's mothership's, which arrives from hyperspace in the campaign.
void gameBegin()
{
    missionGameBegin(2, DIRECTORY, FILE_NAME);
    levelMarkShipTypeNeeded(Mothership, R1, true);
    univStaticsLoadMarked(false);
    // The game view is not shown here: with the game's input locked the
    // sensors manager that the briefings ask for stays closed.
    spGameInputLocked = 1;
    speechRequestsClear();
    autosaves.clear();
    qivAutosaveWriterSet(autosaveWrite);
}

void gameEnd()
{
    univPausedByScript = 0;
    subtitleRegion1Idle = 0;
    spGameInputLocked = 0;
    qivAutosaveWriterSet(nullptr);
    missionGameEnd();
}

// One universe tick.  A cinematic's end unlocks the game's input; the test
// keeps it locked, as the game view is not shown.
void tickOnce()
{
    spGameInputLocked = 1;
    univTickUpdate(UNIV_TICK_SECONDS);
}

Ship* playerShip(int32_t type, const Vector3& at)
{
    return univNewShipLinked(type, R1, &at, 0, 0);
}

// The level's objects placed, the player's fleet arrived at the start point
// and the mission begun, as the campaign does.
void missionBegin()
{
    missionGameComputerPlayer();
    levelReadObjectsPass(DIRECTORY, FILE_NAME);
    universe.players[0].mothership = playerShip(Mothership, START_POINT);
    qivMissionStart(2);
}

// The enemy's fighter and corvette teams docked in their mothership once it
// has arrived: the mission starts them docked in it while it is hidden,
// which the sample game cannot do yet (a hidden ship takes no one in).
void enemyTeamsDock()
{
    Ship* host = qivTeamShipsByName("P1Mothership")->list->ship[0];
    for (const char* team : {"DoggedFighter", "SCFighters", "ACT3Fighters", "ACT3Corvettes1", "ACT3Corvettes2"}) {
        SelectionBuffer* ships = qivTeamShipsByName(team);
        if (ships->list != nullptr && ships->list->numShips > 0) {
            dockShips(&universe.orders, ships->list, DOCK_WITH_GIVEN_HOST | DOCK_STAY_DOCKED | DOCK_INSTANTLY, host);
        }
    }
}

void teamHealthPercent(const char* teamName, float percent)
{
    SelectionBuffer* ships = qivTeamShipsByName(teamName);
    for (int32_t i = 0; ships != nullptr && ships->list != nullptr && i < ships->list->numShips; ++i) {
        Ship* ship = ships->list->ship[i];
        ship->health = univShipStaticsOf(ship)->maxhealth * percent / 100.0f;
    }
}

constexpr uint32_t SALVAGE_HOLDING = 0x1000000u;

// The player as the test plays it: sends a probe into the cinematic's volume
// once asked to, destroys the attackers after the cinematic, sends a salvage
// corvette to the derelict, takes the data once the enemy mothership has
// been there a while and brings it home; in the third act the enemy
// mothership is damaged until it flees.
struct Player {
    int arrivedTick = -1;
    int tookDataTick = -1;
    bool probeSent = false;
    bool salvageSent = false;
    bool dataHome = false;
    bool mothershipHit = false;

    void step(int tick)
    {
        // The probe goes once the briefing has ended: it sets the cinematic off.
        if (missionObjectiveExists("SendProbe") && !probeSent && missionTeamIn("FleetIntel", "FIIdle")) {
            probeSent = true;
            playerShip(Probe, {16000.0f, 0.0f, 0.0f});
        }
        if (missionObjectiveExists("ProtectMothership")) {
            missionTeamDestroy("NISTeamFighter");
            missionTeamDestroy("NISTeamCorvette");
        }
        if (missionObjectiveExists("SalvageVessel") && !salvageSent) {
            salvageSent = true;
            playerShip(SalCapCorvette, {19000.0f, 0.0f, 0.0f})->flags2 |= SALVAGE_HOLDING;
        }
        if (arrivedTick < 0 && missionTeamIn("P1Mothership", "InPosition")) {
            arrivedTick = tick;
        }
        if (arrivedTick >= 0 && tookDataTick < 0 && tick > arrivedTick + 30 * TICKS_PER_SECOND) {
            tookDataTick = tick;
            qivVarDefineWith("G_TechRemoved", 100);
        }
        if (tookDataTick >= 0 && tick > tookDataTick + 10 * TICKS_PER_SECOND && !dataHome &&
            missionTeamIn("FleetIntel", "FIIdle")) {
            dataHome = true;
            tutGameMessage("Game_TechnologyReturned");
        }
        if (missionObjectiveExists("DefendMothership") && !mothershipHit &&
            missionTeamIn("P1Mothership", "PatrolPlayerFleet")) {
            mothershipHit = true;
            teamHealthPercent("P1Mothership", 25.0f);
        }
    }
};

struct Playthrough {
    Player player;
    std::vector<std::string> intelStates; // "FleetIntel" after each tick, when it changed
    std::vector<std::string> objectives;  // in the order created
    int endTick = -1;                     // the "Hyperspace" objective came
    std::vector<uint64_t> hashes;
    std::vector<std::string> unsavable; // teams whose watches the table lacks
    int saveTick = -1;
    Player playerAtSave;
    std::string digestAtSave;
    size_t statesAtSave = 0;
};

const char* const OBJECTIVES[] = {"SendProbe",        "ProtectMothership",       "SalvageVessel", "DefendSalvageTeam",
                                  "DefendMothership", "InvestigateP1Mothership", "DestroyAllP1",  "Hyperspace"};

bool watchSavable(AitWatchFn watch)
{
    int32_t count = 0;
    const AitWatchFn* table = mission02WatchTable(&count);
    for (int32_t i = 0; i < count; ++i) {
        if (table[i] == watch) {
            return true;
        }
    }
    return watch == nullptr;
}

void observe(Playthrough* run)
{
    for (int32_t i = 0; i < aiCurrentPlayer->numTeams; ++i) {
        const AITeam* team = aiCurrentPlayer->teams[i];
        if (!watchSavable(team->fsmWatch) || !watchSavable(team->stateWatch)) {
            run->unsavable.push_back(std::string(team->teamName) + " " + team->stateName);
        }
    }
    const std::string state = missionTeamState("FleetIntel");
    if (run->intelStates.empty() || run->intelStates.back() != state) {
        run->intelStates.push_back(state);
    }
    for (const char* name : OBJECTIVES) {
        bool seen = false;
        for (const std::string& known : run->objectives) {
            seen = seen || known == name;
        }
        if (!seen && missionObjectiveExists(name)) {
            run->objectives.push_back(name);
        }
    }
}

constexpr int PLAY_TICKS = 900 * TICKS_PER_SECOND;

// Ticks from..to-1 as the player plays, until the mission's end; with a save
// name the game is saved once, the second step after "FleetIntel" entered
// the save state.
void play(Playthrough* run, int from, int to, const char* saveName = nullptr, const char* saveState = nullptr)
{
    int saveTick = -1;
    for (int tick = from; tick < to && run->endTick < 0; ++tick) {
        run->player.step(tick);
        tickOnce();
        run->hashes.push_back(universeDigestHash());
        observe(run);
        if (missionObjectiveExists("Hyperspace")) {
            run->endTick = tick;
        }
        if (saveName != nullptr && saveTick < 0 && run->intelStates.back() == saveState) {
            saveTick = tick + 2 * TICKS_PER_SECOND;
        }
        if (tick == saveTick) {
            ASSERT_EQ(1, sgWriteGameFile(saveName));
            run->saveTick = tick;
            run->playerAtSave = run->player;
            run->digestAtSave = universeDigest();
            run->statesAtSave = run->intelStates.size();
        }
    }
}

TEST(Mission02, TheInitStartsTheMachinesCountsTheEnemyAndSavesTheGame)
{
    gameBegin();
    missionBegin();
    const struct {
        const char* team;
        const char* state;
    } rows[] = {
        {"FleetIntel", "FIIdle"},          {"P1Mothership", "Hide"},        {"DoggedFighter", "WatchingForSC"},
        {"SCFighters", "DockInstant"},     {"ACT3Fighters", "DockInstant"}, {"ACT3Corvettes1", "DockInstant"},
        {"ACT3Corvettes2", "DockInstant"},
    };
    for (const auto& row : rows) {
        const AITeam* team = qivTeamByName(row.team);
        ASSERT_NE(nullptr, team) << row.team;
        EXPECT_EQ(SCRIPT_TEAM, team->teamType) << row.team;
        EXPECT_STREQ(row.team, team->fsmName);
        EXPECT_STREQ(row.state, team->stateName) << row.team;
    }
    // The cinematic's teams start only after it.
    for (const char* team : {"NISTeamFighter", "NISTeamCorvette"}) {
        EXPECT_STREQ("", qivTeamByName(team)->fsmName) << team;
    }
    const struct {
        const char* counter;
        int32_t value;
    } counters[] = {
        {"G_TOTALOriginalDoggedFighters", 5}, {"G_TOTALOriginalSCFighters", 5},     {"G_TOTALOriginalACT3Fighters", 6},
        {"G_TOTALOriginalACT3Corvettes1", 3}, {"G_TOTALOriginalACT3Corvettes2", 3}, {"G_TOTALDoggedFightersKilled", 0},
        {"G_TOTALACT3Corvettes2Killed", 0},
    };
    for (const auto& row : counters) {
        EXPECT_EQ(row.value, qivVarRead(row.counter)) << row.counter;
        EXPECT_NE(nullptr, aivarLookup(row.counter + 2)) << "created: " << row.counter;
    }
    EXPECT_EQ(std::vector<std::string>{"SavedGames\\SinglePlayer\\2 - Outer Reach"}, autosaves);
    EXPECT_STREQ("mission02", qivLevelName);
    gameEnd();
}

TEST(Mission02, ThePlayerPlaysTheThreeActsAndTheHyperspaceObjectiveEndsTheMission)
{
    gameBegin();
    missionBegin();
    Playthrough run;
    observe(&run);
    play(&run, 0, PLAY_TICKS);
    ASSERT_GE(run.endTick, 0) << "the mission reaches its hyperspace objective";
    const std::vector<std::string> expectedStates = {
        "FIIdle", "FCIntro", "FIIntro", "FCSignalling", "FIIdle", "FISendProbeOpenSensors", "FISendProbe",
        "FISendProbe2", "FISendProbePING", "FISendProbeWAITEND", "FIIdle",
        // The cinematic has played: fleet command reports the attack.
        "FCUnderAttack", "FISalvageVessel", "FIIdle", "FIKilledNISTeam", "FCMothershipIsOK", "FIIdle",
        "FISalvageWreckOpenSensors", "FISalvageWreck", "FISalvageWreck2", "FISalvageWreckWAITEND", "FIIdle",
        "FISCDockedSafely", "FocusOnWreck", "WaitOnWreck", "AllShipsRecording", "FIAllShipsRecordingLBXOut", "FIIdle",
        "FIDefendMothershipOpenSensors", "FIDefendMothership", "FIDefendMothershipPING", "FIDefendMothershipWAITEND",
        "FIIdle",
        // The enemy mothership fled: the other final line.
        "FIObjectivesComplete2", "FIDone"};
    EXPECT_EQ(expectedStates, run.intelStates);
    const std::vector<std::string> expectedObjectives = {"SendProbe", "ProtectMothership", "SalvageVessel",
                                                         "DefendMothership", "Hyperspace"};
    EXPECT_EQ(expectedObjectives, run.objectives);
    for (const char* done : {"SendProbe", "ProtectMothership", "SalvageVessel"}) {
        EXPECT_EQ(1, qivObjectiveState(done)) << done;
    }
    EXPECT_EQ(1, spHyperspaceObjective) << "the hyperspace jump is enabled";
    const std::vector<uint32_t> expectedSpeech = {0x10000991u, 0x10001192u, 0x10000993u, 0x10001194u, 0x10001195u,
                                                  0x10000997u, 0x10001198u, 0x10001199u, 0x1000099Au, 0x10001196u,
                                                  0x1000119Eu, 0x1020019Fu, 0x100011A0u, 0x100012EFu};
    EXPECT_EQ(expectedSpeech, missionSpeechEvents());
    EXPECT_EQ(std::vector<std::string>(), run.unsavable) << "every watch can be saved";
    EXPECT_EQ(1, qivVarRead("G_P1MothershipHasRetreated"));
    EXPECT_EQ(0, univPausedByScript) << "every briefing resumed the universe";
    EXPECT_EQ(nullptr, qivFocusTeam);
    gameEnd();
}

TEST(Mission02, SavedInsideABriefingItPlaysOnAsTheStraightRun)
{
    mkdir(OV_BINARY_DIR "/data/SavedGames", 0755);
    const std::string name = "SavedGames\\mission02-" + std::to_string(getpid());
    Playthrough straight;
    gameBegin();
    missionBegin();
    observe(&straight);
    play(&straight, 0, PLAY_TICKS, name.c_str(), "FISalvageWreck2");
    gameEnd();
    ASSERT_GE(straight.saveTick, 0) << "the briefing was reached";
    ASSERT_GE(straight.endTick, 0);

    Playthrough loaded;
    loaded.player = straight.playerAtSave;
    gameBegin();
    const bool opened = sgOpenGameFile(name.c_str()) == 1 && sgReadGameBody() == 1;
    fileRemove(name.c_str());
    ASSERT_TRUE(opened) << "the saved mission loads";
    EXPECT_EQ("", universeDigestDifference(straight.digestAtSave, universeDigest()));
    // The briefing holds as it did: the universe is still, and no entry
    // function ran again.
    EXPECT_STREQ("FISalvageWreck2", missionTeamState("FleetIntel"));
    EXPECT_EQ(1, univPausedByScript);
    EXPECT_EQ(size_t(0), missionSpeechEvents().size()) << "no line was asked for again";
    EXPECT_EQ(size_t(0), autosaves.size()) << "the mission init did not run again";
    observe(&loaded);
    play(&loaded, straight.saveTick + 1, PLAY_TICKS);
    EXPECT_EQ(std::vector<std::string>(straight.intelStates.begin() + std::ptrdiff_t(straight.statesAtSave) - 1,
                                       straight.intelStates.end()),
              loaded.intelStates);
    EXPECT_EQ(straight.endTick, loaded.endTick);
    EXPECT_EQ(std::vector<uint64_t>(straight.hashes.begin() + straight.saveTick + 1, straight.hashes.end()),
              loaded.hashes);
    gameEnd();
}

// Mission 2 begun, the player's mothership at the start point, for the cases
// below.
class Mission02Game : public ::testing::Test {
protected:
    void SetUp() override
    {
        gameBegin();
        missionBegin();
    }
    void TearDown() override { gameEnd(); }
    void Restart()
    {
        TearDown();
        SetUp();
    }
    // Ticks until the condition holds; false when it did not within the time.
    template <typename Condition>
    static bool tickUntil(Condition condition, int seconds)
    {
        for (int tick = 0; tick < seconds * TICKS_PER_SECOND; ++tick) {
            if (condition()) {
                return true;
            }
            tickOnce();
        }
        return condition();
    }
    static void tickSeconds(int seconds)
    {
        tickUntil([] { return false; }, seconds);
    }
    static bool intelIn(const char* state) { return missionTeamIn("FleetIntel", state); }
    static bool teamIn(const char* team, const char* state) { return missionTeamIn(team, state); }
    static size_t speechCount(uint32_t event)
    {
        size_t count = 0;
        for (const uint32_t said : missionSpeechEvents()) {
            count += said == event ? 1 : 0;
        }
        return count;
    }
    // Ships that the computer player's production delivers to a team.
    static void deliver(const char* team, int32_t type, int32_t count)
    {
        for (int32_t i = 0; i < count; ++i) {
            const Vector3 at = {30000.0f, 600.0f * float(i), 2000.0f};
            aitInsertShip(qivTeamByName(team), univNewShipLinked(type, P1, &at, 1, 0));
        }
    }
    // Fleet command's report after the jump played out, intelligence's
    // introduction given up: the dispatcher is free.
    static void introOver()
    {
        qivVarDefineWith("G_NISISPlaying", 1);
        ASSERT_TRUE(tickUntil([] { return intelIn("FCIntro"); }, 8));
        ASSERT_TRUE(tickUntil([] { return intelIn("FIIdle"); }, 20));
    }
    // The enemy mothership brought in by a salvage corvette at the derelict.
    static void mothershipBroughtIn()
    {
        qivVarDefineWith("G_Nis2Complete", 1);
        playerShip(SalCapCorvette, {19000.0f, 0.0f, 0.0f});
        ASSERT_TRUE(tickUntil([] { return teamIn("P1Mothership", "InPosition"); }, 2));
        enemyTeamsDock();
    }
};

// Losses of the third-act teams, corvettes counting three: above 10 the
// attacking force is to be destroyed, above 40 that is done.
TEST_F(Mission02Game, TheThirdActsLossesCreateAndMeetTheLastObjective)
{
    // Losses grow as the player fights: each row is the next count.
    const struct {
        int32_t fighters, corvettes1, corvettes2;
        bool created;
        int32_t met;
    } rows[] = {
        {10, 0, 0, false, 0},
        {2, 3, 0, true, 0},
        {40, 0, 0, true, 0},
        {38, 0, 1, true, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.fighters + 3 * (row.corvettes1 + row.corvettes2));
        qivVarDefineWith("G_TOTALACT3FightersKilled", row.fighters);
        qivVarDefineWith("G_TOTALACT3Corvettes1Killed", row.corvettes1);
        qivVarDefineWith("G_TOTALACT3Corvettes2Killed", row.corvettes2);
        tickSeconds(3);
        EXPECT_EQ(row.created, missionObjectiveExists("DestroyAllP1"));
        EXPECT_EQ(row.met, qivObjectiveState("DestroyAllP1"));
    }
}

// With every objective met the normal final line plays; once the enemy
// mothership has fled, the first two acts' objectives are enough and the
// other final line plays.
TEST_F(Mission02Game, TheFinalLineDependsOnTheEnemyMothershipsFlight)
{
    const struct {
        int32_t retreated;
        int32_t ready;
        const char* finalState;
        uint32_t speech;
    } rows[] = {
        {0, 1, "FIObjectivesComplete", 0x100011A5u},
        {1, 0, "FIObjectivesComplete2", 0x100012EFu},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.finalState);
        Restart();
        tickSeconds(1);
        for (const char* name :
             {"SendProbe", "ProtectMothership", "SalvageVessel", "DefendSalvageTeam", "DestroyAllP1"}) {
            qivObjectiveAddPrimary(name, name, name);
            qivObjectiveSetState(name, 1);
        }
        qivVarDefineWith("G_SendProbeObjectiveCreated", 1);
        qivVarDefineWith("G_P1MothershipHasRetreated", row.retreated);
        ASSERT_TRUE(tickUntil([&] { return intelIn(row.finalState); }, 150));
        EXPECT_EQ(row.ready, qivVarRead("G_ReadyToHYPERSPACE"));
        EXPECT_FALSE(missionObjectiveExists("Hyperspace"));
        ASSERT_TRUE(tickUntil([] { return intelIn("FIDone"); }, 30));
        EXPECT_TRUE(missionObjectiveExists("Hyperspace"));
        EXPECT_EQ(size_t(1), speechCount(row.speech));
        // Nothing is dispatched after the last line, clicks included.
        poClickMessage("SendProbe");
        tickSeconds(2);
        EXPECT_TRUE(intelIn("FIDone"));
    }
}

// Near the derelict a probe is slowed, and only a probe, and only until the
// cinematic has been set off.
TEST_F(Mission02Game, ProbesAreSlowedNearTheDerelictUntilTheCinematicIsSetOff)
{
    Ship* probe = playerShip(Probe, {11000.0f, 0.0f, 0.0f});
    Ship* fighter = playerShip(LightInterceptor, {11000.0f, 800.0f, 0.0f});
    tickSeconds(2);
    EXPECT_NE(0u, probe->flags2 & SHIP2_ForcedSpeed);
    EXPECT_FLOAT_EQ(1000.0f, probe->forcedSpeed);
    EXPECT_EQ(0u, fighter->flags2 & SHIP2_ForcedSpeed);
    qivVarDefineWith("G_PlayedNis", 1);
    Ship* later = playerShip(Probe, {11000.0f, -800.0f, 0.0f});
    tickSeconds(2);
    EXPECT_EQ(0u, later->flags2 & SHIP2_ForcedSpeed);
}

// A probe that sets the cinematic off while the probe briefing runs ends the
// briefing at its next step, with the derelict pinged and everything closed.
TEST_F(Mission02Game, TheProbeBriefingGivesUpWhenTheCinematicIsSetOff)
{
    for (const char* state : {"FISendProbe2", "FISendProbePING"}) {
        SCOPED_TRACE(state);
        Restart();
        ASSERT_TRUE(tickUntil([&] { return intelIn(state); }, 90));
        EXPECT_EQ(1, univPausedByScript);
        // The mission watch waits while the briefing holds the focus: the
        // trigger is set as it sets it.
        qivVarDefineWith("G_NISISPlaying", 1);
        ASSERT_TRUE(tickUntil([] { return intelIn("FIIdle"); }, 2));
        EXPECT_EQ(1, qivVarRead("G_NISISPlaying"));
        EXPECT_EQ(0, univPausedByScript);
        EXPECT_EQ(nullptr, qivFocusTeam);
        EXPECT_EQ(1, missionStored("FleetIntel.NeverCreateSendProbePingAgain"));
        EXPECT_EQ(1, qivPingRemove("ServiceVesselPING"));
    }
}

// With the cinematic already set off, intelligence's introduction says
// nothing and the probe briefing is never started.
TEST_F(Mission02Game, TheIntroductionIsSilentWhileTheCinematicIsSetOff)
{
    qivVarDefineWith("G_NISISPlaying", 1);
    std::vector<std::string> states;
    for (int tick = 0; tick < 60 * TICKS_PER_SECOND; ++tick) {
        tickOnce();
        if (states.empty() || states.back() != missionTeamState("FleetIntel")) {
            states.emplace_back(missionTeamState("FleetIntel"));
        }
    }
    EXPECT_EQ((std::vector<std::string>{"FIIdle", "FCIntro", "FIIdle"}), states);
    EXPECT_EQ(std::vector<uint32_t>{0x10000991u}, missionSpeechEvents());
    EXPECT_EQ(1, missionStored("FleetIntel.NeverCreateSendProbePingAgain"));
}

// The lost-data line plays for each loss of the data, once no salvage
// corvette carries it, and disarms itself so the next loss arms it again.
TEST_F(Mission02Game, TheLostDataLinePlaysForEachLoss)
{
    introOver();
    Ship* holder = playerShip(SalCapCorvette, {-2000.0f, 3000.0f, 0.0f});
    holder->flags2 |= SALVAGE_HOLDING;
    qivVarDefineWith("G_TechRemoved", 100);
    tickSeconds(8);
    EXPECT_TRUE(intelIn("FIIdle")) << "a corvette still carries the data";
    EXPECT_EQ(100, qivVarRead("G_TechRemoved"));
    univDestroyShipNow(holder);
    ASSERT_TRUE(tickUntil([] { return intelIn("FISCDiedStillNeedData"); }, 6));
    EXPECT_EQ(0, qivVarRead("G_TechRemoved"));
    EXPECT_EQ(nullptr, aivarLookup("PlaySCDeadEventOnce"));
    ASSERT_TRUE(tickUntil([] { return intelIn("FIIdle"); }, 20));
    qivVarDefineWith("G_TechRemoved", 100);
    ASSERT_TRUE(tickUntil([] { return intelIn("FISCDiedStillNeedData"); }, 6));
    EXPECT_EQ(size_t(2), speechCount(0x1000119Du));
}

// The enemy mothership flees once its mean health is below 45 per cent, and
// jumps out at once at 29 or below.
TEST_F(Mission02Game, TheEnemyMothershipFleesBelowFortyFivePerCent)
{
    const struct {
        float health;
        const char* state;
        int32_t gettinOut, retreated;
    } rows[] = {{45.0f, "Hide", 0, 0}, {44.0f, "OuttaHereQuickly", 1, 0}, {29.0f, "NullState", 1, 1}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.health);
        Restart();
        teamHealthPercent("P1Mothership", row.health);
        tickSeconds(1);
        EXPECT_TRUE(teamIn("P1Mothership", row.state)) << missionTeamState("P1Mothership");
        EXPECT_EQ(row.gettinOut, qivVarRead("G_P1MothershipGettinOut"));
        EXPECT_EQ(row.retreated, qivVarRead("G_P1MothershipHasRetreated"));
    }
}

// The second act's fighters are called off once the two teams have lost 21
// ships together.
TEST_F(Mission02Game, TheSecondActsFightersAreCalledOffAfterTwentyOneLosses)
{
    for (const int32_t losses : {20, 21}) {
        SCOPED_TRACE(losses);
        Restart();
        qivVarDefineWith("G_TOTALDoggedFightersKilled", 10);
        qivVarDefineWith("G_TOTALSCFightersKilled", losses - 10);
        tickSeconds(1);
        EXPECT_EQ(losses == 21, teamIn("DoggedFighter", "BugginOut")) << missionTeamState("DoggedFighter");
        EXPECT_EQ(losses == 21, teamIn("SCFighters", "BugginOut")) << missionTeamState("SCFighters");
    }
}

// The first fighters launch only when the data is taken after the enemy
// mothership has been in place 24 s; taken earlier, they wait in "Launch".
TEST_F(Mission02Game, TheFirstFightersLaunchOnlyOnceTheMothershipHasBeenThereTwentyFourSeconds)
{
    const struct {
        int seconds;
        const char* state;
    } rows[] = {{10, "Launch"}, {25, "AttackSC"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.seconds);
        Restart();
        mothershipBroughtIn();
        tickSeconds(row.seconds);
        qivVarDefineWith("G_TechRemoved", 100);
        tickSeconds(20);
        EXPECT_TRUE(teamIn("DoggedFighter", row.state)) << missionTeamState("DoggedFighter");
        // The second team sets off 12 s after the first has launched.
        EXPECT_EQ(row.seconds == 10, teamIn("SCFighters", "DockInstant")) << missionTeamState("SCFighters");
    }
}

// Losses are asked for while ships and outstanding requests fall short of
// the starting strength; arrivals lower what is outstanding; a team that
// lost every ship waits for replacements and then attacks the salvage
// corvettes.
TEST_F(Mission02Game, AFighterTeamReplacesWhatItLost)
{
    SelectionBuffer* own = qivTeamShipsByName("DoggedFighter");
    univDestroyShipNow(own->list->ship[0]);
    univDestroyShipNow(own->list->ship[0]);
    tickSeconds(2);
    EXPECT_EQ(2, missionStored("DoggedFighter.SHIPSRequested"));
    EXPECT_EQ(2, qivVarRead("G_TOTALDoggedFightersKilled"));
    EXPECT_NE(nullptr, qivTeamByName("RDoggedFighter")) << "the production was asked";
    deliver("DoggedFighter", P1Fighter, 1);
    tickSeconds(2);
    EXPECT_EQ(1, missionStored("DoggedFighter.SHIPSRequested"));
    EXPECT_EQ(2, qivVarRead("G_TOTALDoggedFightersKilled")) << "nothing more is asked for";
    missionTeamDestroy("DoggedFighter");
    ASSERT_TRUE(tickUntil([] { return teamIn("DoggedFighter", "AllDeadWaitForShips"); }, 2));
    tickSeconds(2);
    EXPECT_EQ(6, qivVarRead("G_TOTALDoggedFightersKilled"));
    EXPECT_EQ(5, missionStored("DoggedFighter.SHIPSRequested"));
    deliver("DoggedFighter", P1Fighter, 1);
    ASSERT_TRUE(tickUntil([] { return teamIn("DoggedFighter", "AttackSC"); }, 2));
    EXPECT_EQ(nullptr, aivarLookup("DoggedFighter.WaitingForShips"));
}

// The derelict scene returns the camera to its previous focus, unless the
// player took the camera during the recording.
TEST_F(Mission02Game, TakingTheCameraDuringTheDerelictSceneEndsItThere)
{
    for (const bool takesCamera : {false, true}) {
        SCOPED_TRACE(takesCamera);
        Restart();
        introOver();
        // The data is home; the mission watch's test of that message spends
        // itself, so that later messages reach the scene.
        tutGameMessage("Game_TechnologyReturned");
        // The call log keeps the calls of a few seconds of ticks.
        ASSERT_TRUE(tickUntil([] { return intelIn("FocusOnWreck"); }, 20));
        callLogClear();
        ASSERT_TRUE(tickUntil([] { return intelIn("AllShipsRecording"); }, 6));
        EXPECT_EQ(2u, callLogCountOf("qivCameraFocusDerelict"));
        if (takesCamera) {
            tutGameMessage("KB_Focus");
        }
        ASSERT_TRUE(tickUntil([] { return !intelIn("AllShipsRecording"); }, 20));
        callLogClear();
        EXPECT_TRUE(intelIn(takesCamera ? "FIIdle" : "FIAllShipsRecordingLBXOut"));
        ASSERT_TRUE(tickUntil([] { return intelIn("FIIdle"); }, 5));
        EXPECT_EQ(takesCamera ? 0u : 1u, callLogCountOf("qivCameraFocusCancel"));
        EXPECT_EQ(1, missionStored("FleetIntel.PlayerChangedFocus"));
    }
}

// Once the enemy mothership starts to flee the third act's teams ask for no
// more replacements; the second act's fighters still do.
TEST_F(Mission02Game, TheThirdActsTeamsStopReplacingLossesWhenTheMothershipFlees)
{
    const struct {
        const char* team;
        const char* killed;
        int32_t asked;
    } rows[] = {{"ACT3Fighters", "G_TOTALACT3FightersKilled", 0}, {"DoggedFighter", "G_TOTALDoggedFightersKilled", 2}};
    qivVarDefineWith("G_P1MothershipGettinOut", 1);
    for (const auto& row : rows) {
        SelectionBuffer* own = qivTeamShipsByName(row.team);
        univDestroyShipNow(own->list->ship[0]);
        univDestroyShipNow(own->list->ship[0]);
    }
    tickSeconds(2);
    for (const auto& row : rows) {
        EXPECT_EQ(row.asked, qivVarRead(row.killed)) << row.team;
        EXPECT_EQ(row.asked != 0, qivTeamByName((std::string("R") + row.team).c_str()) != nullptr) << row.team;
    }
}

// The third act's teams launch and survey the player's ships near the
// player's mothership: with only a resource collector there, the fighters
// and missile corvettes go for it; the standard corvettes, having no
// resource group, attack the mothership.
TEST_F(Mission02Game, WithOnlyAResourceCollectorNearTheStandardCorvettesAttackTheMothership)
{
    mothershipBroughtIn();
    playerShip(ResourceCollector, {-2000.0f, 2500.0f, 0.0f});
    qivVarDefineWith("G_BeginACT3Now", 1);
    const struct {
        const char* team;
        const char* target;
    } rows[] = {{"ACT3Fighters", "ACT3Fighters.AttackingResource"},
                {"ACT3Corvettes1", "ACT3Corvettes1.AttackingResource"},
                {"ACT3Corvettes2", "ACT3Corvettes2.AttackingMothership"}};
    for (const auto& row : rows) {
        ASSERT_TRUE(tickUntil([&] { return teamIn(row.team, "AttackMothershipSphere"); }, 30))
            << missionTeamState(row.team);
        EXPECT_EQ(1, missionStored(row.target)) << row.team;
    }
    EXPECT_EQ(nullptr, aivarLookup("ACT3Corvettes2.AttackingResource"));
}

// A team attacking research ships gives them up for good once one of them is
// at or below half health, and turns to the next group it finds.
TEST_F(Mission02Game, ResearchShipsAreGivenUpOnceOneIsAtHalfHealth)
{
    mothershipBroughtIn();
    Ship* research = playerShip(ResearchShip, {-2000.0f, 2500.0f, 0.0f});
    qivVarDefineWith("G_BeginACT3Now", 1);
    ASSERT_TRUE(tickUntil([] { return missionStored("ACT3Fighters.AttackingResearch") == 1; }, 30));
    research->health = univShipStaticsOf(research)->maxhealth * 0.5f;
    // A research ship is a non-combat ship too: that group comes next.
    ASSERT_TRUE(tickUntil([] { return missionStored("ACT3Fighters.AttackingNonCombat") == 1; }, 10));
    EXPECT_EQ(1, missionStored("ACT3Fighters.NeverAttackResearchAgain"));
    EXPECT_EQ(nullptr, aivarLookup("ACT3Fighters.AttackingResearch"));
}

// With neither fighters nor corvettes of the player's near the mothership,
// the cinematic's fighters attack the resource collectors until one is at or
// below 70 per cent, then research ships likewise, then the mothership; a
// group given up is never chosen again.
TEST_F(Mission02Game, TheCinematicsFightersGoFromCollectorsToResearchShipsToTheMothership)
{
    Ship* collector = playerShip(ResourceCollector, {-2000.0f, 2500.0f, 0.0f});
    Ship* research = playerShip(ResearchShip, {-2000.0f, -500.0f, 0.0f});
    qivVarDefineWith("G_Nis2Complete", 1);
    tickSeconds(2);
    missionTeamDestroy("NISTeamCorvette"); // the fighters alone choose here
    ASSERT_TRUE(teamIn("NISTeamFighter", "AttackMothership"));
    ASSERT_TRUE(tickUntil([] { return missionStored("NISTeamFighter.AttackingResource") == 1; }, 30));
    collector->health = univShipStaticsOf(collector)->maxhealth * 0.7f;
    ASSERT_TRUE(tickUntil([] { return missionStored("NISTeamFighter.AttackingResearch") == 1; }, 5));
    EXPECT_EQ(1, missionStored("NISTeamFighter.NeverAttackResourceAgain"));
    research->health = univShipStaticsOf(research)->maxhealth * 0.7f;
    ASSERT_TRUE(tickUntil([] { return missionStored("NISTeamFighter.AttackingMothership") == 1; }, 5));
    EXPECT_EQ(1, missionStored("NISTeamFighter.NeverAttackResearchAgain"));
    EXPECT_EQ(nullptr, aivarLookup("NISTeamFighter.AttackingResource"));
    EXPECT_EQ(nullptr, aivarLookup("NISTeamFighter.AttackingResearch"));
}

// The first fighters hunt the salvage corvettes near the derelict; with none
// left they dock again, and launch again when another comes.
TEST_F(Mission02Game, TheFirstFightersDockWhenTheSalvageCorvettesAreGoneAndComeOutForTheNext)
{
    mothershipBroughtIn();
    tickSeconds(25);
    qivVarDefineWith("G_TechRemoved", 100);
    ASSERT_TRUE(tickUntil([] { return teamIn("DoggedFighter", "AttackSC"); }, 20));
    SelectionBuffer* corvettes = qivSelectionByName("SalvageCorvettes");
    while (corvettes->list != nullptr && corvettes->list->numShips > 0) {
        univDestroyShipNow(corvettes->list->ship[0]);
    }
    ASSERT_TRUE(tickUntil([] { return teamIn("DoggedFighter", "Docked"); }, 120)) << missionTeamState("DoggedFighter");
    playerShip(SalCapCorvette, {19500.0f, 500.0f, 0.0f});
    ASSERT_TRUE(tickUntil([] { return teamIn("DoggedFighter", "Launch2"); }, 3));
    EXPECT_TRUE(tickUntil([] { return teamIn("DoggedFighter", "AttackSC"); }, 10)) << missionTeamState("DoggedFighter");
}

} // namespace
