// Particles drawn for real on Mesa under the test's X server, on the system
// library and on the in-house one: each type in a known colour at a known
// place, with an orthographic projection in window pixels, read back; and
// the additive colour of a textured billboard brightening it.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <string>
#include <vector>

#include "core/file.h"
#include "core/mem.h"
#include "effects/part.h"
#include "effects/partrender.h"
#include "lifwrite/lifwrite.h"
#include "render/gldll.h"
#include "render/mesh.h"
#include "render/rndscene.h"
#include "render/rndstate.h"
#include "render/tr.h"
#include "render/trload.h"
#include "tests/support/gl_screen.h"
#include "tests/support/temp_folder.h"
#include "tests/support/triangle_mesh.h"

namespace {

// The projection uses the same size, so one unit is one pixel.
constexpr int W = 640, H = 480;

// Each test runs once per library on a fresh window. Tests fill partTemplate, let drawAt create
// and render a single particle, and then read pixels back with y counted upwards.
class ParticlesDrawn : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(screen.open(GetParam(), W, H, &why)) << why;
        ASSERT_TRUE(fileBasePathSet((data.path() + "/").c_str()));
        const std::vector<uint8_t> list = lifwrite::writeList({});
        // An empty texture list is put in the base folder before trInit runs.
        data.write("textures.ll", std::string(list.begin(), list.end()));
        trInit();
        glTestFlat2D();
        glDll.glMatrixMode(GL_PROJECTION);
        glDll.glLoadIdentity();
        glDll.glOrtho(0, W, 0, H, -1000, 1000);
        glDll.glMatrixMode(GL_MODELVIEW);
        glDll.glLoadIdentity();
        // Elements 0, 5, 10 and 15 are the diagonal, so this is the identity and agrees with the
        // modelview matrix just loaded.
        for (int i = 0; i < 16; ++i) {
            rndSceneModelView[i] = i % 5 == 0 ? 1.0f : 0.0f;
        }
        glDll.glClearColor(0, 0, 0, 1);
        glDll.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        partReset();
        // An identity frame at unit scale leaves template positions and sizes in window pixels.
        PartEffectFrame frame{};
        frame.matrix[0] = frame.matrix[5] = frame.matrix[10] = frame.matrix[15] = 1.0f;
        frame.rotation = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        frame.scale = 1.0f;
        partEffectFrameSet(frame);
    }
    void TearDown() override
    {
        for (PartSystem* system : systems) {
            memRelease(system);
        }
        partReset();
        trClose();
        // The path names this test's own folder, so it must not carry over to the next test.
        fileBasePathSet("");
        rndStateReset();
    }
    // A system of one particle drawn at the window point (from the bottom).
    void drawAt(uint32_t type, float x, float y)
    {
        partTemplate.origin = {x, y, 0.0f};
        PartSystem* system = partCreate(type, 1, PART_PLACE_RING);
        systems.push_back(system);
        glDll.glPushMatrix();
        // A billboard already lands at the point through the template's origin, and translating it
        // too would move it twice. The other types get their place from the matrix.
        if (type != PART_BILLBOARD) {
            glDll.glTranslatef(x, y, 0.0f);
        }
        partRender(system);
        glDll.glPopMatrix();
        // Nothing carries over to the next particle: colour, scale and the rest must be set again
        // before each call.
        partReset();
    }
    // The pixel at window point x, y counted from the bottom.
    GLTestPixel at(int x, int y) const { return screen.pixel(x, H - 1 - y); }
    bool anyLit(int x, int y, int reach) const
    {
        // The block starts at its top left corner, hence the flipped y less the reach. A reach of
        // 10 covers 21 by 21 pixels.
        for (const GLTestPixel& p : screen.block(x - reach, H - 1 - y - reach, 2 * reach + 1, 2 * reach + 1)) {
            if (p.r + p.g + p.b > 60) {
                return true;
            }
        }
        return false;
    }
    // Alpha keeps the template's default of 1.
    void colour(float r, float g, float b)
    {
        partTemplate.colour[0] = r;
        partTemplate.colour[1] = g;
        partTemplate.colour[2] = b;
    }
    GLTestScreen screen;
    TempFolder data;
    std::string why;
    std::vector<PartSystem*> systems;
    TriangleMesh triangle{1};
};

TEST_P(ParticlesDrawn, EachTypeShowsItsColourWhereItIs)
{
    colour(1, 0, 0);
    partTemplate.scale = 10.0f; // drawn at three pixels
    drawAt(PART_POINTS, 60, 100);
    colour(0, 1, 0);
    partTemplate.scale = 20.0f;
    drawAt(PART_BILLBOARD, 160, 100); // a disc of radius 20
    colour(0, 0, 1);
    partTemplate.scale = 3.0f;
    // The line runs from y = 100 to 160, so 130 is its middle and 170 lies beyond its end.
    partTemplate.length = 60.0f;
    // The line follows its particle's travel, so it needs some speed; the zeroes below keep that
    // travel straight along +y.
    partTemplate.speedR = 1.0f;
    partTemplate.deltaR[1] = 0.0f;
    partTemplate.deltaRSpread[1] = 0.0f;
    drawAt(PART_LINES, 260, 100); // along +y, its travel
    colour(0, 1, 1);
    partTemplate.scale = 40.0f;
    drawAt(PART_CUBES, 360, 100); // an edge of 20
    ASSERT_NE(triangle.mesh, nullptr) << triangle.error;
    partTemplate.mesh = triangle.mesh;
    partTemplate.scale = 30.0f;
    drawAt(PART_MESH, 460, 100);

    EXPECT_TRUE(glTestNear(at(60, 100), 255, 0, 0, 8)) << at(60, 100);
    // A scale of 10 would reach this pixel if it were not limited.
    EXPECT_EQ(at(60 + 4, 100), (GLTestPixel{0, 0, 0, 255})) << "points are at most three pixels";
    EXPECT_TRUE(glTestNear(at(160, 100), 0, 255, 0, 8)) << at(160, 100);
    EXPECT_TRUE(glTestNear(at(160 + 15, 100), 0, 255, 0, 8)) << "inside the disc";
    EXPECT_EQ(at(160 + 25, 100), (GLTestPixel{0, 0, 0, 255})) << "outside the disc";
    EXPECT_TRUE(glTestNear(at(260, 130), 0, 0, 255, 8)) << at(260, 130);
    EXPECT_EQ(at(260, 170), (GLTestPixel{0, 0, 0, 255})) << "the line ends at its length";
    EXPECT_EQ(at(300, 130), (GLTestPixel{0, 0, 0, 255}));
    EXPECT_TRUE(glTestNear(at(360, 100), 0, 255, 255, 8)) << at(360, 100);
    EXPECT_EQ(at(360 + 14, 100), (GLTestPixel{0, 0, 0, 255})) << "the cube's half edge is 10";
    // Only some light near the point is asked for, not a given pixel or colour.
    EXPECT_TRUE(anyLit(460, 100, 10)) << "the mesh is drawn";
    EXPECT_EQ(at(560, 300), (GLTestPixel{0, 0, 0, 255}));
}

TEST_P(ParticlesDrawn, TheAdditiveColourBrightensATexturedBillboard)
{
    lifwrite::Image glow = lifwrite::solid(8, 8, lifwrite::rgba(255, 255, 255, 200));
    const std::vector<uint8_t> bytes = lifwrite::write(glow);
    data.write("glow.LiF", std::string(bytes.begin(), bytes.end()));
    // Registered without the file extension; trPendingLoad then loads it, which has to happen
    // before drawing.
    const TextureHandle texture = trRegisterName("glow", nullptr, nullptr);
    trPendingLoad();
    // The two billboards differ only in place and added red. The template is filled inside the
    // loop because drawAt resets it.
    for (const bool added : {false, true}) {
        partTemplate.texture = texture;
        partTemplate.rectangle[2] = 8;
        partTemplate.rectangle[3] = 8;
        partTemplate.scale = 40.0f;
        // Dark enough to leave room for the added red: 0.3 + 0.6 stays below 1, so the channel
        // does not saturate.
        colour(0.3f, 0.3f, 0.3f);
        partTemplate.additive = 0;
        partTemplate.addColour[0] = added ? 0.6f : 0.0f;
        drawAt(PART_BILLBOARD, added ? 300 : 150, 200);
    }
    const GLTestPixel plain = at(150, 200);
    const GLTestPixel bright = at(300, 200);
    EXPECT_GT(plain.r, 20) << plain;
    EXPECT_GT(int(bright.r), int(plain.r) + 30) << plain << " against " << bright;
    // Green stands in for the red of both pixels, so only green and blue are really compared; they
    // must match the plain billboard within 12.
    EXPECT_TRUE(glTestNear(GLTestPixel{bright.g, bright.g, bright.b, 255}, plain.g, plain.g, plain.b, 12))
        << "only red is added: " << plain << " against " << bright;
}

INSTANTIATE_TEST_SUITE_P(Libraries, ParticlesDrawn, ::testing::Values("opengl32.dll", "mrx.dll"),
                         [](const ::testing::TestParamInfo<const char*>& param) {
                             // The names come from the first letter, since a test name may not
                             // contain the dot of a file name.
                             return std::string(param.param[0] == 'o' ? "System" : "InHouse");
                         });

} // namespace
