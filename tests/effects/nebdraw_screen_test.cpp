// A nebula drawn for real on Mesa under the test's X server, on the system
// library and on the in-house one: a chain of two tendrils across the view
// lights the pixels where its tubes project and leaves the clear colour far
// from them; a hidden tendril leaves its part of the view clear.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <string>

#include "effects/neb.h"
#include "effects/nebdraw.h"
#include "render/camera.h"
#include "render/gldll.h"
#include "render/rndstate.h"
#include "render/view.h"
#include "tests/support/gl_screen.h"
#include "tests/support/neb_chain.h"

namespace {

constexpr int W = 640, H = 480;
constexpr float TUBE_RADIUS = 300.0f;

class NebulaScreen : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(screen.open(GetParam(), W, H, &why)) << why;
        glTestFlat2D();
        nebModuleInit();
        camera.eyeposition = {0.0f, -12000.0f, 0.0f};
        camera.lookatpoint = {0.0f, 0.0f, 0.0f};
        camera.upvector = {0.0f, 0.0f, 1.0f};
        camera.clipPlaneFar = 100000.0f;
        glDll.glMatrixMode(GL_PROJECTION);
        glDll.glLoadIdentity();
        viewPerspective(50.0, double(W) / double(H), 100.0, camera.clipPlaneFar);
        glDll.glMatrixMode(GL_MODELVIEW);
        glDll.glLoadIdentity();
        viewLookAt(0, -12000, 0, 0, 0, 0, 0, 0, 1);
        glDll.glClearColor(0, 0, 0, 1);
        glDll.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        buildChain();
    }
    void TearDown() override
    {
        nebModuleClose();
        rndStateReset();
    }
    // Three chunks at x = -6000, 0 and 6000, two tendrils between them with
    // tubes of a known radius made here.
    void buildChain()
    {
        NebulaHeader* h = nebTestChain(3, 6000.0f, -6000.0f);
        for (int i = 0; i < 2; ++i) {
            NebTendril& t = h->tendrils[i];
            t.baseColour = 0xA3FF8040u;
            const float x0 = t.first->home.x + NEB_SHUFFLE_DISTANCE;
            const float length = 6000.0f - 2.0f * NEB_SHUFFLE_DISTANCE;
            const float frame[16] = {0, -1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, x0, 0, 0, 1};
            nebTendrilTubeBuild(&t, frame, TUBE_RADIUS, length, NEB_TUBE_SIDES, NEB_FINE_STEPS, NEB_LEVEL_FINE);
            nebTendrilTubeBuild(&t, frame, TUBE_RADIUS, length, NEB_TUBE_SIDES, NEB_COARSE_STEPS, NEB_LEVEL_COARSE);
            t.flags |= NEB_TENDRIL_BUILT;
        }
    }
    // The window pixel of a world point in the view set up above (counted
    // from the top-left corner).
    GLTestPixel at(float x, float z) const
    {
        // Camera on -y looking at the origin: x to the right, z up; the
        // half-height of the view at distance 12000 is 12000 tan 25 degrees.
        const float half = 12000.0f * 0.46630766f;
        const int px = int(float(W) / 2.0f + x / half * float(H) / 2.0f);
        const int py = int(float(H) / 2.0f - z / half * float(H) / 2.0f);
        return screen.pixel(px, py);
    }
    static bool lit(const GLTestPixel& p) { return p.r + p.g + p.b > 30; }
    GLTestScreen screen;
    std::string why;
    Camera camera{};
};

TEST_P(NebulaScreen, TubesLightWhereTheyAreAndNowhereElse)
{
    nebDrawAll(&camera);
    for (float x : {-3000.0f, 3000.0f}) {
        EXPECT_TRUE(lit(at(x, 0.0f))) << x << ": " << at(x, 0.0f);
    }
    for (float z : {2500.0f, -2500.0f}) {
        EXPECT_EQ(at(0.0f, z), (GLTestPixel{0, 0, 0, 255})) << "far above or below the tubes";
    }
    EXPECT_EQ(screen.pixel(5, 5), (GLTestPixel{0, 0, 0, 255}));
}

TEST_P(NebulaScreen, AHiddenTendrilLeavesItsPartClear)
{
    nebNebulae[0].tendrils[0].flags |= NEB_TENDRIL_HIDDEN;
    nebNebulae[0].tendrils[1].flags |= NEB_TENDRIL_CHAIN_START;
    nebDrawAll(&camera);
    EXPECT_EQ(at(-3000.0f, 0.0f), (GLTestPixel{0, 0, 0, 255}));
    EXPECT_TRUE(lit(at(3000.0f, 0.0f))) << at(3000.0f, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Libraries, NebulaScreen, ::testing::Values("opengl32.dll", "mrx.dll"),
                         [](const ::testing::TestParamInfo<const char*>& param) {
                             return std::string(param.param[0] == 'o' ? "System" : "InHouse");
                         });

} // namespace
