// Software vertex shading: lit colours as a table of cases against the
// formula, brightness steps, the exponents, the override blend and modes,
// the light-transform stack (and its refusal past ten levels), and the
// matrix inverse.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "render/meshdraw.h"
#include "render/shade.h"
#include "tests/support/fake_gl.h"

namespace {

// Doubles as the expected result of inverting a singular matrix, and as both matrices of the
// direct shadeVerticesLit calls.
const float IDENTITY[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// The shading state is global and outlives a test, so SetUp and TearDown both bring back the
// brightness, light count, ambient and override. The tests set up grey lights with setLights, then
// read a colour back as bytes.
class Shade : public ::testing::Test {
protected:
    void SetUp() override
    {
        shadeInit();
        shadeLightCount = 1;
        shadeOverrideEnable(0.0f);
        shadeOverrideColorSet(0xFFFFFFFF);
        meshFading = false;
    }
    void TearDown() override
    {
        shadeInit();
        shadeLightCount = 1;
        const float ambient[4] = {0.2f, 0.2f, 0.2f, 1.0f};
        shadeAmbientSet(ambient);
        // Off again, as the scene leaves it after each ship it draws.
        shadeOverrideEnable(0.0f);
        shadeOverrideColorSet(0xFFFFFFFF);
    }
    // One light along +z (world), global ambient g, light ambient la, light
    // diffuse ld, material ambient ma and diffuse md, all grey.
    void setLights(float g, float la, float ld, float ma, float md, float alpha = 1.0f)
    {
        const float global[4] = {g, g, g, 1};
        const float lightDiffuse[4] = {ld, ld, ld, 1}, lightAmbient[4] = {la, la, la, 1};
        const float materialAmbient[4] = {ma, ma, ma, 1}, materialDiffuse[4] = {md, md, md, alpha};
        const float position[4] = {0, 0, 1, 0};
        shadeAmbientSet(global);
        shadeLightSet(0, lightDiffuse, lightAmbient);
        // Both lights get the same values, so shadeLightCount alone decides how much light there
        // is: with a count of 2, the ambient and diffuse terms double.
        shadeLightSet(1, lightDiffuse, lightAmbient);
        shadeLightTransform(0, position, IDENTITY);
        shadeLightTransform(1, position, IDENTITY);
        shadeMaterialSet(materialAmbient, materialDiffuse);
        Matrix4 identity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        shadeMatrixPush(&identity); // object directions follow the world ones
        // The pop brings the depth back to where it was, which the stack test relies on when it
        // expects depth 1 after its first push.
        shadeMatrixPop();
        shadeFrameSetup();
    }
    static uint8_t red(const Vector3& n)
    {
        // With grey lights and materials the red byte stands for all three channels.
        uint8_t c[4];
        shadeNormalColorGet(&n, c);
        return c[0];
    }
};

TEST_F(Shade, LitColoursFollowTheFormula)
{
    // The expected value is (g x ma + lights x la x ma) x 255, plus level x 127, plus lights x ld
    // x md x cosine x 255. The row "facing the light" gives 38.25 + 19.05 + 127.5 = 184.8, which
    // is drawn as 184.
    struct Case {
        const char* what;
        float level, g, la, ld, ma, md;
        Vector3 normal;
        int lights;
        double expected; // before truncation
    } cases[] = {
        {"facing away: exactly the ambient term", 0.15f, 0.2f, 0.1f, 1.0f, 0.5f, 0.8f, {0, 0, -1}, 1,
         (0.2 * 0.5 + 0.1 * 0.5) * 255 + 19.05},
        {"no brightness, no ambient: black", 0.0f, 0, 0, 1.0f, 0.5f, 0.8f, {1, 0, 0}, 1, 0},
        {"no ambient: the brightness alone", 0.15f, 0, 0, 1.0f, 0.5f, 0.8f, {0, 1, 0}, 1, 19.05},
        {"facing the light", 0.15f, 0.2f, 0.1f, 1.0f, 0.5f, 0.5f, {0, 0, 1}, 1,
         (0.2 * 0.5 + 0.1 * 0.5) * 255 + 19.05 + 0.5 * 255},
        {"at 60 degrees", 0.0f, 0.0f, 0.0f, 0.8f, 0.5f, 0.5f, {0, std::sqrt(0.75f), 0.5f}, 1, 0.4 * 255 * 0.5},
        {"two lights add", 0.0f, 0.0f, 0.1f, 0.4f, 1.0f, 0.5f, {0, 0, 1}, 2, 2 * 0.1 * 255 + 2 * 0.2 * 255},
        {"capped at 255", 0.15f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, {0, 0, 1}, 2, 255},
        {"no lights: only the global ambient", 0.0f, 0.4f, 1.0f, 1.0f, 1.0f, 1.0f, {0, 0, 1}, 0, 0.4 * 255},
    };
    for (const Case& c : cases) {
        // The setter takes hundredths. Rounding keeps a float product a hair under 15 from turning
        // into 14.
        shadeBrightnessSet(int32_t(std::lround(c.level * 100)));
        shadeLightCount = c.lights;
        setLights(c.g, c.la, c.ld, c.ma, c.md);
        // The cap comes before the truncation. The 1e-4 lifts values that should be whole but land
        // just below in floating point, so that 50.99999 counts as 51.
        const int expected = int(std::min(c.expected, 255.0) + 1e-4);
        // The match must be exact unless the 1e-4 carried the value over a whole number; then the
        // shader's own rounding may fall on either side and one step is allowed.
        EXPECT_NEAR(red(c.normal), expected, expected == int(c.expected) ? 0 : 1) << c.what;
    }
}

TEST_F(Shade, AlphaComesFromTheMaterial)
{
    setLights(0.2f, 0, 1, 1, 1, 0.5f);
    uint8_t c[4];
    const Vector3 n = {0, 0, 1};
    shadeNormalColorGet(&n, c);
    // 0.5 x 255 is 127.5, and the fraction is dropped.
    EXPECT_EQ(c[3], 127);
    setLights(0.2f, 0, 1, 1, 1, 3.0f);
    shadeNormalColorGet(&n, c);
    // 3.0 x 255 is 765, which must stop at 255; wrapped into a byte it would read 253.
    EXPECT_EQ(c[3], 255);

    FakeGL gl;
    shadeNormalColor(&n);
    // c still holds the colour computed just above, so the call that reaches GL must carry the
    // same four bytes.
    EXPECT_EQ(gl.calls.back(), fakeGLCall("glColor4ub", c[0], c[1], c[2], c[3]));
}

TEST_F(Shade, BrightnessSteps)
{
    // 15 is what shadeInit leaves behind. The offset is the brightness times 127: 0.15 x 127 =
    // 19.05.
    EXPECT_EQ(shadeBrightnessGet(), 15); // 0.15
    EXPECT_FLOAT_EQ(shadeBrightnessOffset, 19.05f);
    // Starting at 0.03, a step down of 0.05 would go below zero; both the brightness and its
    // offset must stop at 0.
    shadeBrightnessSet(3);
    shadeDarken();
    EXPECT_EQ(shadeBrightness, 0.0f);
    EXPECT_EQ(shadeBrightnessOffset, 0.0f);
    shadeBrightnessSet(190);
    shadeBrighten();
    EXPECT_NEAR(shadeBrightness, 1.95f, 1e-6);
    EXPECT_NEAR(shadeBrightnessOffset, 127 * 1.95f, 1e-4);
}

TEST_F(Shade, OverrideBlendsTheLitColour)
{
    // With neither brightness nor ambient, the lit colour is the diffuse term alone and the blend
    // can be worked out by hand.
    shadeBrightnessSet(0);
    setLights(0, 0, 1, 1, 200.0f / 255.0f); // facing the light: 200
    shadeOverrideColorSet(colorRGBA(100, 0, 0));
    shadeOverrideEnable(0.5f);
    const Vector3 n = {0, 0, 1};
    // 200 x 0.6 + 100 / 256 x 127.5
    EXPECT_EQ(red(n), int(200.0 * 0.6 + 100.0 / 256 * 127.5));
    shadeOverrideEnable(0.05f); // the lit colour is kept whole below 0.1
    // 200 + 4.98 is drawn as 204.
    EXPECT_EQ(red(n), int(200.0 + 100.0 / 256 * 255 * 0.05));
}

TEST_F(Shade, OverrideModes)
{
    shadeLightCount = 1;
    setLights(0, 0, 1, 1, 1);
    const Vector3 n = {0, 0, 1}, p = {0, 0, -10};
    // The alpha starts at 200 and is scaled by the mode's factor. In mode 1, 200 x 2.3 = 460 must
    // be capped at 255, since a byte would wrap it to 204.
    struct Case {
        const char* what;
        int mode;
        int lights;
        int invert;
        int expectedAlpha;
        int expectedGreen;
    } cases[] = {
        {"mode 0 facing the eye", 0, 1, 0, 200, 100},
        {"mode 0 inverted faces away", 0, 1, 1, 0, 100},
        {"mode 1 toward the light: 2.3 capped", 1, 1, 0, 255, 100},
        {"mode 1 without lights", 1, 0, 0, 0, 100},
        {"viewer mode: along the view", 2, 1, 0, 200, 92},
    };
    for (const Case& c : cases) {
        shadeLightCount = c.lights;
        // shadeVerticesLit changes the colour in place, so it is filled afresh for each case.
        uint8_t colour[4] = {50, 100, 150, 200};
        shadeVerticesLit(c.mode, c.invert, &p, &n, colour, IDENTITY, IDENTITY);
        EXPECT_EQ(colour[3], c.expectedAlpha) << c.what;
        EXPECT_EQ(colour[1], c.expectedGreen) << c.what;
        EXPECT_EQ(colour[0], 50) << c.what;
    }
    // Exponent 0 shapes mode 0: at 60 degrees 0.5^11, restored by -1.
    const Vector3 tilted = {0, std::sqrt(0.75f), 0.5f};
    uint8_t colour[4] = {0, 0, 0, 255};
    shadeVerticesLit(0, 0, &p, &tilted, colour, IDENTITY, IDENTITY);
    // 255 x 0.5^11 is about 0.12, so nothing is left after truncation.
    EXPECT_EQ(colour[3], 0);
    shadeAdjustSet(0, 1.0f);
    colour[3] = 255;
    shadeVerticesLit(0, 0, &p, &tilted, colour, IDENTITY, IDENTITY);
    // With an exponent of 1 the alpha is 255 x 0.5 = 127.5, cut to 127.
    EXPECT_EQ(colour[3], 127);
    shadeAdjustSet(0, -1.0f);
    shadeAdjustSet(3, 1.0f); // no such exponent
    colour[3] = 255;
    shadeVerticesLit(0, 0, &p, &tilted, colour, IDENTITY, IDENTITY);
    // Zero again shows two things: -1 restored the steep exponent, and the call with index 3 did
    // not disturb it.
    EXPECT_EQ(colour[3], 0);
    // Exponent 1 (mode 1): 0.5^2 x 2.3 of 100; -1 brings 2 back after a change.
    shadeLightCount = 1;
    shadeAdjustSet(1, 1.0f);
    colour[3] = 100;
    shadeVerticesLit(1, 0, &p, &tilted, colour, IDENTITY, IDENTITY);
    // 100 x 0.5 x 2.3 = 115 with the exponent set to 1; the tolerance covers a product that lands
    // just under the whole number.
    EXPECT_NEAR(colour[3], 115, 1);
    shadeAdjustSet(1, -1.0f);
    colour[3] = 100;
    shadeVerticesLit(1, 0, &p, &tilted, colour, IDENTITY, IDENTITY);
    // Back at exponent 2: 100 x 0.25 x 2.3 = 57.5.
    EXPECT_NEAR(colour[3], 57, 1);
    // Fading scales the alpha.
    meshFading = true;
    meshFadeAlpha = 0.5f;
    colour[3] = 200;
    shadeVerticesLit(0, 0, &p, &n, colour, IDENTITY, IDENTITY);
    // The normal faces the eye, so the mode's factor is 1 whatever the exponent, and the fade
    // alone halves 200.
    EXPECT_EQ(colour[3], 100);
    meshFading = false;
}

TEST_F(Shade, TheStackTurnsLightsIntoObjectSpace)
{
    shadeBrightnessSet(0);
    setLights(0, 0, 1, 1, 1);
    const Vector3 up = {0, 1, 0};
    // The light runs along +z, at a right angle to this normal, and no ambient or brightness hides
    // a wrong direction.
    EXPECT_EQ(red(up), 0);
    // A node turned +90 degrees about x: its +y axis points along world +z.
    const Matrix4 turn = {1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, 5, 6, 7, 1};
    // The matrix also moves by 5, 6, 7. A light direction must take the rotation and ignore that
    // shift, or the colour would not reach a full 255.
    shadeMatrixPush(&turn);
    EXPECT_EQ(shadeMatrixDepth(), 1);
    EXPECT_EQ(red(up), 255);
    shadeMatrixPop();
    EXPECT_EQ(red(up), 0);

    // Ten levels hold: the identity and nine pushes; more are refused, and
    // their pops only undo the refusals.
    const Matrix4 identity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    for (int i = 0; i < 8; ++i) {
        shadeMatrixPush(&identity);
    }
    // The turn goes on last, as the ninth push, so that the colour tells whether the top level is
    // still the one in use.
    shadeMatrixPush(&turn);
    EXPECT_EQ(shadeMatrixDepth(), 9);
    shadeMatrixPush(&identity);
    // Had this second turn been applied, +y would point along world -y and the colour would drop
    // to 0.
    shadeMatrixPush(&turn);
    EXPECT_EQ(shadeMatrixDepth(), 9);
    EXPECT_EQ(red(up), 255);
    shadeMatrixPop();
    shadeMatrixPop();
    EXPECT_EQ(shadeMatrixDepth(), 9);
    EXPECT_EQ(red(up), 255);
    // Two pops have used up the two refusals, so this one takes off a real level, the turn.
    shadeMatrixPop();
    EXPECT_EQ(shadeMatrixDepth(), 8);
    EXPECT_EQ(red(up), 0);
    for (int i = 0; i < 8; ++i) {
        shadeMatrixPop();
    }
    EXPECT_EQ(shadeMatrixDepth(), 0);
}

TEST_F(Shade, InverseTimesMatrixIsTheIdentity)
{
    // A fixed seed gives the same matrices on each run, so a reported trial number can be
    // repeated.
    std::mt19937 random(3);
    std::uniform_real_distribution<float> u(-2.0f, 2.0f);
    for (int trial = 0; trial < 50; ++trial) {
        float m[16];
        for (float& v : m) {
            v = u(random);
        }
        m[0] += 4; // well away from singular
        m[5] += 4;
        m[10] += 4;
        m[15] += 4;
        // Even trials have the last row 0, 0, 0, 1 of an affine transform; odd ones keep a general
        // last row, so both shapes of matrix are inverted.
        if (trial % 2 == 0) {
            m[3] = m[7] = m[11] = 0;
            m[15] = 1;
        }
        float inverse[16];
        shadeMatrixInvert(inverse, m);
        for (int r = 0; r < 4; ++r) {
            for (int c = 0; c < 4; ++c) {
                double sum = 0;
                for (int k = 0; k < 4; ++k) {
                    // Matrices are stored by columns: row r, column c sits at c * 4 + r. The sum
                    // is row r of m times column c of the inverse.
                    sum += double(m[k * 4 + r]) * inverse[c * 4 + k];
                }
                EXPECT_NEAR(sum, r == c ? 1.0 : 0.0, 2e-3) << trial;
            }
        }
    }
    // The second column is twice the first, so the determinant is zero and no inverse exists; the
    // identity must come out instead.
    const float singular[16] = {1, 2, 3, 0, 2, 4, 6, 0, 0, 0, 1, 0, 5, 5, 5, 1};
    float out[16];
    shadeMatrixInvert(out, singular);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(out[i], IDENTITY[i]);
    }
}

} // namespace
