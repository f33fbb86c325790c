// An engine glow drawn for real on Mesa under the test's X server, on the
// system library and on the in-house one: the grown frigate glow of the
// sample meshes lights pixels along the cone behind the nozzle and nowhere
// else.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/file.h"
#include "render/gldll.h"
#include "render/rndscene.h"
#include "render/rndstate.h"
#include "render/shade.h"
#include "render/tr.h"
#include "render/trail.h"
#include "render/trailglow.h"
#include "tests/support/gl_screen.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"

namespace {

constexpr int W = 640, H = 480;

int litPixels(const std::vector<GLTestPixel>& pixels)
{
    int lit = 0;
    for (const GLTestPixel& p : pixels) {
        lit += glTestNear(p, 0, 0, 0, 8) ? 0 : 1;
    }
    return lit;
}

class GlowDrawn : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(screen.open(GetParam(), W, H, &why)) << why;
        ASSERT_TRUE(fileBasePathSet(OV_BINARY_DIR "/data/"));
        glTestFlat2D();
        glDll.glClearColor(0, 0, 0, 1);
        glDll.glClear(GL_COLOR_BUFFER_BIT);
        trInit();
        shadeInit();
        trailInit();
        // One world unit a pixel, the world's origin at the window's centre.
        glDll.glMatrixMode(GL_PROJECTION);
        glDll.glLoadIdentity();
        glDll.glOrtho(-W / 2, W / 2, -H / 2, H / 2, -1000, 1000);
        glDll.glMatrixMode(GL_MODELVIEW);
        glDll.glLoadIdentity();
        const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        std::memcpy(rndSceneModelView, identity, sizeof identity);
    }
    void TearDown() override
    {
        trailClose();
        trClose();
        fileBasePathSet("");
        rndStateReset();
        shadeInit();
    }
    GLTestScreen screen;
    std::string why;
};

TEST_P(GlowDrawn, AGrownFrigateGlowLightsTheConeBehindTheNozzle)
{
    ASSERT_NE(nullptr, trailGlowMesh(TRAIL_GLOW_FRIGATE));
    ShipStatics statics{};
    for (int e = 0; e < 4; ++e) {
        statics.trailStyle[e] = 3;
        statics.trailWidth[e] = statics.trailHeight[e] = 12.0f;
        statics.trailLength[e] = 36.0f;
        statics.trailAngle[e] = statics.trailRibbonAdjust[e] = statics.trailScaleCap[e] = -1.0f;
    }
    statics.engineNozzleOffset[0] = {0, 0, -10};
    statics.maxvelocity = 400.0f;
    Ship ship{};
    ship.statics = &statics;
    ship.objtype = OBJ_ShipType;
    ship.rotation = {0, 0, 1, 0, 1, 0, 1, 0, 0}; // the ship's heading along the world's x
    ship.velocity = {200, 0, 0};
    ship.motionBits = 1;
    EngineTrail* trail = trailShipCreate(nullptr, &ship, 3, 0);
    ASSERT_EQ(5, trail->kind);
    trail->glowState = TRAIL_GLOW_ON;
    trailGlowMeshDraw(trail, 0);
    trailShipFree(trail);
    // The cone runs from the nozzle at x = -10 back to x = -46, 12 wide at its end.
    EXPECT_GT(litPixels(screen.block(W / 2 - 46, H / 2 - 6, 36, 12)), 20);
    EXPECT_EQ(0, litPixels(screen.block(W / 2 - 8, 0, W / 2 + 8, H))) << "nothing ahead of the nozzle";
    EXPECT_EQ(0, litPixels(screen.block(0, 0, W / 2 - 60, H))) << "nothing beyond the cone";
}

INSTANTIATE_TEST_SUITE_P(Libraries, GlowDrawn, ::testing::Values("opengl32.dll", "mrx.dll"));

} // namespace
