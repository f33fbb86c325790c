// Engine glows on the recording renderer: an engine that stops halfway
// through growing shrinks from the same size, a glow without a width never
// draws, the burn glow is an untextured disc without the glow texture and
// absent at a tenth of the top speed or less, a hard acceleration marks the
// ribbon segment the next point records, and that segment's cross ribbon is
// drawn darker; the glow's flat shading follows the device's second flag word.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/file.h"
#include "core/mainoptions.h"
#include "core/rng.h"
#include "render/meshdraw.h"
#include "render/rndscene.h"
#include "render/tr.h"
#include "render/trail.h"
#include "render/trailglow.h"
#include "tests/support/fake_gl.h"
#include "tests/support/tweak_kept.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"

namespace {

class EngineGlows : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int e = 0; e < 4; ++e) {
            statics.trailStyle[e] = 0;
            statics.trailWidth[e] = statics.trailHeight[e] = statics.trailAngle[e] = -1.0f;
            statics.trailRibbonAdjust[e] = statics.trailLength[e] = statics.trailScaleCap[e] = -1.0f;
            statics.trailSpriteRadius[e] = statics.trailSpriteOffset[e] = -1.0f;
        }
        statics.trailWidth[0] = statics.trailHeight[0] = 12.0f;
        statics.trailLength[0] = 36.0f; // ribbon factor 3
        statics.engineNozzleOffset[0] = {0, 0, -10};
        statics.maxvelocity = 400.0f;
        statics.shipclass = CLASS_Frigate;
        statics.collision.collspheresize = 50.0f;
        ship.statics = &statics;
        ship.objtype = OBJ_ShipType;
        ship.rotation = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        ship.velocity = {0, 0, 200};
        ship.motionBits = 1;
        ship.drawScale = 1.0f;
        const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        std::memcpy(rndSceneModelView, identity, sizeof identity);
    }
    void TearDown() override
    {
        for (EngineTrail* t : made) {
            trailShipFree(t);
        }
    }
    EngineTrail* glow()
    {
        made.push_back(trailShipCreate(nullptr, &ship, 3, 0));
        return made.back();
    }
    // The length the glow mesh is drawn at (the z of its scale), or -1 when
    // no glow is drawn.
    float drawnLength(EngineTrail* trail)
    {
        gl.clear();
        trailShipDraw(trail, 0, 0);
        const std::vector<std::string> scales = gl.only({"glScalef"});
        if (scales.empty()) {
            return -1.0f;
        }
        float x = 0, y = 0, z = 0;
        EXPECT_EQ(3, std::sscanf(scales[0].c_str(), "glScalef(%f, %f, %f)", &x, &y, &z)) << scales[0];
        EXPECT_EQ(12.0f, x);
        EXPECT_EQ(12.0f, y);
        return z;
    }
    void ticks(EngineTrail* trail, int count)
    {
        for (int i = 0; i < count; ++i) {
            trailShipUpdate(trail);
        }
    }
    FakeGL gl;
    ShipStatics statics{};
    Ship ship{};
    std::vector<EngineTrail*> made;
};

TEST_F(EngineGlows, AnEngineThatStopsHalfwayThroughGrowingShrinksFromTheSameSize)
{
    EngineTrail* trail = glow();
    EXPECT_EQ(TRAIL_GLOW_OFF, trail->glowState);
    EXPECT_EQ(0.023f, drawnLength(trail)) << "a glow just started has its least length";
    EXPECT_EQ(TRAIL_GLOW_GROWING, trail->glowState);
    EXPECT_EQ(16, trail->glowCountdown);
    ticks(trail, 10);
    const float growing = drawnLength(trail);
    EXPECT_FLOAT_EQ((1.0f - 6.0f / 16.0f) * 3.0f * 12.0f, growing);

    ship.motionBits = 0;
    const float shrinking = drawnLength(trail);
    EXPECT_EQ(TRAIL_GLOW_SHRINKING, trail->glowState);
    EXPECT_EQ(10, trail->glowCountdown);
    EXPECT_FLOAT_EQ(growing, shrinking);

    ticks(trail, 10);
    EXPECT_EQ(TRAIL_GLOW_OFF, trail->glowState);
    EXPECT_EQ(-1.0f, drawnLength(trail)) << "a shrunk glow draws nothing";

    ship.motionBits = 1;
    drawnLength(trail);
    ticks(trail, 16);
    EXPECT_EQ(TRAIL_GLOW_ON, trail->glowState);
    EXPECT_FLOAT_EQ(36.0f, drawnLength(trail)) << "grown, the glow is its width times its ribbon factor";
}

// The exponent is the base plus the next draw of the glow's stream (13) as a
// remainder by the range in ten-thousandths, for ranges small and large and
// changing between updates; a range under a ten-thousandth draws nothing.
TEST_F(EngineGlows, TheExponentIsTheBasePlusTheDrawsRemainderByTheRange)
{
    TweakTableKept kept(trailTweakTable);
    constexpr int stream = 13;
    EngineTrail* trail = glow();
    const float ranges[] = {0.6f, 0.0001f, 0.0003f, 1.0f, 3.2768f, 6.5537f, 200000.0f, 0.00005f, 0.6f};
    for (const float range : ranges) {
        TRAIL_EXPONENT_RANGE = range;
        const auto divisor = int32_t(range * 10000.0f);
        for (int i = 0; i < 200; ++i) {
            std::array<uint32_t, 5> before{};
            rngStateGet(stream, &before[0], &before[1], &before[2], &before[3], &before[4]);
            const uint32_t draw = rngNext(stream);
            rngStateSet(stream, before[0], before[1], before[2], before[3], before[4]);
            const float expected =
                TRAIL_EXPONENT_BASE + (divisor > 0 ? float(draw % uint32_t(divisor)) / 10000.0f : 0.0f);
            trailGlowUpdate(trail);
            ASSERT_EQ(expected, trail->glowExponent) << "range " << range << ", draw " << draw;
            if (divisor <= 0) {
                std::array<uint32_t, 5> after{};
                rngStateGet(stream, &after[0], &after[1], &after[2], &after[3], &after[4]);
                ASSERT_EQ(before, after) << "range " << range << " drew";
            }
        }
    }
}

TEST_F(EngineGlows, AGlowWithoutAWidthNeverDraws)
{
    statics.trailWidth[0] = -1.0f;
    statics.trailLength[0] = -1.0f;
    EngineTrail* trail = glow();
    for (int frame = 0; frame < 20; ++frame) {
        trailShipUpdate(trail);
        trailShipDraw(trail, 0, 0);
    }
    EXPECT_TRUE(gl.only({"glPushMatrix", "glScalef", "glBegin"}).empty());
}

TEST_F(EngineGlows, AStillShipsGlowShrinks)
{
    EngineTrail* trail = glow();
    drawnLength(trail);
    ticks(trail, 16);
    ASSERT_EQ(TRAIL_GLOW_ON, trail->glowState);
    ship.velocity = {0, 0, 0};
    EXPECT_FLOAT_EQ(36.0f, drawnLength(trail)) << "the shrinking starts from full size";
    EXPECT_EQ(TRAIL_GLOW_SHRINKING, trail->glowState);
    EXPECT_EQ(16, trail->glowCountdown);
}

TEST_F(EngineGlows, TheGlowMeshFollowsTheKindAndTheLevel)
{
    // Without meshes loaded nothing is drawn, but the colour is set: kind 3
    // (race 2's engines) blue, the others orange, at alpha 160.
    EngineTrail* orange = glow();
    made.push_back(trailShipCreate(nullptr, &ship, 2, 0));
    EngineTrail* blue = made.back();
    EXPECT_EQ(4, orange->kind);
    EXPECT_EQ(3, blue->kind);
    drawnLength(orange);
    EXPECT_EQ(255, meshOverrideColor[0]) << "the override colour stays until the next glow";
    drawnLength(blue);
    EXPECT_EQ(40, meshOverrideColor[0]);
    EXPECT_EQ(255, meshOverrideColor[2]);
    EXPECT_EQ(160, meshOverrideColor[3]);
    EXPECT_FALSE(meshOverrideOn) << "but is switched off after the draw";
    EXPECT_FALSE(meshGlowFlag);
}

TEST_F(EngineGlows, TheGlowIsShadedFlatOnlyOnDevicesWithTheSecondWordsFlatBit)
{
    const uint32_t caps = mainRendererCaps;
    const uint32_t caps2 = mainRendererCaps2;
    struct Case {
        uint32_t first;
        uint32_t second;
        GLenum shading;
    } const cases[] = {
        {0, 0, GL_SMOOTH},
        {0, 0x4, GL_FLAT},
        {0x4, 0, GL_SMOOTH}, // the first word's bit 4 is about the device list, not the glows
        {0xFFFFFFFBu, 0xFFFFFFFBu, GL_SMOOTH},
    };
    EngineTrail* trail = glow();
    for (const Case& c : cases) {
        mainRendererCaps = c.first;
        mainRendererCaps2 = c.second;
        drawnLength(trail);
        EXPECT_EQ(std::vector<std::string>{fakeGLCall("glShadeModel", c.shading)}, gl.only({"glShadeModel"}))
            << std::hex << c.first << " " << c.second;
    }
    mainRendererCaps = caps;
    mainRendererCaps2 = caps2;
}

// A ribbon engine with a 10-segment description for the burn glow.
class BurnGlows : public EngineGlows {
protected:
    void SetUp() override
    {
        EngineGlows::SetUp();
        for (int p = 0; p < TRAIL_PLAYERS; ++p) {
            for (int k = 0; k < 10; ++k) {
                colours[p][k] = colorRGBA(200, 100, uint32_t(10 * k), 0xFF);
            }
            description.ramps[p] = colours[p];
        }
        description.segments = 10;
        description.granularity = 0;
        made.push_back(trailShipCreate(&description, &ship, 1, 0));
        ribbon = made.back();
    }
    ColorRGBA colours[TRAIL_PLAYERS][10];
    TrailStatic description{};
    EngineTrail* ribbon = nullptr;
};

TEST_F(BurnGlows, WithoutTheGlowTextureTheBurnGlowIsAnUntexturedDisc)
{
    ASSERT_EQ(-1, trailGlowTexture());
    TweakTableKept kept(trailTweakTable);
    RAN_JITTER = 0.0f; // jitter 1
    TrailSegment nozzle{};
    nozzle.rotation = ship.rotation;
    EXPECT_EQ(0, trailGlowBurnDraw(ribbon, &nozzle, 50.0f, &ship, colorRGBA(10, 20, 30, 0)));
    EXPECT_TRUE(gl.only({"glBindTexture"}).empty());
    const std::vector<std::string> begins = gl.only({"glBegin"});
    ASSERT_EQ(1u, begins.size());
    const std::vector<std::string> colour = gl.only({"glColor4ub"});
    ASSERT_FALSE(colour.empty());
    EXPECT_EQ(fakeGLCall("glColor4ub", GLubyte(10), GLubyte(20), GLubyte(30), GLubyte(255)), colour[0])
        << "the ramp's given-entry mark is no transparency";
    // The disc's rim lies at the radius: 50 x 0.2 + 0.5 x 0.82 x 50 x 0.8.
    const std::vector<std::string> vertices = gl.only({"glVertex3f"});
    ASSERT_GE(vertices.size(), 2u);
    float x = 0, y = 0, z = 0;
    ASSERT_EQ(3, std::sscanf(vertices[1].c_str(), "glVertex3f(%f, %f, %f)", &x, &y, &z)) << vertices[1];
    EXPECT_NEAR(50.0f * 0.2f + 0.5f * 0.82f * 50.0f * 0.8f, std::sqrt(x * x + y * y), 1e-3f);
}

TEST_F(BurnGlows, ATenthOfTheTopSpeedOrLessShowsNoBurnGlow)
{
    for (const float speed : {0.0f, 20.0f, 40.0f}) {
        ship.velocity = {0, 0, speed};
        gl.clear();
        TrailSegment nozzle{};
        trailGlowBurnDraw(ribbon, &nozzle, 50.0f, &ship, 0);
        EXPECT_TRUE(gl.only({"glBegin"}).empty()) << speed;
    }
    ship.velocity = {0, 0, 41};
    gl.clear();
    TrailSegment nozzle{};
    trailGlowBurnDraw(ribbon, &nozzle, 50.0f, &ship, 0);
    EXPECT_FALSE(gl.only({"glBegin"}).empty());
}

TEST_F(BurnGlows, AHardAccelerationMarksTheSegmentTheNextPointRecords)
{
    TrailSegment nozzle{};
    ribbon->previousSpeedSq = 0.0f;
    ribbon->speedSq = 350.0f * 350.0f;
    ship.velocity = {0, 0, 350};
    EXPECT_EQ(0, trailGlowBurnDraw(ribbon, &nozzle, 50.0f, &ship, 0)) << "no flare without the energy bolt mesh";

    ASSERT_TRUE(fileBasePathSet(OV_BINARY_DIR "/data/"));
    trInit();
    trailInit();
    ASSERT_NE(nullptr, trailGlowMesh(TRAIL_GLOW_ENERGYBOLT));
    EXPECT_NE(-1, trailGlowTexture());
    struct Case {
        float previous, now, speed;
        int32_t flare;
    } cases[] = {
        {0.0f, 350.0f * 350.0f, 350.0f, 1},   // fast and accelerating
        {350.0f * 350.0f, 350.0f * 350.0f + 8.0f, 350.0f, 0}, // grown by no more than 8
        {0.0f, 300.0f * 300.0f, 300.0f, 0},   // three quarters of the top speed
    };
    for (const Case& c : cases) {
        ribbon->previousSpeedSq = c.previous;
        ribbon->speedSq = c.now;
        ship.velocity = {0, 0, c.speed};
        EXPECT_EQ(c.flare, trailGlowBurnDraw(ribbon, &nozzle, 50.0f, &ship, 0)) << c.speed;
        EXPECT_EQ(c.flare, nozzle.flare);
    }
    EXPECT_FALSE(gl.only({"glBindTexture"}).empty()) << "with the texture the glow is a sprite";

    // The drawing marks the slot being written; the next point keeps the
    // mark and the slot after it starts clear.
    ship.velocity = {0, 0, 350};
    ribbon->previousSpeedSq = 0.0f;
    ribbon->speedSq = 350.0f * 350.0f;
    ribbon->burnCountdown = 5;
    const int32_t slot = ribbon->writeIndex;
    trailShipDraw(ribbon, 0, 0);
    EXPECT_EQ(1, ribbon->segments[slot].flare);
    ribbon->segments[slot + 1].flare = 1;
    trailShipUpdate(ribbon);
    EXPECT_EQ(1, ribbon->segments[slot].flare);
    EXPECT_EQ(slot + 1, ribbon->writeIndex);
    EXPECT_EQ(0, ribbon->segments[slot + 1].flare);

    trailClose();
    EXPECT_EQ(nullptr, trailGlowMesh(TRAIL_GLOW_ENERGYBOLT));
    trClose();
    fileBasePathSet("");
}

// A flare segment's cross ribbon is drawn lowered in value by 64.
TEST_F(BurnGlows, AFlareSegmentsCrossRibbonIsDarker)
{
    TweakTableKept kept(trailTweakTable);
    COLOR_ADJUST = 0; // no colour jitter
    const uint32_t caps2 = mainRendererCaps2;
    mainRendererCaps2 = 0; // a device that draws cross ribbons
    statics.trailStyle[0] = 1;
    made.push_back(trailShipCreate(&description, &ship, 1, 0));
    EngineTrail* cross = made.back();
    ASSERT_EQ(1, cross->kind);
    for (int i = 0; i < 8; ++i) {
        ship.position.z += 10.0f;
        trailShipUpdate(cross);
    }
    // The centre lines of the cross ribbon (alpha 143) in a darkened red.
    const auto darkened = [this] {
        int count = 0;
        for (const std::string& call : gl.only({"glColor4ub"})) {
            int r = 0, g = 0, b = 0, a = 0;
            if (std::sscanf(call.c_str(), "glColor4ub(%d, %d, %d, %d)", &r, &g, &b, &a) == 4 && a == 143) {
                EXPECT_TRUE(r == 200 || (r >= 135 && r <= 136)) << call;
                count += r < 200 ? 1 : 0;
            }
        }
        return count;
    };
    trailShipDraw(cross, 0, 0);
    EXPECT_EQ(0, darkened());
    cross->segments[(cross->writeIndex + 10 - 3) % 10].flare = 1; // the third point drawn
    gl.clear();
    trailShipDraw(cross, 0, 0);
    EXPECT_EQ(8, darkened()) << "both pairs of quads, two centre corners each";
    mainRendererCaps2 = caps2;
}

} // namespace
