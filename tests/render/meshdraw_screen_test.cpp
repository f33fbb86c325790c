// The sample frigate drawn for real on Mesa under the test's X server, on
// the system library and on the in-house one (whose path submits vertices
// transformed by the vertex transformer): lit by one light from +x, seen
// from above its +x and +y sides, once in each of two players' colours.
// The pixels read back show the lit side brighter than the far side, each
// player's base and stripe colours where the texture's masks put them, the
// back faces culled (no depth test: a back face drawn later would cover the
// front one), and the lit side's colour equal to the shading formula
// evaluated here in double precision, modulating the texture.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cmath>
#include <cstring>
#include <string>

#include "core/file.h"
#include "render/glcap.h"
#include "render/gldll.h"
#include "render/mesh.h"
#include "render/meshdraw.h"
#include "render/rndstate.h"
#include "render/shade.h"
#include "render/teamcolor.h"
#include "render/tr.h"
#include "render/trload.h"
#include "tests/support/gl_screen.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"

namespace {

constexpr double GLOBAL_AMBIENT = 0.1, LIGHT_AMBIENT = 0.1, LIGHT_DIFFUSE = 0.6, BRIGHTNESS = 0.15;

// The flat colour of a face whose normal makes cosine d with the light, for
// the hull's white material, truncated as the shading truncates.
int litChannel(double d)
{
    const double c = (GLOBAL_AMBIENT + LIGHT_AMBIENT) * 255 + 127 * BRIGHTNESS + LIGHT_DIFFUSE * 255 * std::max(d, 0.0);
    return int(std::min(c, 255.0));
}

int modulated(int texel, int lit)
{
    return int(std::lround(texel * lit / 255.0));
}

struct Player {
    ColorRGBA base, stripe;
};
const Player players[2] = {{colorRGBA(200, 40, 20), colorRGBA(20, 60, 250)},
                           {colorRGBA(30, 210, 60), colorRGBA(240, 230, 10)}};

class FrigateDrawn : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(screen.open(GetParam(), 640, 480, &why)) << why;
        ASSERT_TRUE(fileBasePathSet(OV_BINARY_DIR "/data/"));
        glTestFlat2D();
        glDll.glDisable(GL_BLEND);
        glDll.glDisable(GL_DEPTH_TEST);
        glDll.glClearColor(0, 0, 0, 1);
        glDll.glClear(GL_COLOR_BUFFER_BIT);
        trInit();
        trBilinear = false;
        shadeInit();
        frigate = univShipStatics(StandardFrigate, R1);
        std::memset(frigate->teamColor, 0, 8);
        frigate->teamColor[0] = frigate->teamColor[1] = 1;
        for (int p = 0; p < 2; ++p) {
            teamColorPlayerSet(p, players[p].base, players[p].stripe);
        }
    }
    void TearDown() override
    {
        meshFree(mesh);
        std::memset(frigate->teamColor, 0, 8);
        trClose();
        trBilinear = true;
        fileBasePathSet("");
        rndStateReset();
        shadeInit();
    }
    GLTestScreen screen;
    std::string why;
    ShipStatics* frigate = nullptr;
    MeshData* mesh = nullptr;
};

} // namespace

TEST_P(FrigateDrawn, LitTexturedTeamColouredAndCulled)
{
    mesh = meshLoad("R1\\StandardFrigate\\StandardFrigate.geo");
    ASSERT_EQ(mesh->materials[0].registered, 1);
    trPendingLoad();

    // Seen from the +x +y side (eye +z along (1, 1, 0) / sqrt 2, up world
    // +z), orthographic, 0.8 pixels a unit in each half of the window.
    const float s = float(1 / std::sqrt(2.0));
    const float modelview[16] = {-s, 0, s, 0, s, 0, s, 0, 0, 1, 0, 0, 0, 0, -1000, 1};
    const float projection[16] = {1.0f / 200, 0, 0, 0, 0, 1.0f / 300, 0, 0, 0, 0, -2.0f / 2999, 0,
                                  0, 0, -3001.0f / 2999, 1};
    glDll.glMatrixMode(GL_PROJECTION);
    glDll.glLoadMatrixf(projection);
    glDll.glMatrixMode(GL_MODELVIEW);
    glDll.glLoadMatrixf(modelview);

    const float global[4] = {float(GLOBAL_AMBIENT), float(GLOBAL_AMBIENT), float(GLOBAL_AMBIENT), 1};
    const float diffuse[4] = {float(LIGHT_DIFFUSE), float(LIGHT_DIFFUSE), float(LIGHT_DIFFUSE), 1};
    const float ambient[4] = {float(LIGHT_AMBIENT), float(LIGHT_AMBIENT), float(LIGHT_AMBIENT), 1};
    const float fromX[4] = {1, 0, 0, 0};
    shadeLightCount = 1;
    shadeAmbientSet(global);
    shadeLightSet(0, diffuse, ambient);
    shadeLightTransform(0, fromX, modelview);
    rndSetLighting(1);

    const Matrix4 world = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    for (int p = 0; p < 2; ++p) {
        glDll.glViewport(p * 320, 0, 320, 480);
        shadeMatrixPush(&world);
        meshDraw(mesh, p);
        shadeMatrixPop();
    }
    EXPECT_EQ(rndLightingGet(), 1);

    // Columns in each half (x from the half's left edge): the +x side's base
    // (hull y -50) and stripe (y 0), the +y side's base (x -40); row: hull z -50.
    const int row = 240 + 40;
    const int litBase = 160 + int(std::lround((-50 - 60) * s * 0.8));
    const int litStripe = 160 + int(std::lround((0 - 60) * s * 0.8));
    const int farBase = 160 + int(std::lround((40 + 80) * s * 0.8));
    const int lit = litChannel(1.0), unlit = litChannel(0.0);
    for (int p = 0; p < 2; ++p) {
        const Player& c = players[p];
        const GLTestPixel base = screen.pixel(p * 320 + litBase, row);
        const GLTestPixel stripe = screen.pixel(p * 320 + litStripe, row);
        const GLTestPixel far = screen.pixel(p * 320 + farBase, row);
        EXPECT_TRUE(glTestNear(base, modulated(int(colorRed(c.base)), lit), modulated(int(colorGreen(c.base)), lit),
                               modulated(int(colorBlue(c.base)), lit), 3))
            << "player " << p << " lit base " << base;
        EXPECT_TRUE(glTestNear(stripe, modulated(int(colorRed(c.stripe)), lit),
                               modulated(int(colorGreen(c.stripe)), lit), modulated(int(colorBlue(c.stripe)), lit), 3))
            << "player " << p << " lit stripe " << stripe;
        EXPECT_TRUE(glTestNear(far, modulated(int(colorRed(c.base)), unlit),
                               modulated(int(colorGreen(c.base)), unlit), modulated(int(colorBlue(c.base)), unlit), 3))
            << "player " << p << " far base " << far;
        EXPECT_GT(base.r + base.g + base.b, far.r + far.g + far.b + 100) << "player " << p;
    }
    // Outside the hull nothing is drawn.
    EXPECT_TRUE(glTestNear(screen.pixel(10, 10), 0, 0, 0, 0));
}

INSTANTIATE_TEST_SUITE_P(BothLibraries, FrigateDrawn, ::testing::Values("opengl32.dll", "mrx.dll"),
                         [](const auto& name) { return std::string(name.param[0] == 'o' ? "System" : "InHouse"); });
