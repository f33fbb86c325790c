// One frame of the scene with 1,000 sample ships in view at 640 x 480 on
// Mesa's software rasteriser under a private X server, through the system
// library: the draw lists from the camera, the clear, the scene and the
// present; once with every ship near enough for its mesh, once from far
// away.  The counter "ratio" gives the frame as a multiple of the emptiest
// frame (clear and present) timed on the same window just before (goal: at
// most 20); "polygons" counts the mesh polygons sent; "own_share" is the
// share of the frame that the game's own work takes (the same scene with
// every drawing call idle).
#include <benchmark/benchmark.h>

#include <GL/gl.h>

#include <chrono>
#include <string>

#include "bench/support/bench_universe.h"
#include "core/main.h"
#include "core/mainoptions.h"
#include "render/camera.h"
#include "render/detail.h"
#include "render/gldll.h"
#include "render/lod.h"
#include "render/mesh.h"
#include "render/rnd.h"
#include "render/rndscene.h"
#include "render/rndstate.h"
#include "tests/support/gl_screen.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"
#include "universe/univdraw.h"
#include "universe/univnew.h"

namespace {

constexpr int32_t SHIPS = 1000;
// Near enough for every ship's mesh level.
constexpr float MESH_SPACING = 50.0f;
constexpr float MESH_DISTANCE = 800.0f;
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

// The entry table with every drawing call doing nothing: the scene through
// it is the game's own work alone.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#define BENCH_GL_IDLE(result, name, parameters, arguments) \
    result name##Idle parameters                            \
    {                                                       \
        return static_cast<result>(0);                      \
    }
GL_CORE_ENTRIES(BENCH_GL_IDLE, BENCH_GL_IDLE)
GL_OPTIONAL_ENTRIES(BENCH_GL_IDLE)
#pragma GCC diagnostic pop

GLFunctionTable idleTable()
{
    GLFunctionTable table = glDll;
#define BENCH_GL_IDLE_SET(result, name, parameters, arguments) table.name = name##Idle;
    GL_CORE_ENTRIES(BENCH_GL_IDLE_SET, BENCH_GL_IDLE_SET)
    GL_OPTIONAL_ENTRIES(BENCH_GL_IDLE_SET)
    return table;
}

// Seconds per scene of the game's own work: the draw lists and the scene
// with the drawing calls idle.
double ownSeconds(Camera* camera)
{
    constexpr int FRAMES = 100;
    const GLFunctionTable real = glDll;
    glDll = idleTable();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < FRAMES; ++i) {
        univDrawListRebuild();
        univNearMinorListRebuild();
        lodScale = 1.0f;
        rndSceneRender(camera);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / FRAMES;
    glDll = real;
    return seconds;
}

// The window, the universe with 1,000 ships in a 10 x 10 x 10 block of the
// loaded small and middle types, the given spacing apart, and a camera the
// given distance away; false (the benchmark skipped) without a screen or
// the sample data.  empty: the clear-and-present frame's seconds.
bool sceneSetUp(benchmark::State& state, GLTestScreen* screen, float spacing, float distance, Camera* camera,
                double* empty)
{
    std::string why;
    if (!screen->open("opengl32.dll", 640, 480, &why)) {
        state.SkipWithError(("no screen: " + why).c_str());
        return false;
    }
    benchUniverseBegin();
    mainScreenWidth = 640;
    mainScreenHeight = 480;
    rndAspectRatio = 640.0f / 480.0f;
    glDll.glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    *empty = clearAndPresentSeconds(screen);
    for (int32_t i = 0; i < SHIPS; i++) {
        const Vector3 position = {float(i % 10) - 4.5f, float(i / 10 % 10) - 4.5f, float(i / 100) - 4.5f};
        const Vector3 placed = vecScaled(position, spacing);
        univNewShipLinked(TYPES[i % 7], R1, &placed, 0, 0);
    }
    *camera = Camera{};
    camSetup(camera, distance);
    camera->lookatpoint = {0.0f, 0.0f, 0.0f};
    camera->angle = 0.6f;
    camera->declination = 0.35f;
    camEyeUpdate(camera);
    return true;
}

void sceneFrames(benchmark::State& state, float spacing, float distance)
{
    GLTestScreen screen;
    Camera camera;
    double empty = 0.0;
    if (!sceneSetUp(state, &screen, spacing, distance, &camera, &empty)) {
        return;
    }
    camCurrent = &camera;
    const float scale = lodScale;
    int64_t drawn = 0;
    uint32_t polygons = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        univDrawListRebuild();
        univNearMinorListRebuild();
        glDll.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        lodScale = 1.0f;
        rndSceneRender(&camera);
        polygons = detailPolysGet();
        screen.present();
        drawn = universe.drawList.count;
    }
    const double frame = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                         double(state.iterations());
    state.counters["drawn"] = double(drawn);
    state.counters["polygons"] = double(polygons);
    state.counters["empty_us"] = empty * 1e6;
    state.counters["ratio"] = frame / empty;
    state.counters["own_share"] = ownSeconds(&camera) / frame;
    lodScale = scale;
    camCurrent = nullptr;
    rndStateReset();
}

// The reference on this machine: the same ships' meshes sent bare, one
// immediate-mode list per ship with one colour per corner, back faces
// culled, no state changed between them, from the scene's matrices.
void BM_sceneReferenceMeshLoop(benchmark::State& state)
{
    GLTestScreen screen;
    Camera camera;
    double empty = 0.0;
    if (!sceneSetUp(state, &screen, MESH_SPACING, MESH_DISTANCE, &camera, &empty)) {
        return;
    }
    univDrawListRebuild();
    rndSceneRender(&camera);
    rndSetLighting(0);
    rndSetTexturing(0);
    glDll.glEnable(GL_DEPTH_TEST);
    glDll.glEnable(GL_CULL_FACE);
    int64_t triangles = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        glDll.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glDll.glMatrixMode(GL_PROJECTION);
        glDll.glLoadMatrixf(rndSceneProjection);
        glDll.glMatrixMode(GL_MODELVIEW);
        glDll.glLoadMatrixf(rndSceneModelView);
        triangles = 0;
        for (ListNode* node = universe.ships.head; node != nullptr; node = node->next) {
            const auto* ship = static_cast<const Ship*>(node->object);
            const LodTable* table = ship->statics->LODFile;
            const MeshData* mesh = table != nullptr ? table->level[0].pData : nullptr;
            if (mesh == nullptr) {
                continue;
            }
            Matrix4 m;
            mat4FromMat3Pos(&m, &ship->rotation, &ship->position);
            glDll.glPushMatrix();
            glDll.glMultMatrixf(&m.m11);
            glDll.glBegin(GL_TRIANGLES);
            for (int32_t k = 0; k < mesh->nObjects; ++k) {
                const MeshObject& object = mesh->objects[k];
                for (int32_t p = 0; p < object.nPolygons; ++p) {
                    const MeshPolygon& polygon = object.polygons[p];
                    for (const uint16_t v : {polygon.iV0, polygon.iV1, polygon.iV2}) {
                        glDll.glColor4ub(180, 180, 190, 255);
                        glDll.glVertex3fv(&object.vertices[v].x);
                    }
                }
                triangles += object.nPolygons;
            }
            glDll.glEnd();
            glDll.glPopMatrix();
        }
        screen.present();
    }
    const double frame = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                         double(state.iterations());
    state.counters["polygons"] = double(triangles);
    state.counters["ratio"] = frame / empty;
    rndStateReset();
}
BENCHMARK(BM_sceneReferenceMeshLoop)->Unit(benchmark::kMillisecond);

// Every ship near enough for its mesh.
void BM_sceneFrameThousandMeshes(benchmark::State& state)
{
    sceneFrames(state, MESH_SPACING, MESH_DISTANCE);
}
BENCHMARK(BM_sceneFrameThousandMeshes)->Unit(benchmark::kMillisecond);

// The block seen whole from far away: far points and ships beyond their
// last level.
void BM_sceneFrameThousandFar(benchmark::State& state)
{
    sceneFrames(state, 500.0f, 16000.0f);
}
BENCHMARK(BM_sceneFrameThousandFar)->Unit(benchmark::kMillisecond);

} // namespace
