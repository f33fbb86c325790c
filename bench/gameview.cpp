// The game view with 1,000 selected ships in move mode: one region pass of
// the game view (a band box held, its preview over every drawn ship) plus
// the move interface's frame, the update with its pie, height line, ship
// lines and readout (goal: under 0.5 ms).  Twice: with every GL call going
// to a counting stand-in, so that the interface's own computing is measured,
// and drawn on Mesa under a private X server, where the library's software
// rasteriser takes most of the time.
#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <cstring>
#include <string>

#include "bench/support/bench_universe.h"
#include "core/kbd.h"
#include "core/main.h"
#include "core/task.h"
#include "ingame/mr.h"
#include "ingame/mv.h"
#include "orders/sel.h"
#include "orders/sellist.h"
#include "render/camera.h"
#include "render/gldll.h"
#include "tests/support/gl_screen.h"
#include "ui/mouse.h"
#include "ui/region.h"
#include "universe/univ.h"
#include "universe/univnew.h"

namespace {

constexpr int32_t SHIPS = 1000;
constexpr float DISTANCE = 60000.0f;

// The counting stand-ins: every entry counts its calls; the matrix queries
// answer with the frame's matrices.
int64_t benchGLCalls = 0;
Matrix4 benchModelView;
Matrix4 benchProjection;

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#define BENCH_COUNTING(result, name, parameters, arguments) \
    result APIENTRY benchCount_##name parameters \
    { \
        ++benchGLCalls; \
        return static_cast<result>(0); \
    }
GL_CORE_ENTRIES(BENCH_COUNTING, BENCH_COUNTING)
#pragma GCC diagnostic pop

void APIENTRY benchGetFloatv(GLenum name, GLfloat* values)
{
    ++benchGLCalls;
    const Matrix4* m = name == GL_MODELVIEW_MATRIX    ? &benchModelView
                       : name == GL_PROJECTION_MATRIX ? &benchProjection
                                                      : nullptr;
    if (m != nullptr) {
        std::memcpy(values, &m->m11, sizeof *m);
    }
}

void benchCountingGL()
{
#define BENCH_COUNTING_FILL(result, name, parameters, arguments) glDll.name = benchCount_##name;
    GL_CORE_ENTRIES(BENCH_COUNTING_FILL, BENCH_COUNTING_FILL)
#undef BENCH_COUNTING_FILL
    glDll.glGetFloatv = benchGetFloatv;
}

void gameViewMoveFrame(benchmark::State& state, bool counting)
{
    GLTestScreen screen;
    std::string why;
    if (!screen.open("opengl32.dll", 640, 480, &why)) {
        state.SkipWithError(("no screen: " + why).c_str());
        return;
    }
    benchUniverseBegin();
    mainScreenWidth = 640;
    mainScreenHeight = 480;
    taskSystemOpen(240.0f);
    regionInit();
    mrInit();
    mvInit();
    selStartup();
    // A grid of interceptors round the origin, all drawn and selected.
    for (int32_t i = 0; i < SHIPS; i++) {
        const Vector3 position = {static_cast<float>(i % 40 - 20) * 600.0f, static_cast<float>(i / 40 - 12) * 600.0f,
                                  static_cast<float>(i % 7) * 300.0f};
        Ship* ship = univNewShipLinked(LightInterceptor, R1, &position, 0, 2);
        selCurrent->ship[selCurrent->numShips++] = ship;
    }
    Camera camera{};
    camera.lookatpoint = {0.0f, 0.0f, 0.0f};
    camera.eyeposition = {0.0f, -DISTANCE, DISTANCE};
    camera.upvector = {0.0f, 0.0f, 1.0f};
    camera.distance = DISTANCE;
    camCurrent = &camera;
    glDll.glMatrixMode(GL_PROJECTION);
    glDll.glLoadIdentity();
    glDll.glFrustum(-0.98, 0.98, -0.735, 0.735, 1.0, 1000000.0);
    glDll.glMatrixMode(GL_MODELVIEW);
    glDll.glLoadIdentity();
    glDll.glRotatef(-45.0f, 1.0f, 0.0f, 0.0f);
    glDll.glTranslatef(0.0f, DISTANCE, -DISTANCE);
    Matrix4 modelView;
    Matrix4 projection;
    glDll.glGetFloatv(GL_MODELVIEW_MATRIX, &modelView.m11);
    glDll.glGetFloatv(GL_PROJECTION_MATRIX, &projection.m11);
    benchModelView = modelView;
    benchProjection = projection;
    const GLFunctionTable library = glDll;
    if (counting) {
        benchCountingGL();
    }
    benchGLCalls = 0;
    for (int32_t i = 0; i < selCurrent->numShips; i++) {
        Ship* ship = selCurrent->ship[i];
        ship->worldCollCentre = ship->position;
        listAppend(&universe.drawList, &ship->drawNode, ship);
        selShipsScreenProject(&modelView, &projection, ship);
    }
    mvModeToggle();
    mvPieHook = mvPieDraw;
    mvHeightLineHook = mvHeightLineDraw;
    mvShipLinesHook = mvShipLinesDraw;
    // A band box held over the left half of the screen.
    mrLeftHoldHandler = mrBandBoxUpdate;
    mrPressX = 10;
    mrPressY = 10;
    mouseCursorX = 320;
    mouseCursorY = 400;
    kbdLatchedState[1] = KBD_DOWN;
    for (auto _ : state) {
        regionProcessPass();
        // No window holds the pointer here: the cursor is put back where the box ends.
        mouseCursorX = 320;
        mouseCursorY = 400;
        mrBandBoxUpdate();
        mvUpdate();
        ++regionFrameCounter;
        glDll.glMatrixMode(GL_PROJECTION);
        glDll.glLoadMatrixf(&projection.m11);
        glDll.glMatrixMode(GL_MODELVIEW);
        glDll.glLoadMatrixf(&modelView.m11);
    }
    state.counters["picked"] = static_cast<double>(selBandBoxList->numShips);
    if (counting) {
        state.counters["GL calls"] = benchmark::Counter(double(benchGLCalls), benchmark::Counter::kAvgIterations);
        glDll = library;
    }
    kbdLatchedState[1] = 0;
    mrBandBoxCancel();
    if (mvMode != MV_OFF) {
        mvModeToggle();
    }
    for (int32_t i = 0; i < selCurrent->numShips; i++) {
        listNodeUnlink(&selCurrent->ship[i]->drawNode);
    }
    camCurrent = nullptr;
    selShutdown();
    mrExit();
    regionExit();
    taskSystemClose();
}
void BM_gameViewMoveFrame(benchmark::State& state)
{
    gameViewMoveFrame(state, true);
}
BENCHMARK(BM_gameViewMoveFrame)->Unit(benchmark::kMicrosecond);

void BM_gameViewMoveFrameMesa(benchmark::State& state)
{
    gameViewMoveFrame(state, false);
}
BENCHMARK(BM_gameViewMoveFrameMesa)->Unit(benchmark::kMicrosecond);

} // namespace
