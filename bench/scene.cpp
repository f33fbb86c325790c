// One frame of the scene with 1,000 sample ships in view at 640 x 480 on
// Mesa's software rasteriser under a private X server, through the system
// library: the draw lists from the camera, the clear, the scene and the
// present.  The counter "ratio" gives the frame as a multiple of the
// emptiest frame (clear and present) timed on the same window just before
// (goal: at most 20).
#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <chrono>
#include <string>

#include "bench/support/bench_universe.h"
#include "core/main.h"
#include "core/mainoptions.h"
#include "render/camera.h"
#include "render/gldll.h"
#include "render/rnd.h"
#include "render/rndscene.h"
#include "render/rndstate.h"
#include "tests/support/gl_screen.h"
#include "universe/univ.h"
#include "universe/univdraw.h"
#include "universe/univnew.h"

namespace {

constexpr int32_t SHIPS = 1000;
constexpr int32_t TYPES[] = {LightInterceptor, HeavyInterceptor, AttackBomber, LightCorvette,
                             HeavyCorvette,    ResourceCollector, StandardFrigate};

// Seconds per frame of the emptiest frame, over enough frames to settle.
double clearAndPresentSeconds(GLTestScreen* screen)
{
    using Clock = std::chrono::steady_clock;
    constexpr int FRAMES = 200;
    for (int i = 0; i < 20; ++i) {
        glDll.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        screen->present();
    }
    const auto start = Clock::now();
    for (int i = 0; i < FRAMES; ++i) {
        glDll.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        screen->present();
    }
    return std::chrono::duration<double>(Clock::now() - start).count() / FRAMES;
}

void BM_sceneFrameThousandShips(benchmark::State& state)
{
    GLTestScreen screen;
    std::string why;
    if (!screen.open("opengl32.dll", 640, 480, &why)) {
        state.SkipWithError(("no screen: " + why).c_str());
        return;
    }
    if (!benchUniverseBegin(state)) {
        return;
    }
    mainScreenWidth = 640;
    mainScreenHeight = 480;
    rndAspectRatio = 640.0f / 480.0f;
    glDll.glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    const double empty = clearAndPresentSeconds(&screen);
    // A block of 10 x 10 x 10 ships of the loaded small and middle types, 500
    // apart, seen whole from 16,000 away.
    for (int32_t i = 0; i < SHIPS; i++) {
        const Vector3 position = {float(i % 10 - 5) * 500.0f, float(i / 10 % 10 - 5) * 500.0f,
                                  float(i / 100 - 5) * 500.0f};
        univNewShipLinked(TYPES[i % 7], R1, &position, 0, 0);
    }
    Camera camera{};
    camSetup(&camera, 16000.0f);
    camera.lookatpoint = {0.0f, 0.0f, 0.0f};
    camera.angle = 0.6f;
    camera.declination = 0.35f;
    camEyeUpdate(&camera);
    camCurrent = &camera;
    int64_t drawn = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        univDrawListRebuild();
        univNearMinorListRebuild();
        glDll.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        rndSceneRender(&camera);
        screen.present();
        drawn = universe.drawList.count;
    }
    const double frame = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                         double(state.iterations());
    state.counters["drawn"] = double(drawn);
    state.counters["empty_us"] = empty * 1e6;
    state.counters["ratio"] = frame / empty;
    camCurrent = nullptr;
    rndStateReset();
}
BENCHMARK(BM_sceneFrameThousandShips)->Unit(benchmark::kMillisecond);

} // namespace
