// The sample mission on the sample mission file: a compiled script in
// mission 1's slot whose level init starts two team machines of two states.
// The patrol team flies its route and attacks when the player's ships enter
// the perimeter sphere; the guard team waits for its timer, completes the
// level's objective and marks the mission word; the level's clock runs
// out.  The state changes are printed; the run is the same, tick by tick,
// under another heap layout, and saved midway and loaded it goes on as the
// straight run.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "../support/mission_game.h"
#include "../support/test_universe.h"
#include "../support/universe_digest.h"
#include "ai/aiplayer.h"
#include "ai/aiteam.h"
#include "ai/aiutil.h"
#include "ai/aiutilfleet.h"
#include "core/file.h"
#include "core/maingame.h"
#include "core/mem.h"
#include "missions/missions.h"
#include "orders/sel.h"
#include "script/po.h"
#include "script/qiv.h"
#include "script/qivpresent.h"
#include "script/qivquery.h"
#include "script/qivteam.h"
#include "script/qivvars.h"
#include "script/sp.h"
#include "script/timer.h"
#include "tests/support/fake_gl.h"
#include "ui/fe.h"
#include "ui/gp.h"
#include "universe/levelfile.h"
#include "universe/savegame.h"
#include "universe/staticsload.h"
#include "universe/univ.h"
#include "universe/univnew.h"
#include "universe/univtick.h"

namespace {

std::vector<std::string> changes;

void note(const char* what)
{
    char line[160];
    std::snprintf(line, sizeof line, "tick %u: %s", unsigned(universe.frame), what);
    changes.push_back(line);
}

void scope(int32_t level, const char* name)
{
    qivScope = level;
    std::snprintf(qivScopeName, sizeof qivScopeName, "%s", name);
}

void teamScope(int32_t level)
{
    scope(level, qivCurrentTeam->teamName);
}

// The patrol leg's point of the route.
void patrolGo()
{
    const AIPath* route = qivPathByName("Route");
    const Vector3& at = route->points[qivVarRead("Leg")];
    const float point[3] = {at.x, at.y, at.z};
    qivShipsGoToPoint(qivTeamShipsByName(qivCurrentTeam->teamName), point);
}

void attackingInit()
{
    teamScope(QIV_SCOPE_STATE);
    note("Patrollers enter Attacking");
    qivShipsAttack(qivSelectionByName("Intruders"), &qivCurrentTeam->shipList);
}

void attackingWatch()
{
    teamScope(QIV_SCOPE_STATE);
}

void patrollingInit()
{
    teamScope(QIV_SCOPE_STATE);
    note("Patrollers enter Patrolling");
    patrolGo();
}

void patrollingWatch()
{
    teamScope(QIV_SCOPE_STATE);
    if (qivEnemiesInVolume(qivVolumeByName("Perimeter"), qivSelectionByName("Intruders")) > 0) {
        qivEnterState("Attacking", attackingInit, attackingWatch);
        return;
    }
    const AIPath* route = qivPathByName("Route");
    const Vector3& at = route->points[qivVarRead("Leg")];
    const float point[3] = {at.x, at.y, at.z};
    if (qivTeamNearPoint(point, 600.0f)) {
        qivVarDefineWith("Leg", (qivVarRead("Leg") + 1) % route->count);
        note("Patrollers take the next leg");
        patrolGo();
    }
}

void patrolInit()
{
    teamScope(QIV_SCOPE_MACHINE);
    qivVarDefineWith("Leg", 1);
    qivEnterState("Patrolling", patrollingInit, patrollingWatch);
}

void patrolWatch()
{
    teamScope(QIV_SCOPE_MACHINE);
}

void holdingInit()
{
    teamScope(QIV_SCOPE_STATE);
    note("Guards enter Holding: the objective is complete");
    qivObjectiveSetState("Hold", 1);
    qivMissionWordSet(1);
    qivTeamBeAggressive();
}

void holdingWatch()
{
    teamScope(QIV_SCOPE_STATE);
}

void waitingInit()
{
    teamScope(QIV_SCOPE_STATE);
    note("Guards enter Waiting");
    qivTimerAddAndRun("Wait", 10);
}

void waitingWatch()
{
    teamScope(QIV_SCOPE_STATE);
    if (qivTimerDoneRemove("Wait")) {
        qivEnterState("Holding", holdingInit, holdingWatch);
    }
}

void guardInit()
{
    teamScope(QIV_SCOPE_MACHINE);
    qivEnterState("Waiting", waitingInit, waitingWatch);
}

void guardWatch()
{
    teamScope(QIV_SCOPE_MACHINE);
}

void levelInit()
{
    scope(QIV_SCOPE_LEVEL, qivLevelName);
    note("level init");
    qivObjectiveAddPrimary("Hold", "Hold the yard", nullptr);
    qivTimerAddAndRun("Clock", 20);
    qivStartTeamMachine("Patrol", patrolInit, patrolWatch, qivTeamByName("Patrollers"));
    qivStartTeamMachine("Guard", guardInit, guardWatch, qivTeamByName("Guards"));
}

void levelWatch()
{
    scope(QIV_SCOPE_LEVEL, qivLevelName);
    if (qivVarRead("_VIFONCE2") == 0 && qivObjectivesAllDone()) {
        qivVarDefineWith("_VIFONCE2", 1);
        note("level: every objective is done");
    }
    if (qivVarRead("_VIFONCE1") == 0 && qivTimerDone("Clock")) {
        qivVarDefineWith("_VIFONCE1", 1);
        note("level: the clock ran out");
    }
}

const AitWatchFn sampleWatches[] = {patrolWatch, patrollingWatch, attackingWatch, guardWatch, waitingWatch,
                                    holdingWatch};
const MissionScript sampleMission = {"mission01", levelInit, levelWatch, sampleWatches, 6};

constexpr int TICKS = 800;
constexpr int INTRUSION_TICK = 400;
// The straight run that saves does so after this tick.
constexpr int SAVE_TICK = 240;
const char* const SAMPLE_DIRECTORY = "SinglePlayer\\Mission01\\";
const char* const SAMPLE_FILE = "Mission01.mission";

// The state changes printed up to the save, and the digest saved.
size_t changesAtSave = 0;
std::string digestAtSave;

// A single-player game of mission 1 with the sample script in its slot and
// the level's statics loaded, before its objects are placed or loaded.
void sampleGameBegin()
{
    changes.clear();
    missionScriptSlotSet(0, &sampleMission);
    missionGameBegin(1, SAMPLE_DIRECTORY, SAMPLE_FILE);
}

void sampleGameEnd()
{
    missionScriptSlotSet(0, nullptr);
    missionGameEnd();
}

// Ticks from..to-1, keeping the digest hash after each; with a save name,
// the game is saved after SAVE_TICK.
void sampleTicks(int from, int to, std::vector<uint64_t>* hashes, const char* saveName)
{
    for (int tick = from; tick < to; ++tick) {
        if (tick == INTRUSION_TICK) {
            // The player's interceptors fly into the perimeter.
            SelectionList* interceptors = selListAlloc(8);
            interceptors->numShips = 0;
            for (const ListNode* node = universe.ships.head; node != nullptr; node = node->next) {
                auto* ship = static_cast<Ship*>(node->object);
                if (ship->owner == &universe.players[0] && ship->shipType == LightInterceptor) {
                    interceptors->ship[interceptors->numShips++] = ship;
                }
            }
            const Vector3 perimeter = {5000.0f, 0.0f, 0.0f};
            aiuIssueMove(interceptors, &perimeter);
            memRelease(interceptors);
        }
        univTickUpdate(UNIV_TICK_SECONDS);
        hashes->push_back(universeDigestHash());
        if (saveName != nullptr && tick == SAVE_TICK) {
            EXPECT_EQ(1, sgWriteGameFile(saveName));
            changesAtSave = changes.size();
            digestAtSave = universeDigest();
        }
    }
}

// Plays the sample mission and returns the digest hash after every tick;
// with a save name the game is saved on the way.
std::vector<uint64_t> playSampleMission(const char* saveName = nullptr)
{
    // The mission file's campaign keywords clear the nebulae, which puts the
    // background colour back.
    FakeGL gl;
    sampleGameBegin();
    missionGameComputerPlayer();
    levelReadObjectsPass(SAMPLE_DIRECTORY, SAMPLE_FILE);
    // In a single-player game the mission sphere is player 1's; the campaign
    // brings the player's fleet: two interceptors near home.
    for (float y : {0.0f, 300.0f}) {
        const Vector3 at = {2000.0f, y, 0.0f};
        univNewShipLinked(LightInterceptor, R1, &at, 0, 0);
    }
    qivBeginMission("mission01", levelInit, levelWatch);

    std::vector<uint64_t> hashes;
    sampleTicks(0, TICKS, &hashes, saveName);
    sampleGameEnd();
    return hashes;
}

// Loads the saved sample mission and plays it to the end: the hashes after
// the ticks that follow the save.
std::vector<uint64_t> playSavedSampleMission(const char* saveName)
{
    sampleGameBegin();
    std::vector<uint64_t> hashes;
    if (sgOpenGameFile(saveName) == 1 && sgReadGameBody() == 1) {
        EXPECT_EQ("", universeDigestDifference(digestAtSave, universeDigest()));
        sampleTicks(SAVE_TICK + 1, TICKS, &hashes, nullptr);
    } else {
        ADD_FAILURE() << "the saved mission loads";
    }
    sampleGameEnd();
    return hashes;
}

TEST(SampleMission, TeamsPatrolAttackWaitAndTheClockRunsOut)
{
    const std::vector<uint64_t> hashes = playSampleMission();
    for (const std::string& line : changes) {
        std::printf("%s\n", line.c_str());
    }
    auto happened = [](const char* what) {
        for (const std::string& line : changes) {
            if (line.find(what) != std::string::npos) {
                return true;
            }
        }
        return false;
    };
    EXPECT_EQ("tick 0: level init", changes.front());
    EXPECT_TRUE(happened("Patrollers enter Patrolling"));
    EXPECT_TRUE(happened("Patrollers take the next leg"));
    EXPECT_TRUE(happened("level: every objective is done"));
    EXPECT_TRUE(happened("Patrollers enter Attacking"));
    EXPECT_TRUE(happened("Guards enter Holding"));
    EXPECT_TRUE(happened("level: the clock ran out"));
    ASSERT_EQ(size_t(TICKS), hashes.size());
}

TEST(SampleMission, AnotherHeapLayoutPlaysTheSameTicks)
{
    const std::vector<uint64_t> straight = playSampleMission();
    const std::vector<std::string> straightChanges = changes;
    int pipeEnds[2];
    ASSERT_EQ(0, pipe(pipeEnds));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipeEnds[0]);
        std::vector<void*> held;
        for (size_t size : {96u, 4000u, 33u, 70000u, 600u, 12u, 48u, 260u}) {
            held.push_back(memAlloc(size, size % 3 == 0 ? uint32_t(MEM_POOLED) : 0u));
        }
        const std::vector<uint64_t> hashes = playSampleMission();
        bool ok = changes == straightChanges;
        for (uint64_t hash : hashes) {
            ok = ok && write(pipeEnds[1], &hash, sizeof hash) == ssize_t(sizeof hash);
        }
        _exit(ok ? 0 : 1);
    }
    close(pipeEnds[1]);
    std::vector<uint64_t> hashes;
    uint64_t hash;
    while (read(pipeEnds[0], &hash, sizeof hash) == ssize_t(sizeof hash)) {
        hashes.push_back(hash);
    }
    close(pipeEnds[0]);
    int status = 0;
    ASSERT_EQ(child, waitpid(child, &status, 0));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the same state changes";
    EXPECT_EQ(straight, hashes);
}

TEST(SampleMission, SavedMidMissionItGoesOnAsTheStraightRun)
{
    mkdir(OV_BINARY_DIR "/data/SavedGames", 0755);
    const std::string name = "SavedGames\\sample-mission-" + std::to_string(getpid());
    const char* autosave = "SavedGames\\SinglePlayer\\1 - Sample";
    std::snprintf(gpMissionAutosavePath, sizeof gpMissionAutosavePath, "%s", autosave);
    const std::vector<uint64_t> straight = playSampleMission(name.c_str());
    const std::vector<std::string> straightChanges = changes;
    ASSERT_LT(changesAtSave, straightChanges.size()) << "state changes follow the save";
    gpMissionAutosavePath[0] = '\0';
    const std::vector<uint64_t> loaded = playSavedSampleMission(name.c_str());
    fileRemove(name.c_str());
    EXPECT_STREQ(autosave, gpMissionAutosavePath) << "the restart's autosave comes back with the game";
    gpMissionAutosavePath[0] = '\0';
    const std::vector<std::string> after(straightChanges.begin() + std::ptrdiff_t(changesAtSave),
                                         straightChanges.end());
    EXPECT_EQ(after, changes);
    EXPECT_EQ(std::vector<uint64_t>(straight.begin() + SAVE_TICK + 1, straight.end()), loaded);
}

} // namespace
