// A mission played tick by tick for script tests.
#include "tests/support/mission_run.h"

#include <gtest/gtest.h>

#include "ai/aiplayer.h"
#include "audio/speech.h"
#include "script/po.h"
#include "script/qiv.h"
#include "tests/support/universe_digest.h"
#include "universe/savegame.h"
#include "universe/univtick.h"

bool missionRunWatchSavable(const AitWatchFn* (*watchTable)(int32_t* count), AitWatchFn watch)
{
    int32_t count = 0;
    const AitWatchFn* table = watchTable(&count);
    for (int32_t i = 0; i < count; ++i) {
        if (table[i] == watch) {
            return true;
        }
    }
    // A null watch counts as savable even when the table has no null entry, since there is nothing
    // to name.
    return watch == nullptr;
}

// aiCurrentPlayer must be set, by missionGameComputerPlayer or by a load, before the first call.
// Call it once per tick: states are stored on change and objectives once, while an unsavable team
// is added again on every call.
void missionRunObserve(MissionRunRecord* run, const MissionRunRules& rules)
{
    for (int32_t i = 0; i < aiCurrentPlayer->numTeams; ++i) {
        const AITeam* team = aiCurrentPlayer->teams[i];
        if (!missionRunWatchSavable(rules.watchTable, team->fsmWatch) ||
            !missionRunWatchSavable(rules.watchTable, team->stateWatch)) {
            run->unsavable.push_back(std::string(team->teamName) + " " + team->stateName);
        }
    }
    const std::string state = missionTeamState("FleetIntel");
    if (run->intelStates.empty() || run->intelStates.back() != state) {
        run->intelStates.push_back(state);
    }
    for (size_t i = 0; i < rules.objectiveCount; ++i) {
        const char* name = rules.objectives[i];
        bool seen = false;
        for (const std::string& known : run->objectives) {
            seen = seen || known == name;
        }
        if (!seen && poObjectiveLookup(name) != nullptr) {
            run->objectives.push_back(name);
        }
    }
}

void missionRun(MissionRunRecord* run, const MissionRunRules& rules, int from, int to, const char* saveName,
                const char* saveState)
{
    int saveTick = -1;
    for (int tick = from; tick < to && run->endTick < 0; ++tick) {
        rules.playerStep();
        univTickUpdate(UNIV_TICK_SECONDS);
        run->hashes.push_back(universeDigestHash());
        missionRunObserve(run, rules);
        // Asked after the observation, so the last tick's state and objectives are on record when
        // the loop stops.
        if (rules.ended()) {
            run->endTick = tick;
        }
        if (saveName != nullptr && saveTick < 0 && run->intelStates.back() == saveState) {
            // Two seconds are 32 ticks: a state entered in tick 100 is saved after tick 132. If
            // the run ends before that, run->saveTick stays -1.
            saveTick = tick + 2 * MISSION_TICKS_PER_SECOND;
        }
        if (tick == saveTick) {
            ASSERT_EQ(1, sgWriteGameFile(saveName));
            run->saveTick = tick;
            run->digestAtSave = universeDigest();
            run->statesAtSave = run->intelStates.size();
        }
    }
}

// The save must already be loaded, and the straight run must have started at tick 0 and really
// saved: saveTick indexes its hashes, and statesAtSave has to be at least 1 for the subtraction
// below.
void missionRunOnAndCompare(const MissionRunRecord& straight, const MissionRunRules& rules, int to)
{
    MissionRunRecord loaded;
    // Observed before any tick, so the list opens with the state the load restored.
    missionRunObserve(&loaded, rules);
    missionRun(&loaded, rules, straight.saveTick + 1, to);
    // The state held at the save is included, matching that first observation: of states A, B, C
    // with statesAtSave 2, B and C are expected.
    EXPECT_EQ(std::vector<std::string>(straight.intelStates.begin() + std::ptrdiff_t(straight.statesAtSave) - 1,
                                       straight.intelStates.end()),
              loaded.intelStates);
    EXPECT_EQ(straight.endTick, loaded.endTick);
    EXPECT_EQ(std::vector<uint64_t>(straight.hashes.begin() + straight.saveTick + 1, straight.hashes.end()),
              loaded.hashes);
}
