// A mission played through by a scripted player, for the mission tests.
#include "tests/support/mission_play.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <utility>

#include "audio/speech.h"
#include "audio/subtitle.h"
#include "core/calllog.h"
#include "core/file.h"
#include "script/po.h"
#include "script/qiv.h"
#include "script/qivquery.h"
#include "script/sp.h"
#include "tests/support/mission_game.h"
#include "tests/support/universe_digest.h"
#include "universe/levelfile.h"
#include "universe/savegame.h"
#include "universe/univ.h"
#include "universe/univtick.h"

// Without startMission only the statics are loaded: no computer player, objects or script, which
// leaves room for a saved game to bring its own.
void missionTestBegin(int32_t mission, const char* directory, const char* file, bool startMission,
                      void (*playerFleet)())
{
    missionGameBegin(mission, directory, file);
    spCollectedResources = 0;
    spGameInputLocked = 1;
    speechRequestsClear();
    subtitleQueueClear();
    callLogClear();
    if (startMission) {
        missionGameComputerPlayer();
        levelReadObjectsPass(directory, file);
        if (playerFleet != nullptr) {
            playerFleet();
        }
        qivMissionStart(mission);
    }
}

void missionTestEnd()
{
    // These globals outlive a game, so a pause or input lock left by one mission would carry into
    // the next test.
    univPausedByScript = 0;
    subtitleRegion1Idle = 0;
    spGameInputLocked = 0;
    missionGameEnd();
}

bool missionLost()
{
    return universe.players[0].state == 1;
}

bool missionObjectiveExists(const char* name)
{
    return poObjectiveLookup(name) != nullptr;
}

// Adds what changed since the last call, so it must run after every tick, or a state held between
// two calls goes unnoticed.
void missionPlayObserve(const MissionPlay& play, MissionPlaythrough* run)
{
    // Not filtered for repeats: a team that keeps such a watch for ten ticks is listed ten times.
    for (std::string& team : missionUnsavableTeams(play.watchTable)) {
        run->unsavable.push_back(std::move(team));
    }
    const std::string state = missionTeamState(play.followedTeam);
    // Only a change is stored, so A, A, B, A becomes A, B, A. After the first call the list is
    // never empty, which lets missionPlayRun read its back().
    if (run->states.empty() || run->states.back() != state) {
        run->states.push_back(state);
    }
    for (const char* name : play.objectives) {
        // An objective is noted once, when first seen, and stays noted if it goes away later. Two
        // that appear in the same tick are stored in the order of play.objectives.
        bool seen = false;
        for (const std::string& known : run->objectives) {
            seen = seen || known == name;
        }
        if (!seen && missionObjectiveExists(name)) {
            run->objectives.push_back(name);
        }
    }
}

void missionPlayRun(const MissionPlay& play, MissionPlaythrough* run, int from, int to, const char* saveName,
                    const char* saveState, int saveDelay)
{
    int saveTick = -1;
    // The end is tested between ticks, so the tick that ends the mission is still hashed, observed
    // and, if due, saved.
    for (int tick = from; tick < to && run->endTick < 0; ++tick) {
        // The game view is not shown: the input stays locked even after a
        // cinematic gives it back.
        spGameInputLocked = 1;
        play.playerStep();
        univTickUpdate(UNIV_TICK_SECONDS);
        // One hash per tick: in a run begun at tick 0, hashes[t] belongs to tick t, and the
        // comparison after a load relies on that.
        run->hashes.push_back(universeDigestHash());
        missionPlayObserve(play, run);
        if (play.ended != nullptr ? play.ended() : missionObjectiveExists("Hyperspace")) {
            run->endTick = tick;
        }
        // The first match fixes the save tick, so entering the state again does not move it.
        // Entered in tick 100 with a delay of 32, the save falls after tick 132; with a delay of 0
        // it falls in this same tick, as the test below comes after.
        if (saveName != nullptr && saveTick < 0 && run->states.back() == saveState) {
            saveTick = tick + saveDelay;
        }
        if (tick == saveTick) {
            // A failed assertion leaves only this function; run->saveTick then stays -1, which the
            // caller can test.
            ASSERT_EQ(1, sgWriteGameFile(saveName));
            run->saveTick = tick;
            run->digestAtSave = universeDigest();
            // Counts the states up to and including the one held at the save, so that one sits at
            // index statesAtSave - 1.
            run->statesAtSave = run->states.size();
        }
    }
}

MissionPlaythrough missionPlayThrough(const MissionPlay& play, int ticks)
{
    MissionPlaythrough run;
    // Notes the starting state and objectives, which the first tick could already change.
    missionPlayObserve(play, &run);
    missionPlayRun(play, &run, 0, ticks);
    return run;
}

void missionPlaySavedAndLoaded(const MissionPlay& play, const char* saveName, const char* saveState, int saveDelay,
                               int ticks, void (*begin)(bool startMission), void (*end)(), void (*atLoad)())
{
    // The result is ignored, since the directory may already exist.
    mkdir(OV_BINARY_DIR "/data/SavedGames", 0755);
    MissionPlaythrough straight;
    begin(true);
    missionPlayObserve(play, &straight);
    missionPlayRun(play, &straight, 0, ticks, saveName, saveState, saveDelay);
    end();
    // Checked after end(), so that a run which never saved or never ended still has its game
    // closed.
    ASSERT_GE(straight.saveTick, 0) << "the state was reached";
    ASSERT_GE(straight.endTick, 0);

    MissionPlaythrough loaded;
    begin(false);
    const bool opened = sgOpenGameFile(saveName) == 1 && sgReadGameBody() == 1;
    // Removed before the assertion, so a failed load leaves no file behind for a later test.
    fileRemove(saveName);
    ASSERT_TRUE(opened) << "the saved mission loads";
    EXPECT_EQ("", universeDigestDifference(straight.digestAtSave, universeDigest()));
    EXPECT_STREQ(saveState, missionTeamState(play.followedTeam));
    EXPECT_EQ(size_t(0), missionSpeechEvents().size()) << "no line was asked for again";
    if (atLoad != nullptr) {
        atLoad();
    }
    missionPlayObserve(play, &loaded);
    // The saved tick was already played, so play resumes on the next one, with the same tick
    // numbers as the straight run; endTick can then be compared directly.
    missionPlayRun(play, &loaded, straight.saveTick + 1, ticks);
    // Starts one state early because the loaded run's first observation notes the state held at
    // the save. With states A, B, C and statesAtSave 2, the loaded run must give B, C.
    EXPECT_EQ(std::vector<std::string>(straight.states.begin() + std::ptrdiff_t(straight.statesAtSave) - 1,
                                       straight.states.end()),
              loaded.states);
    EXPECT_EQ(straight.endTick, loaded.endTick);
    EXPECT_EQ(std::vector<uint64_t>(straight.hashes.begin() + straight.saveTick + 1, straight.hashes.end()),
              loaded.hashes);
    end();
}

namespace {

// Copies the names, so the snapshot keeps its values while the teams move on; a team that does not
// exist gives "(no team)".
std::vector<std::string> missionStatesOf(const std::vector<const char*>& teams)
{
    std::vector<std::string> states;
    for (const char* team : teams) {
        states.push_back(missionTeamState(team));
    }
    return states;
}

} // namespace

// The caller has already begun the first game. The loaded game is left open on return, for the
// caller to examine and end.
void missionSecondsSavedAndLoaded(const char* saveName, const std::vector<const char*>& watched, int saveSecond,
                                  int endSecond, void (*end)(), void (*begin)(), std::vector<std::string>* statesAtSave,
                                  void (*eachSecond)())
{
    mkdir(OV_BINARY_DIR "/data/SavedGames", 0755);
    std::vector<uint64_t> straight;
    std::string digestAtSave;
    for (int second = 0; second < endSecond; ++second) {
        missionTickSeconds(1);
        straight.push_back(universeDigestHash());
        if (eachSecond != nullptr) {
            eachSecond();
        }
        // Seconds count from 0, so saveSecond 5 saves after the sixth second. The save follows
        // eachSecond and includes whatever that changed, hence a digest taken anew here.
        if (second == saveSecond) {
            ASSERT_EQ(1, sgWriteGameFile(saveName));
            digestAtSave = universeDigest();
            *statesAtSave = missionStatesOf(watched);
        }
    }
    end();

    begin();
    const bool opened = sgOpenGameFile(saveName) == 1 && sgReadGameBody() == 1;
    fileRemove(saveName);
    ASSERT_TRUE(opened) << "the saved mission loads";
    EXPECT_EQ("", universeDigestDifference(digestAtSave, universeDigest()));
    EXPECT_EQ(*statesAtSave, missionStatesOf(watched));
    EXPECT_EQ(size_t(0), missionSpeechEvents().size()) << "no line was asked for again";
    std::vector<uint64_t> loaded;
    // eachSecond is not called here, so a change it makes to the digested universe after the save
    // would show up as a difference in the hashes.
    for (int second = saveSecond + 1; second < endSecond; ++second) {
        missionTickSeconds(1);
        loaded.push_back(universeDigestHash());
    }
    // Drops the hashes up to the save: with saveSecond 5 the comparison starts at straight[6], the
    // first second the loaded game plays.
    EXPECT_EQ(std::vector<uint64_t>(straight.begin() + saveSecond + 1, straight.end()), loaded);
}
