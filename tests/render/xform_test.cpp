// Vertex transformer: the FPU and SIMD routines give the same bits over
// random vertices and matrices (whole groups and short last groups), the
// frustum test, the routine choice from the command line, the work buffers
// and single-point projection.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "core/maincmdline.h"
#include "render/mesh.h"
#include "render/xform.h"

namespace {

// Both matrices follow OpenGL's column order: each run of four floats is a column, so a
// translation sits in elements 12 to 14.
struct Scene {
    std::vector<MeshVertex> vertices;
    float modelview[16];
    float projection[16];
};

// A random rigid modelview with a translation, a random frustum (glFrustum
// form) and vertices spread around the origin.
Scene randomScene(std::mt19937& random, int32_t n)
{
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f), spread(-500.0f, 500.0f);
    Scene s;
    for (int32_t i = 0; i < n; ++i) {
        // The braces evaluate from left to right, so a given seed yields the same vertices on each
        // run and a failure can be repeated.
        s.vertices.push_back({spread(random), spread(random), spread(random), i});
    }
    const float a = unit(random) * 3.0f, b = unit(random) * 3.0f;
    const float ca = std::cos(a), sa = std::sin(a), cb = std::cos(b), sb = std::sin(b);
    // A turn by a about z, then by b about x, with angles within 3 radians. The z translation lies
    // between -2500 and -1500, while a vertex is at most about 866 from the origin, so eye z stays
    // negative and clip w, its negation, never comes near 0.
    const float m[16] = {ca, sa * cb, sa * sb, 0, -sa, ca * cb, ca * sb, 0, 0, -sb, cb, 0,
                         spread(random), spread(random), spread(random) - 2000.0f, 1};
    std::memcpy(s.modelview, m, sizeof m);
    // l falls in -1.5 to -0.5 and r in 0.5 to 1.5, so r - l is at least about 1 and the divisions
    // hold. The sides are drawn separately, which makes the frustum off-centre and fills elements
    // 8 and 9.
    const float l = -1 - unit(random) * 0.5f, r = 1 + unit(random) * 0.5f, bt = -0.75f, t = 0.8f;
    const float nearPlane = 1.0f + std::fabs(unit(random)), farPlane = 35000.0f;
    const float p[16] = {2 * nearPlane / (r - l), 0, 0, 0, 0, 2 * nearPlane / (t - bt), 0, 0,
                         (r + l) / (r - l), (t + bt) / (t - bt), -(farPlane + nearPlane) / (farPlane - nearPlane), -1,
                         0, 0, -2 * farPlane * nearPlane / (farPlane - nearPlane), 0};
    std::memcpy(s.projection, p, sizeof p);
    return s;
}

TEST(Xform, FpuAndSimdGiveTheSameClipCoordinates)
{
    std::mt19937 random(27);
    // Counted in fours, these sizes leave 1, 2, 3, 0, 1, 3, 0, 1 and 0 vertices over, so short
    // groups occur both alone and after whole ones.
    for (int32_t n : {1, 2, 3, 4, 5, 7, 64, 101, 4096}) {
        for (int trial = 0; trial < 8; ++trial) {
            Scene s = randomScene(random, n);
            ASSERT_TRUE(xformProjectionIsFrustum(s.projection));
            const size_t count = static_cast<size_t>(n);
            std::vector<Vector4> eyeF(count), clipF(count), eyeS(count), clipS(count + 1), clipC(count + 1),
                generalF(count), generalS(count);
            const Vector4 guard = {7, 7, 7, 7};
            // The extra last element holds a known pattern. A routine that stored a whole group
            // for a short remainder would overwrite it.
            clipS[size_t(n)] = clipC[size_t(n)] = guard;
            xformModelviewFPU(n, eyeF.data(), s.vertices.data(), s.modelview);
            xformProjectFrustumFPU(n, clipF.data(), eyeF.data(), s.projection);
            xformModelviewSIMD(n, eyeS.data(), s.vertices.data(), s.modelview);
            xformProjectFrustumSIMD(n, clipS.data(), eyeS.data(), s.projection);
            // The combined routine goes from vertices to clip coordinates in one call and must
            // match the two separate steps.
            xformVertexArraySIMD(n, clipC.data(), s.vertices.data(), s.modelview, s.projection);
            xformProjectGeneralFPU(n, generalF.data(), eyeF.data(), s.projection);
            xformProjectGeneralSIMD(n, generalS.data(), eyeS.data(), s.projection);
            // memcmp compares bits, so a difference in the last place, or 0 against -0, already
            // fails.
            ASSERT_EQ(std::memcmp(eyeF.data(), eyeS.data(), count * sizeof(Vector4)), 0) << n;
            ASSERT_EQ(std::memcmp(clipF.data(), clipS.data(), count * sizeof(Vector4)), 0) << n;
            ASSERT_EQ(std::memcmp(clipF.data(), clipC.data(), count * sizeof(Vector4)), 0) << n;
            ASSERT_EQ(std::memcmp(generalF.data(), generalS.data(), count * sizeof(Vector4)), 0) << n;
            for (int32_t i = 0; i < n; ++i) {
                // The bottom row of a frustum matrix is 0, 0, -1, 0, so w is eye z with its sign
                // turned and equality is exact.
                ASSERT_EQ(clipF[size_t(i)].w, -eyeF[size_t(i)].z);
                // The frustum form's zeros make the general product the same.
                ASSERT_FLOAT_EQ(clipF[size_t(i)].x, generalF[size_t(i)].x);
            }
            // Nothing is written past the last vertex.
            ASSERT_EQ(std::memcmp(&clipS[size_t(n)], &guard, sizeof guard), 0);
            ASSERT_EQ(std::memcmp(&clipC[size_t(n)], &guard, sizeof guard), 0);
        }
    }
}

TEST(Xform, OnlyTheFrustumFormPassesTheTest)
{
    std::mt19937 random(5);
    Scene s = randomScene(random, 1);
    EXPECT_EQ(xformProjectionIsFrustum(s.projection), 1);
    // These are the nine entries that are zero in the frustum form. Entries 0, 5, 8, 9, 10 and 14
    // vary with the frustum and are left alone. The matrix is copied afresh for each index, so
    // only one entry is wrong at a time.
    for (int i : {1, 2, 3, 4, 6, 7, 12, 13, 15}) {
        float p[16];
        std::memcpy(p, s.projection, sizeof p);
        p[i] = 1.0f; // an orthographic projection has P[15] = 1
        EXPECT_EQ(xformProjectionIsFrustum(p), 0) << i;
    }
    // Element 11 has to be exactly -1, not merely nonzero. This changes the shared scene, so it
    // comes last.
    s.projection[11] = -0.5f;
    EXPECT_EQ(xformProjectionIsFrustum(s.projection), 0);
}

TEST(Xform, SimdOnlyWhenTheCommandLineAllowsIt)
{
    struct Case {
        int32_t enabled, forced, expected;
    } cases[] = {{0, 0, 0}, {0, 1, 1}, {1, 0, 1}, {1, 1, 1}};
    for (const Case& c : cases) {
        mainSSEEnabled = c.enabled;
        mainSSEForced = c.forced;
        // The two flags are set before this call, because the choice is made from them here.
        xformInit();
        // Every x86-64 processor has SSE: allowed means used.
        EXPECT_EQ(xformSseGet(), c.expected) << c.enabled << c.forced;
        // These two report the choice, not the processor: with both flags off they are 0 although
        // the processor has the feature.
        EXPECT_EQ(xformCpuSSE, c.expected);
        EXPECT_EQ(xformCpuFXSR, c.expected);
    }
    mainSSEEnabled = mainSSEForced = 0;
    xformInit();
    EXPECT_EQ(xformCpuidAvailable(), 1);

    // The chosen routine serves the table's entries.
    std::mt19937 random(9);
    Scene s = randomScene(random, 6);
    std::vector<Vector4> eye(6), clip(6), expected(6), scratch(6);
    for (int flag : {0, 1}) {
        // Whichever routine is chosen, the result must equal the FPU reference bit for bit. Six
        // vertices make one group of four and a rest of two.
        xformSseSet(flag);
        xformVertexArray(6, clip.data(), eye.data(), s.vertices.data(), s.modelview, s.projection);
        xformModelviewFPU(6, scratch.data(), s.vertices.data(), s.modelview);
        xformProjectFrustumFPU(6, expected.data(), scratch.data(), s.projection);
        EXPECT_EQ(std::memcmp(clip.data(), expected.data(), 6 * sizeof(Vector4)), 0) << flag;
    }
    xformSseSet(0);
    xformClose();
}

TEST(Xform, BuffersOnlyGrow)
{
    // The exact 100 expected next needs buffers that are still smaller than that, so this test
    // relies on no larger ones being left over.
    xformBuffersGrow(100);
    EXPECT_EQ(xformBufferCapacity, 100);
    Vector4* eye = xformEyeBuffer;
    Vector4* clip = xformClipBuffer;
    ASSERT_TRUE(eye && clip);
    // Aligned SSE loads and stores fault on an address that is not a multiple of 16.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(clip) % 16, 0u);
    xformBuffersGrow(60);
    EXPECT_EQ(xformBufferCapacity, 100);
    EXPECT_EQ(xformEyeBuffer, eye);
    EXPECT_EQ(xformClipBuffer, clip);
    xformBuffersGrow(200);
    EXPECT_EQ(xformBufferCapacity, 200);
    xformClose();
    EXPECT_EQ(xformBufferCapacity, 0);
}

TEST(Xform, APointProjectsToTheScreen)
{
    // The translation (10, 0, -100) takes the point (10, 5, 50) to eye (20, 5, -50). The result is
    // 40 / 50 and 20 / 50: x and y after the division by w, with no viewport step.
    const float modelview[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 10, 0, -100, 1};
    const float projection[16] = {2, 0, 0, 0, 0, 4, 0, 0, 0, 0, -1, -1, 0, 0, -2, 0};
    const Vector3 point = {10, 5, 50};
    float out[2];
    xformPointProject(out, modelview, projection, &point);
    // Eye (20, 5, -50): clip x 40, y 20, w 50.
    EXPECT_FLOAT_EQ(out[0], 0.8f);
    EXPECT_FLOAT_EQ(out[1], 0.4f);
}

} // namespace
