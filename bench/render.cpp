// The renderer libraries on Mesa under a private X server: the cost of the
// emptiest frame (clear and present at 640 x 480), the baseline of every
// later frame, and of immediate-mode vertex calls, through the system
// library and through the in-house one (whose GL names forward to it); the
// texture registry's name lookup, and a pending load of team-coloured
// textures.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/file.h"
#include "lifwrite/lifwrite.h"
#include "render/gldll.h"
#include "render/tr.h"
#include "render/trload.h"
#include "tests/support/gl_screen.h"
#include "tests/support/temp_folder.h"

namespace {

// One window at a time, kept for the benchmarks of the same library.
GLTestScreen* screenFor(const char* library, benchmark::State& state)
{
    static std::unique_ptr<GLTestScreen> screen;
    static std::string open;
    if (!screen || open != library) {
        screen.reset();
        screen = std::make_unique<GLTestScreen>();
        std::string why;
        if (!screen->open(library, 640, 480, &why)) {
            state.SkipWithError(("no screen: " + why).c_str());
            screen.reset();
            open.clear();
            return nullptr;
        }
        open = library;
    }
    return screen.get();
}

void clearAndPresent(benchmark::State& state, const char* library)
{
    GLTestScreen* screen = screenFor(library, state);
    if (!screen) {
        return;
    }
    glDll.glClearColor(0.1f, 0.2f, 0.3f, 1.0f);
    for (auto _ : state) {
        glDll.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        screen->present();
    }
    state.counters["frames/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

// 100,000 vertices of points outside the view: the call path and the
// library's vertex buffering, not the rasteriser.
void immediateVertices(benchmark::State& state, const char* library)
{
    if (!screenFor(library, state)) {
        return;
    }
    constexpr int vertices = 100000;
    for (auto _ : state) {
        glDll.glBegin(GL_POINTS);
        for (int i = 0; i < vertices; ++i) {
            glDll.glVertex3f(2.0f + float(i & 7), 0.5f, 0.0f);
        }
        glDll.glEnd();
    }
    state.counters["ns/vertex"] = benchmark::Counter(double(state.iterations()) * vertices,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Registering a known name among 3,000 (the one found last, as the search
// runs from the top) and releasing it again.
void textureLookup(benchmark::State& state)
{
    char name[16];
    for (int i = 0; i < 3000; ++i) {
        std::snprintf(name, sizeof name, "tex%d", i);
        trRegisterName(name, nullptr, nullptr);
    }
    for (auto _ : state) {
        const TextureHandle handle = trRegisterName("TEX0", nullptr, nullptr);
        benchmark::DoNotOptimize(handle);
        trTextureRelease(handle);
    }
    trReset();
}

// A pending load of 100 RGB textures of 64 x 64 with base and stripe masks,
// each for two players (200 GL textures), after freeing them all.
void pendingLoad(benchmark::State& state, const char* library)
{
    if (!screenFor(library, state)) {
        return;
    }
    TempFolder data;
    lifwrite::Image picture = lifwrite::solid(64, 64, lifwrite::rgba(120, 120, 130));
    picture.baseMask.assign(64 * 64, 200);
    picture.stripeMask.assign(64 * 64, 0);
    std::fill(picture.stripeMask.begin(), picture.stripeMask.begin() + 64 * 16, uint8_t(255));
    const std::vector<uint8_t> bytes = lifwrite::write(picture);
    std::vector<lifwrite::ListEntry> entries;
    char name[16];
    for (int i = 0; i < 100; ++i) {
        std::snprintf(name, sizeof name, "hull%d", i);
        data.write(std::string(name) + ".LiF", std::string(bytes.begin(), bytes.end()));
        entries.push_back({name, 64, 64, 0x30});
    }
    lifwrite::listSort(&entries);
    const std::vector<uint8_t> list = lifwrite::writeList(entries);
    data.write("textures.ll", std::string(list.begin(), list.end()));
    fileBasePathSet((data.path() + "/").c_str());
    trInit();
    const TextureColorInfo players[2] = {{0xFF2020C0, 0xFFE0E0E0}, {0xFF20C020, 0xFF2020E0}};
    for (const lifwrite::ListEntry& entry : entries) {
        trRegisterName(entry.name.c_str(), &players[0], nullptr);
        trRegisterName(entry.name.c_str(), &players[1], nullptr);
    }
    for (auto _ : state) {
        trAllGLFree(false);
        trPendingLoad();
    }
    state.counters["textures/s"] = benchmark::Counter(double(state.iterations()) * 200, benchmark::Counter::kIsRate);
    trClose();
    fileBasePathSet("");
}

} // namespace

BENCHMARK(textureLookup);
BENCHMARK_CAPTURE(pendingLoad, System, "opengl32.dll")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(pendingLoad, InHouse, "mrx.dll")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(clearAndPresent, System, "opengl32.dll")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(clearAndPresent, InHouse, "mrx.dll")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(immediateVertices, System, "opengl32.dll")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(immediateVertices, InHouse, "mrx.dll")->Unit(benchmark::kMillisecond);
