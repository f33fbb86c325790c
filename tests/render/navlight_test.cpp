// Navigation lights on the recording renderer: the blink clock (on 0.5 s,
// off 1.5 s is lit a quarter of the time), a far light as a point of two
// thirds of its colour, a light without a texture as a fading disc, and the
// depth writes and lighting given back.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <string>
#include <vector>

#include "render/meshdraw.h"
#include "render/navlight.h"
#include "render/rndstate.h"
#include "tests/support/fake_gl.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"
#include "universe/univnew.h"

namespace {

class NavLights : public ::testing::Test {
protected:
    void SetUp() override
    {
        light.position = {1.0f, 2.0f, 3.0f};
        light.color = 0xFF3090F0u; // red F0, green 90, blue 30
        light.lightOnTime = 0.5f;
        light.lightOffTime = 1.5f;
        light.startDelay = 0.25f;
        light.size = 4.0f;
        light.minLOD = 1;
        light.texture = -1;
        table = {1, &light};
        statics.navlightStaticInfo = &table;
        entry = {0, light.startDelay, &light};
        status = {1, &entry};
        ship.objtype = OBJ_ShipType;
        ship.statics = &statics;
        ship.rotation = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        ship.navLightStatus = &status;
        universe.time = 100.0f;
        meshFadeSet(0.0f);
        gl.clear();
    }
    void TearDown() override { universe.time = 0.0f; }
    // Draws once at the time; true when the light showed.
    bool drawnAt(float time)
    {
        universe.time = time;
        gl.clear();
        navLightsDraw(&ship);
        return !gl.only({"glBegin"}).empty();
    }
    FakeGL gl;
    NavLightStatic light{};
    NavLightStaticTable table{};
    ShipStatics statics{};
    NavLightPointStatus entry{};
    NavLightStatus status{};
    Ship ship{};
};

TEST_F(NavLights, OnHalfASecondOffOneAndAHalfIsLitAQuarterOfTheTime)
{
    EXPECT_FALSE(drawnAt(100.0f)) << "dark until the start time has passed";
    int lit = 0;
    constexpr int FRAMES = 16 * 80; // 80 s of frames of a sixteenth of a second
    for (int frame = 1; frame <= FRAMES; ++frame) {
        lit += drawnAt(100.0f + float(frame) / 16.0f) ? 1 : 0;
    }
    EXPECT_NEAR(0.25, double(lit) / FRAMES, 0.02);
}

TEST_F(NavLights, AFarLightIsAPointOfTwoThirdsItsColour)
{
    entry.on = 1;
    entry.nextToggle = 1e9f;
    ship.lod = 2;
    navLightsDraw(&ship);
    EXPECT_EQ((std::vector<std::string>{fakeGLCall("glBegin", GLenum(GL_POINTS))}), gl.only({"glBegin"}));
    const std::vector<std::string> colours = gl.only({"glColor4ub"});
    ASSERT_EQ(1u, colours.size());
    EXPECT_EQ(fakeGLCall("glColor4ub", GLubyte(0xA0), GLubyte(0x60), GLubyte(0x20), GLubyte(255)), colours[0]);
    EXPECT_EQ(fakeGLCall("glPointSize", 2.0f), gl.only({"glPointSize"}).at(0));
}

TEST_F(NavLights, ALightWithoutATextureIsAFadingDiscFacingTheCamera)
{
    entry.on = 1;
    entry.nextToggle = 1e9f;
    ship.lod = 1;
    const int lightingBefore = rndSetLighting(1);
    meshFadeSet(0.5f);
    navLightsDraw(&ship);
    meshFadeSet(0.0f);
    EXPECT_EQ((std::vector<std::string>{fakeGLCall("glBegin", GLenum(GL_TRIANGLE_FAN))}), gl.only({"glBegin"}));
    EXPECT_EQ(fakeGLCall("glColor4ub", GLubyte(0xF0), GLubyte(0x90), GLubyte(0x30), GLubyte(127)),
              gl.only({"glColor4ub"}).at(0));
    EXPECT_TRUE(gl.only({"glBindTexture"}).empty());
    EXPECT_EQ((std::vector<std::string>{fakeGLCall("glDepthMask", GLboolean(GL_FALSE)),
                                        fakeGLCall("glDepthMask", GLboolean(GL_TRUE))}),
              gl.only({"glDepthMask"}));
    EXPECT_EQ(1, rndLightingGet()) << "lighting given back";
    rndSetLighting(lightingBefore);
}

} // namespace
