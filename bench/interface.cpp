// The interface's main road: one region pass over the game region with the
// game view's 90 key catchers and a 100-atom screen (goal: under 0.1 ms), and
// loading the start-up screen files and opening the main menu (goal: under
// 10 ms of the half second from start to menu).  Both queue the draw
// functions as a frame would; nothing is drawn (no renderer is loaded).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

#include "bench/support/bench_universe.h"
#include "core/file.h"
#include "core/mainmenu.h"
#include "core/task.h"
#include "fibwrite/fibwrite.h"
#include "ingame/mr.h"
#include "ui/fe.h"
#include "ui/fefib.h"
#include "ui/region.h"

static uint32_t benchCatcher(Region*, uintptr_t, uint32_t, uint32_t)
{
    return 0;
}

// A screen of 100 atoms: a frame, then rows of buttons with their labels.
static std::vector<uint8_t> benchScreen()
{
    fibwrite::Screen screen{"Bench"};
    fibwrite::Atom frame;
    frame.type = FA_FRAME_7;
    frame.flags = FAF_FILL;
    frame.right = 640;
    frame.bottom = 480;
    screen.atoms.push_back(frame);
    for (int i = 0; screen.atoms.size() < 100; ++i) {
        fibwrite::Atom button;
        button.type = FA_BUTTON;
        button.name = "BenchButton";
        button.flags = FAF_CALLBACK;
        button.focusOrder = uint16_t(i + 1);
        button.x = int16_t(10 + (i % 6) * 100);
        button.y = int16_t(10 + (i / 6) * 28);
        button.right = int16_t(button.x + 90);
        button.bottom = int16_t(button.y + 24);
        screen.atoms.push_back(button);
        fibwrite::Atom label = button;
        label.type = FA_STATIC_TEXT;
        label.name.clear();
        label.flags = FAF_ALIGN_CENTRE;
        label.focusOrder = 0;
        label.texts = {"Button"};
        label.font = "default.kff";
        screen.atoms.push_back(label);
    }
    return fibwrite::write({screen});
}

static void BM_regionPass(benchmark::State& state)
{
    taskSystemOpen(240.0f);
    regionInit();
    mrInit();
    feInit();
    for (int i = 0; i < 90; ++i) {
        const uint8_t key = uint8_t(32 + i);
        regionKeyCatcherCreate(mrGameRegion, key, RPE_KEY_DOWN, benchCatcher, 1, &key);
    }
    const std::vector<uint8_t> bytes = benchScreen();
    FibFile* file = feFibFromBytes(bytes.data(), bytes.size(), "bench.fib");
    feScreenOpen(mrGameRegion, "Bench");
    // Each pass queues the screen's draw functions as a new frame would.
    for (auto _ : state) {
        regionProcessPass();
        ++regionFrameCounter;
    }
    std::printf("render list high-water mark: %d of %d\n", regionRenderHighWater, REGION_RENDER_LIST_SIZE);
    feScreensDeleteAll();
    feFibUnload(file);
    feExit();
    mrExit();
    regionExit();
    taskSystemClose();
}
BENCHMARK(BM_regionPass);

static void BM_mainScreensLoadAndOpen(benchmark::State& state)
{
    if (!fileBasePathSet(benchDataFolder().c_str())) {
        state.SkipWithError("the sample data folder is missing");
        return;
    }
    taskSystemOpen(240.0f);
    regionInit();
    mrInit();
    for (auto _ : state) {
        feInit();
        mainScreensLoad();
        feScreenOpen(mrGameRegion, "Main_game_screen");
        regionProcessPass();
        ++regionFrameCounter;
        feScreensDeleteAll();
        mainScreensUnload();
        feExit();
    }
    mrExit();
    regionExit();
    taskSystemClose();
}
BENCHMARK(BM_mainScreensLoadAndOpen)->Unit(benchmark::kMillisecond);
