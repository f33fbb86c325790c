// The renderer libraries on Mesa under a private X server: the cost of the
// emptiest frame (clear and present at 640 x 480), the baseline of every
// later frame, and of immediate-mode vertex calls, through the system
// library and through the in-house one (whose GL names forward to it).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "render/gldll.h"
#include "tests/support/gl_screen.h"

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

} // namespace

BENCHMARK_CAPTURE(clearAndPresent, System, "opengl32.dll")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(clearAndPresent, InHouse, "mrx.dll")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(immediateVertices, System, "opengl32.dll")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(immediateVertices, InHouse, "mrx.dll")->Unit(benchmark::kMillisecond);
