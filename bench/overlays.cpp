// The game view's overlays: the tactical overlay's icon pass over 2,000 ships
// in view, friend and foe, small enough to be marked, with the renderer's
// calls going to counting stand-ins, so that the overlay's own computing is
// measured (goal: under 1 ms); and the information overlay's recount of a
// 1,000-ship selection of several types (goal: under 0.1 ms).
#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <cstdio>
#include <string>

#include "bench/support/bench_universe.h"
#include "core/main.h"
#include "ingame/io.h"
#include "ingame/mr.h"
#include "ingame/to.h"
#include "orders/sel.h"
#include "orders/sellist.h"
#include "render/gldll.h"
#include "ui/region.h"
#include "universe/univ.h"
#include "universe/univnew.h"

namespace {

constexpr int32_t ICON_SHIPS = 2000;
constexpr int32_t SELECTED_SHIPS = 1000;

long benchGLCalls = 0;
void APIENTRY countEnum(GLenum)
{
    ++benchGLCalls;
}
void APIENTRY countNone()
{
    ++benchGLCalls;
}
void APIENTRY countFloat(GLfloat)
{
    ++benchGLCalls;
}
void APIENTRY countVertex(GLfloat, GLfloat)
{
    ++benchGLCalls;
}
void APIENTRY countColour(GLubyte, GLubyte, GLubyte)
{
    ++benchGLCalls;
}
void APIENTRY countAttrib(GLbitfield)
{
    ++benchGLCalls;
}
GLboolean APIENTRY countIsEnabled(GLenum)
{
    ++benchGLCalls;
    return GL_TRUE;
}

// The renderer's table with every entry the icon pass calls counting.
void benchCountingGL()
{
    glDll.glBegin = countEnum;
    glDll.glEnd = countNone;
    glDll.glEnable = countEnum;
    glDll.glDisable = countEnum;
    glDll.glIsEnabled = countIsEnabled;
    glDll.glLineWidth = countFloat;
    glDll.glVertex2f = countVertex;
    glDll.glColor3ub = countColour;
    glDll.glPushAttrib = countAttrib;
    glDll.glPopAttrib = countNone;
}

const char* const OUTLINES = "IconClass CLASS_Fighter\nnPoints 3\nvertex 0,-0.5\nvertex 0.5,0.5\nvertex -0.5,0.5\n"
                             "IconClass CLASS_Frigate\nnPoints 4\nvertex -0.5,-0.5\nvertex 0.5,-0.5\n"
                             "vertex 0.5,0.5\nvertex -0.5,0.5\n"
                             "IconClass CLASS_Resource\nnPoints 5\nvertex -0.35,-0.25\nvertex 0.35,-0.25\n"
                             "vertex 0.35,0.25\nvertex 0,0.45\nvertex -0.35,0.25\n";

void BM_tacticalIconPass(benchmark::State& state)
{
    benchUniverseBegin();
    mainScreenWidth = 1024;
    mainScreenHeight = 768;
    const auto kept = glDll;
    benchCountingGL();
    toIconsReset();
    std::string text = OUTLINES;
    FILE* stream = fmemopen(text.data(), text.size(), "r");
    toScriptStreamLoad(stream);
    std::fclose(stream);
    toShipIconMinSize = 4.0f / 1024 * 2;
    const int32_t types[] = {LightInterceptor, StandardFrigate, ResourceCollector, HeavyCorvette};
    for (int32_t i = 0; i < ICON_SHIPS; i++) {
        const Vector3 position = {float(i % 50) * 500.0f, float(i / 50) * 500.0f, 0.0f};
        Ship* ship = univNewShipLinked(types[i % 4], R1, &position, 0, 2);
        ship->screenX = float(i % 50) / 25.0f - 1.0f;
        ship->screenY = float(i / 50) / 20.0f - 1.0f;
        ship->screenRadius = 0.001f + float(i % 11) * 0.01f;
        listAppend(&universe.drawList, &ship->drawNode, ship);
    }
    benchGLCalls = 0;
    for (auto _ : state) {
        toIconsDraw();
    }
    state.counters["glCallsPerPass"] = double(benchGLCalls) / double(state.iterations());
    toIconsReset();
    glDll = kept;
}
BENCHMARK(BM_tacticalIconPass)->Unit(benchmark::kMicrosecond);

void BM_infoOverlayRecount(benchmark::State& state)
{
    benchUniverseBegin();
    mainScreenWidth = 1024;
    mainScreenHeight = 768;
    regionInit();
    mrInit();
    ioInit();
    selStartup();
    const int32_t types[] = {LightInterceptor, StandardFrigate, ResourceCollector, HeavyCorvette, AttackBomber};
    for (int32_t i = 0; i < SELECTED_SHIPS; i++) {
        const Vector3 position = {float(i % 40) * 600.0f, float(i / 40) * 600.0f, 0.0f};
        selCurrent->ship[selCurrent->numShips++] = univNewShipLinked(types[i % 5], R1, &position, 0, 2);
    }
    for (auto _ : state) {
        ioSelectionUpdate();
        // Every other pass shows no rows, so that the linking is measured too.
        const int32_t count = selCurrent->numShips;
        selCurrent->numShips = 0;
        ioSelectionUpdate();
        selCurrent->numShips = count;
    }
    state.counters["recountsPerPass"] = 2;
    selShutdown();
    ioExit();
    mrExit();
    regionExit();
}
BENCHMARK(BM_infoOverlayRecount)->Unit(benchmark::kMicrosecond);

} // namespace
