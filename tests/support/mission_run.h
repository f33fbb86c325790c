// A mission run tick by tick for script tests (the first and fifth
// missions): a scripted player acts before each universe tick; after it the
// run notes the state of the team "FleetIntel" whenever it changed, the
// objectives in the order they came, the teams whose watches the mission's
// table lacks (they could not be saved) and the universe digest's hash.  A
// run may save the game once, two seconds after "FleetIntel" entered a given
// state.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "ai/aiteam.h"
#include "tests/support/mission_game.h"

struct MissionRunRules {
    const AitWatchFn* (*watchTable)(int32_t* count);
    const char* const* objectives; // the names to note, in any order
    size_t objectiveCount;
    void (*playerStep)();
    bool (*ended)(); // asked after each tick: the run stops at the first true
};

struct MissionRunRecord {
    std::vector<std::string> intelStates;
    std::vector<std::string> objectives;
    std::vector<std::string> unsavable; // "team state"
    std::vector<uint64_t> hashes;       // one per tick played
    int endTick = -1;
    int saveTick = -1;
    std::string digestAtSave;
    size_t statesAtSave = 0;
};

// Plays a game loaded from the straight run's save on to the end and
// compares: the same "FleetIntel" states from the save on, the same end and
// the same digest after every tick.
void missionRunOnAndCompare(const MissionRunRecord& straight, const MissionRunRules& rules, int to);
// Whether a saved game can name the watch: it is none or in the table.
bool missionRunWatchSavable(const AitWatchFn* (*watchTable)(int32_t* count), AitWatchFn watch);
void missionRunObserve(MissionRunRecord* run, const MissionRunRules& rules);
// Ticks from..to-1, until the rules' end; with a save name the game is saved
// once, two seconds after "FleetIntel" entered the save state.
void missionRun(MissionRunRecord* run, const MissionRunRules& rules, int from, int to, const char* saveName = nullptr,
                const char* saveState = nullptr);
