// The computer players' cost per universe tick over the skirmish of the
// tests: two advanced computer players and no human on the sample skirmish
// level with the sample's start-up scripts, twenty minutes of game time
// (19,200 ticks) on the real universe tick.  The program is linked with the
// computer players' step wrapped (see CMakeLists.txt), so that each tick's
// share of it is timed on its own.  The time reported is the computer
// players' whole time over the game; counters: the mean and the worst tick
// in microseconds, and the mean as a percentage of the 62.5 ms tick.  Goals:
// the mean under 2 %, the worst tick under 8 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "ai/aiplayer.h"
#include "bench/support/bench_universe.h"
#include "core/bigfile.h"
#include "core/file.h"
#include "core/lang.h"
#include "core/maingame.h"
#include "core/mainoptions.h"
#include "core/tweakfiles.h"
#include "net/net.h"
#include "net/netglue.h"
#include "tests/support/fake_gl.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_folder.h"
#include "universe/univ.h"
#include "universe/univtick.h"

// The computer players' step as the library has it, and the wrapper every
// call from the universe tick reaches instead.
extern "C" void __real__Z15aiplayerStepAllv();

namespace {

constexpr int TICKS = 16 * 60 * 20;
constexpr double TICK_SECONDS = 1.0 / 16.0;

// Seconds of the last computer players' step.
double stepSeconds = 0.0;

bool skirmishDataLoad()
{
    if (!fileBasePathSet(benchDataFolder().c_str()) || bigFileArchivesOpen("Ostravine.big", nullptr) != 1 ||
        langStringsLoad(0) != 1) {
        return false;
    }
    tweakAllFilesLoad();
    univModuleInit();
    return true;
}

// The skirmish of the tests: player 1 is the game's computer player, player
// 0 is handed to another that faces it.
bool skirmishBegin()
{
    TutorialNeeded = 0;
    netMultiplayerGame = 0;
    gameDescription.numComputers = 1;
    gameDescription.flag = GAME_HARVESTING_ENABLED;
    gameDescription.startingResources = 1;
    gameDescription.aiplayerDifficultyLevel = 100;
    aiplayerFixedSeedUse = 1;
    StartNewGame(nullptr, nullptr);
    if (mainGameRunning != 1 || universe.players[1].aiPlayer == nullptr) {
        return false;
    }
    aiTargets[0] = 1;
    aiTargets[1] = 0;
    universe.players[0].aiPlayer = aiplayerNew(&universe.players[0], AI_ADV);
    aiplayerLevelStart(universe.players[0].aiPlayer);
    return true;
}

void BM_skirmishComputerPlayersPerTick(benchmark::State& state)
{
    static const bool loaded = skirmishDataLoad();
    if (!loaded) {
        state.SkipWithError("the sample data folder is missing");
        return;
    }
    FakeGL renderer;
    TempFolder folder;
    ScopedEnv stateHome{"XDG_STATE_HOME", folder.path()};
    std::vector<double> ticks;
    ticks.reserve(TICKS);
    for (auto _ : state) {
        if (!skirmishBegin()) {
            state.SkipWithError("the skirmish did not start");
            return;
        }
        double total = 0.0;
        for (int tick = 0; tick < TICKS && mainGameRunning; ++tick) {
            stepSeconds = 0.0;
            univTickUpdate(universe.step);
            ticks.push_back(stepSeconds);
            total += stepSeconds;
        }
        mainGameEnd();
        state.SetIterationTime(total);
    }
    if (ticks.empty()) {
        return;
    }
    double sum = 0.0;
    for (double t : ticks) {
        sum += t;
    }
    const double mean = sum / double(ticks.size());
    state.counters["mean_us"] = mean * 1e6;
    state.counters["worst_us"] = *std::max_element(ticks.begin(), ticks.end()) * 1e6;
    state.counters["mean_pct_of_tick"] = 100.0 * mean / TICK_SECONDS;
}

} // namespace

extern "C" void __wrap__Z15aiplayerStepAllv()
{
    const auto start = std::chrono::steady_clock::now();
    __real__Z15aiplayerStepAllv();
    stepSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

BENCHMARK(BM_skirmishComputerPlayersPerTick)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
