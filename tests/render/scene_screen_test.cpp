// The scene drawn for real on Mesa under the test's X server, on the system
// library and on the in-house one: the test universe seen from a camera.
// Every ship whose centre projects inside the window (projected here in
// double precision from the camera alone) shows pixels other than the clear
// colour there (unless its level of detail draws nothing at that distance),
// points far from every object keep the clear colour, and a moved camera
// moves the ships on screen; a defence fighter's beam shows from the
// fighter to where its target is at drawing time.  The level-of-detail scale
// is held fixed.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/main.h"
#include "core/mainoptions.h"
#include "render/camera.h"
#include "render/gldll.h"
#include "render/lod.h"
#include "render/rnd.h"
#include "render/rndscene.h"
#include "render/rndstate.h"
#include "tests/support/defense_beam.h"
#include "tests/support/gl_screen.h"
#include "tests/support/test_universe.h"
#include "universe/statics.h"
#include "universe/univ.h"
#include "universe/univdraw.h"

namespace {

constexpr int W = 640, H = 480;
const GLTestPixel CLEAR{0, 0, 96, 255};

struct ScreenPoint {
    double x, y;
    bool inside;
};

// The point as the camera sees it, independently of the renderer's matrices.
ScreenPoint project(const Camera& camera, const Vector3& p)
{
    const double ex = camera.eyeposition.x, ey = camera.eyeposition.y, ez = camera.eyeposition.z;
    double f[3] = {camera.lookatpoint.x - ex, camera.lookatpoint.y - ey, camera.lookatpoint.z - ez};
    const double fl = std::sqrt(f[0] * f[0] + f[1] * f[1] + f[2] * f[2]);
    for (double& c : f) {
        c /= fl;
    }
    const double up[3] = {camera.upvector.x, camera.upvector.y, camera.upvector.z};
    double s[3] = {f[1] * up[2] - f[2] * up[1], f[2] * up[0] - f[0] * up[2], f[0] * up[1] - f[1] * up[0]};
    const double sl = std::sqrt(s[0] * s[0] + s[1] * s[1] + s[2] * s[2]);
    for (double& c : s) {
        c /= sl;
    }
    const double u[3] = {s[1] * f[2] - s[2] * f[1], s[2] * f[0] - s[0] * f[2], s[0] * f[1] - s[1] * f[0]};
    const double d[3] = {p.x - ex, p.y - ey, p.z - ez};
    const double xe = s[0] * d[0] + s[1] * d[1] + s[2] * d[2];
    const double ye = u[0] * d[0] + u[1] * d[1] + u[2] * d[2];
    const double depth = f[0] * d[0] + f[1] * d[1] + f[2] * d[2];
    const double t = std::tan(camera.fieldofview * 3.14159265358979 / 360.0);
    const double aspect = double(W) / double(H);
    const double nx = xe / (depth * t * aspect);
    const double ny = ye / (depth * t);
    const ScreenPoint point{(nx + 1) / 2 * W, (1 - ny) / 2 * H, depth > camera.clipPlaneNear};
    return {point.x, point.y, point.inside && point.x >= 4 && point.x < W - 4 && point.y >= 4 && point.y < H - 4};
}

class SceneDrawn : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(screen.open(GetParam(), W, H, &why)) << why;
        mainScreenWidth = W;
        mainScreenHeight = H;
        rndAspectRatio = float(W) / float(H);
        testUniverseStart();
        testUniverseBuild(&contents);
        camSetup(&camera, 4000.0f);
        camera.lookatpoint = contents.ships[0]->position;
        camera.angle = 0.7f;
        camera.declination = 0.4f;
        camEyeUpdate(&camera);
        camCurrent = &camera;
        noLOD = 1;
    }
    void TearDown() override
    {
        noLOD = 0;
        camCurrent = nullptr;
        testUniverseStop();
        rndStateReset();
    }
    // One frame: the lists from the camera, the clear, the scene.
    void draw()
    {
        univDrawListRebuild();
        univNearMinorListRebuild();
        glDll.glClearColor(CLEAR.r / 255.0f, CLEAR.g / 255.0f, CLEAR.b / 255.0f, 1.0f);
        glDll.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        rndSceneRender(&camera);
    }
    bool drawnNear(const ScreenPoint& p, int reach = 3) const
    {
        for (int dy = -reach; dy <= reach; ++dy) {
            for (int dx = -reach; dx <= reach; ++dx) {
                if (!(screen.pixel(int(p.x) + dx, int(p.y) + dy) == CLEAR)) {
                    return true;
                }
            }
        }
        return false;
    }
    // Ships inside the window; each must show pixels at its centre.
    int checkShips()
    {
        int seen = 0;
        for (Ship* ship : contents.ships) {
            const ScreenPoint p = project(camera, ship->position);
            const LodTable* table = ship->statics->LODFile;
            if (!p.inside || (table->level[ship->lod].flags & LOD_TYPE_MASK) == LOD_NULL) {
                continue;
            }
            ++seen;
            EXPECT_TRUE(drawnNear(p)) << "ship of type " << ship->shipType << " at " << p.x << ", " << p.y;
        }
        return seen;
    }
    GLTestScreen screen;
    std::string why;
    TestUniverse contents;
    Camera camera{};
};

TEST_P(SceneDrawn, ShipsShowWhereTheyProjectAndEmptySpaceKeepsTheClearColour)
{
    draw();
    EXPECT_GT(checkShips(), 3);
    // Pixels far from every object's projection keep the clear colour.
    std::vector<ScreenPoint> objects;
    for (ListNode* node = universe.allObjects.head; node != nullptr; node = node->next) {
        objects.push_back(project(camera, static_cast<UnivObject*>(node->object)->position));
    }
    int empty = 0;
    for (int y = 8; y < H; y += 40) {
        for (int x = 8; x < W; x += 40) {
            bool far = true;
            for (const ScreenPoint& o : objects) {
                far = far && std::hypot(o.x - x, o.y - y) > 120;
            }
            if (far) {
                ++empty;
                EXPECT_EQ(CLEAR, screen.pixel(x, y)) << x << ", " << y;
            }
        }
    }
    EXPECT_GT(empty, 10);
}

TEST_P(SceneDrawn, MovingTheCameraMovesTheShips)
{
    draw();
    const ScreenPoint before = project(camera, contents.ships[0]->position);
    camera.lookatpoint.y += 2000.0f;
    camEyeUpdate(&camera);
    draw();
    const ScreenPoint after = project(camera, contents.ships[0]->position);
    ASSERT_GT(std::hypot(after.x - before.x, after.y - before.y), 40.0);
    ASSERT_TRUE(after.inside);
    EXPECT_TRUE(drawnNear(after));
    EXPECT_GT(checkShips(), 2);
}

// The target moved since the tick aimed the beam: the beam shows along the
// line to the target's new place, not along the old one.
TEST_P(SceneDrawn, ADefenceBeamShowsToWhereItsTargetIsNow)
{
    const Vector3 spot = {0.0f, 14000.0f, 0.0f};
    const DefenseBeam made = defenseBeamFire(spot, contents.ships[TEST_SHIPS_PER_PLAYER + 3], {300.0f, 40.0f, 0.0f});
    ASSERT_NE(nullptr, made.beam);
    made.beam->colour = 0xFFFFFFFFu;
    const Vector3 start = made.beam->position;
    const Vector3 oldMiddle = vecAdd(start, vecScaled(made.beam->lengthVec, 0.5f));
    made.target->position = vecAdd(spot, {300.0f, 260.0f, 0.0f});
    // From above the plane of the beams.
    camera.lookatpoint = vecAdd(spot, {150.0f, 100.0f, 0.0f});
    camera.distance = 1200.0f;
    camera.declination = -1.0f;
    camEyeUpdate(&camera);
    draw();
    const ScreenPoint from = project(camera, start);
    const ScreenPoint to = project(camera, made.target->position);
    ASSERT_TRUE(from.inside && to.inside);
    ASSERT_GT(std::hypot(to.x - from.x, to.y - from.y), 60.0);
    for (double t : {0.3, 0.5, 0.7}) {
        const ScreenPoint p{from.x + t * (to.x - from.x), from.y + t * (to.y - from.y), true};
        EXPECT_TRUE(drawnNear(p, 2)) << "along the beam at " << t << ": " << p.x << ", " << p.y;
    }
    const ScreenPoint old = project(camera, oldMiddle);
    const ScreenPoint middle{(from.x + to.x) / 2, (from.y + to.y) / 2, true};
    ASSERT_GT(std::hypot(old.x - middle.x, old.y - middle.y), 15.0);
    EXPECT_FALSE(drawnNear(old, 1)) << "the old aim's middle " << old.x << ", " << old.y;
}

INSTANTIATE_TEST_SUITE_P(Libraries, SceneDrawn, ::testing::Values("opengl32.dll", "mrx.dll"),
                         [](const ::testing::TestParamInfo<const char*>& param) {
                             return std::string(param.param[0] == 'o' ? "System" : "InHouse");
                         });

} // namespace
