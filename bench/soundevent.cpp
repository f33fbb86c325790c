// Cost of the per-frame world update of the sounds with 1,000 ships of the
// sample statics on the draw list, on the sample sound data: every engine
// running, the ships spread over the hearing range and beyond, so that the
// hearing limits silence all but the nearest.  The goal is under 0.2 ms a frame.
#include <benchmark/benchmark.h>

#include "audio/sound.h"
#include "audio/soundevent.h"
#include "bench/support/bench_universe.h"
#include "render/camera.h"
#include "universe/univ.h"
#include "universe/univdraw.h"
#include "universe/univnew.h"
#include "universe/univtick.h"

static void BM_soundEventWorldTick(benchmark::State& state)
{
    benchUniverseBegin();
    const int64_t count = state.range(0);
    const int32_t types[4] = {LightInterceptor, LightInterceptor, StandardFrigate, ResourceCollector};
    uint32_t seed = 12345;
    for (int64_t index = 0; index < count; ++index) {
        seed = seed * 1664525u + 1013904223u;
        const float x = float(int32_t(seed >> 8) % 16000 - 8000);
        seed = seed * 1664525u + 1013904223u;
        const float y = float(int32_t(seed >> 8) % 16000);
        const Vector3 position = {x, y, float(index % 7) * 100.0f};
        Ship* ship = univNewShipLinked(types[index % 4], R1, &position, 0, 2);
        ship->velocity = {0.0f, 0.0f, 150.0f};
        ship->soundRecord.engineState = 2;
    }
    Camera camera{};
    camera.eyeposition = {0.0f, -500.0f, 0.0f};
    camera.lookatpoint = {0.0f, 8000.0f, 0.0f};
    camera.upvector = {0.0f, 0.0f, 1.0f};
    camCurrent = &camera;
    univCamera = camera;
    univDrawListRebuild();
    for (int32_t i = 0; i < SOUND_CHANNELS; ++i) {
        soundchannelclear(i);
    }
    soundActiveChannels.store(0);
    soundStarted.store(1);
    soundEffectsOn = 1;
    soundSpeechOn = 0;
    soundEventTablesLoad();
    soundEventLutReload();
    soundEventAngleTableBuild();
    soundEventHitSlotsReset();
    soundEventStarted = 1;
    for (auto _ : state) {
        soundEventWorldTick();
    }
    state.counters["listed"] = double(universe.drawList.count);
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(universe.drawList.count));
    soundEventStarted = 0;
    soundEventTablesRelease();
    soundEventCurvesRelease(&soundCurves);
    for (int32_t i = 0; i < SOUND_CHANNELS; ++i) {
        soundchannelclear(i);
    }
    soundActiveChannels.store(0);
    soundStarted.store(0);
    camCurrent = nullptr;
    univTearDownGame();
}
BENCHMARK(BM_soundEventWorldTick)->Arg(1000)->Unit(benchmark::kMicrosecond);
