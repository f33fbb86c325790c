// Dust clouds' drawing: the ball meshes (counts, the ellipsoid, a closed
// surface wound outwards, the jitter), the brightening by charge, and a
// cloud's drawing (the mesh level by detail and blending, a cloud outside the
// view drawn not at all, fog switched off around it).
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <utility>

#include "core/rng.h"
#include "effects/cloud.h"
#include "effects/cloudbolt.h"
#include "effects/clouddraw.h"
#include "render/glcap.h"
#include "tests/support/fake_gl.h"

namespace {

// The ball tests examine meshes straight from cloudBallBuild and free each one they build, while
// the drawing tests run cloudLightningDraw against a fake GL and count the recorded calls. The two
// are tied by the triangle count: level n has 8 * n * n triangles, so a drawn ball sends three
// times as many vertices, 216 at level 3 and 96 at level 2. The drawing fixture builds the shared
// meshes before each test and frees them afterwards. Brightening needs neither and is checked on a
// bare look.
TEST(CloudBalls, CountsRefusalsAndAClosedEllipsoidWoundOutwards)
{
    for (int32_t n = 1; n <= CLOUD_BALL_LEVELS; ++n) {
        CloudBallMesh mesh = cloudBallBuild(2.0f, 3.0f, 4.0f, n);
        ASSERT_EQ(mesh.vertexCount, 4 * n * n + 2) << n;
        ASSERT_EQ(mesh.triangleCount, 8 * n * n) << n;
        for (int32_t i = 0; i < mesh.vertexCount; ++i) {
            const Vector3& p = mesh.vertices[i].position;
            // The divisors are the squares of the radii 2, 3 and 4, so each vertex must satisfy
            // the ellipsoid's own equation.
            EXPECT_NEAR(p.x * p.x / 4.0f + p.y * p.y / 9.0f + p.z * p.z / 16.0f, 1.0f, 1e-5f) << n << " " << i;
            EXPECT_NEAR(vecLength(&mesh.vertices[i].normal), 1.0f, 1e-5f);
        }
        // Every edge is shared by two triangles, once in each direction, and
        // every triangle faces away from the centre.
        std::map<std::pair<int32_t, int32_t>, int> edges;
        for (int32_t t = 0; t < mesh.triangleCount; ++t) {
            const int32_t* v = &mesh.triangles[3 * t];
            for (int e = 0; e < 3; ++e) {
                ASSERT_GE(v[e], 0);
                ASSERT_LT(v[e], mesh.vertexCount);
                // The key keeps the direction of the edge, and the modulo closes the triangle from
                // its last corner to its first.
                ++edges[{v[e], v[(e + 1) % 3]}];
            }
            const Vector3& a = mesh.vertices[v[0]].position;
            const Vector3 ab = vecSub(mesh.vertices[v[1]].position, a);
            const Vector3 ac = vecSub(mesh.vertices[v[2]].position, a);
            Vector3 face;
            vecCross(&face, &ab, &ac);
            // The ellipsoid is centred on the origin, so corner a also serves as the outward
            // direction, and a positive dot product means the face is wound outwards.
            EXPECT_GT(vecDot(&face, &a), 0.0f) << n << " triangle " << t;
        }
        for (const auto& [edge, count] : edges) {
            EXPECT_EQ(count, 1) << n;
            // A missing reverse edge would be a hole in the surface or a neighbour wound the other
            // way.
            EXPECT_EQ(edges.count({edge.second, edge.first}), 1u) << n;
        }
        cloudBallFree(&mesh);
    }
    // Levels 0 and 6 lie outside the range that is built, and a radius must be above zero. A
    // refusal gives an empty mesh with null vertices, so there is nothing to free.
    for (const auto& [n, a] : {std::pair{0, 1.0f}, std::pair{6, 1.0f}, std::pair{3, 0.0f}, std::pair{3, -1.0f}}) {
        const CloudBallMesh mesh = cloudBallBuild(a, 1.0f, 1.0f, n);
        EXPECT_EQ(mesh.vertexCount, 0);
        EXPECT_EQ(mesh.vertices, nullptr);
    }
}

TEST(CloudBalls, TheJitterMovesEachVertexAlongTheDiagonalByAStep)
{
    CloudBallMesh mesh = cloudBallBuild(1.0f, 1.0f, 1.0f, 3);
    // A second ball built from the same arguments but left alone gives the positions to measure
    // the offsets from.
    CloudBallMesh plain = cloudBallBuild(1.0f, 1.0f, 1.0f, 3);
    cloudBallJitter(&mesh);
    bool moved = false;
    for (int32_t i = 0; i < mesh.vertexCount; ++i) {
        const Vector3 d = vecSub(mesh.vertices[i].position, plain.vertices[i].position);
        EXPECT_NEAR(d.x, d.y, 1e-6f) << "one offset on all three coordinates";
        EXPECT_NEAR(d.x, d.z, 1e-6f);
        EXPECT_LE(std::fabs(d.x), 9.0f * DUSTCLOUD_RAN_MULTIPLIER + 1e-6f);
        const float steps = d.x / DUSTCLOUD_RAN_MULTIPLIER;
        // Dividing by the multiplier must give a whole number, from -9 to 9 by the limit above;
        // the tolerance covers float rounding.
        EXPECT_NEAR(steps, std::round(steps), 1e-3f);
        moved = moved || d.x != 0.0f;
        EXPECT_EQ(mesh.vertices[i].normal.x, plain.vertices[i].normal.x) << "normals stay";
    }
    // Without this a jitter that did nothing would pass every check in the loop.
    EXPECT_TRUE(moved);
    cloudBallFree(&mesh);
    cloudBallFree(&plain);
}

TEST(CloudLooks, OnlyALookHoldingABoltIsBrightened)
{
    CloudLook look{};
    look.colour = 0xFF2040F0u;
    look.charge = 1.0f;
    EXPECT_EQ(cloudColorBrighten(&look), look.colour) << "no bolt, whatever the charge";
    // Any index other than zero counts as holding a bolt; no pool record is set up for it.
    look.bolts[1] = 5;
    look.charge = 0.25f; // k 0.5: +20
    // Adding 20 (0x14) turns 0x20 into 0x34 and 0x40 into 0x54, while 0xF0 would pass 255 and
    // stops at 0xFF. The alpha byte is unchanged.
    EXPECT_EQ(cloudColorBrighten(&look), 0xFF3454FFu) << "each channel capped at 255";
    look.charge = 0.9f; // k capped at 1: +40
    EXPECT_EQ(cloudColorBrighten(&look), 0xFF4868FFu);
}

struct CloudDrawing : ::testing::Test {
    void SetUp() override
    {
        glCapMrx.inHouse = 0;
        // With both matrices the identity, the visible volume is the cube from -1 to 1, which
        // holds a ball of radius 0.5 at the origin.
        const std::vector<double> identity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        gl.values[GL_MODELVIEW_MATRIX] = identity;
        gl.values[GL_PROJECTION_MATRIX] = identity;
        cloudBoltPoolReset();
        cloudMeshesBuild();
        look.radius = 0.5f;
        look.scale = 1.0f;
        look.colour = 0xFF808080u;
    }
    void TearDown() override { cloudMeshesFree(); }
    size_t vertices() const { return gl.only({"glVertex3f"}).size(); }
    FakeGL gl;
    CloudLook look{};
};

TEST_F(CloudDrawing, TheMeshLevelFollowsTheDetailAndFogIsOffWhileItDraws)
{
    gl.enabled[GL_FOG] = true;
    const struct {
        int32_t detail;
        size_t vertices;
    } cases[] = {{0, 3u * 72u}, {2, 3u * 72u}, {3, 3u * 32u}}; // levels 3 and 2
    for (const auto& k : cases) {
        gl.clear();
        cloudLightningDraw(&look, k.detail);
        EXPECT_EQ(vertices(), k.vertices) << k.detail;
        const std::vector<std::string> fog = gl.only({"glDisable", "glEnable"});
        // Only the first and last calls are fixed, so other states may be switched in between as
        // long as fog goes off first and comes back last.
        EXPECT_EQ(fog.front(), fakeGLCall("glDisable", GLenum(GL_FOG)));
        EXPECT_EQ(fog.back(), fakeGLCall("glEnable", GLenum(GL_FOG)));
        EXPECT_EQ(gl.only({"glColor4ub"}).front(), fakeGLCall("glColor4ub", 128, 128, 128, 127)) << "fast blending";
    }
}

TEST_F(CloudDrawing, ACloudOutsideTheViewDrawsNothing)
{
    // GL matrices are stored by columns, so the 10 is a shift along x. The ball then spans 9.5 to
    // 10.5, well outside the cube.
    gl.values[GL_MODELVIEW_MATRIX] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 10, 0, 0, 1};
    cloudLightningDraw(&look, 0);
    EXPECT_EQ(vertices(), 0u);
    EXPECT_TRUE(gl.only({"glBegin"}).empty());
}

TEST_F(CloudDrawing, TheCloudsBoltsAreDrawnInsideIt)
{
    const int32_t index = cloudBoltFindFree();
    CloudBolt* bolt = cloudBoltFromIndex(index);
    cloudBoltInit(bolt);
    cloudBoltMarkUsed(bolt);
    // A length of 100 gives depth 1 and so two leaves, and at detail 4 each leaf is four line
    // vertices, which makes the 8 added to the ball's 96.
    bolt->end = {0.0f, 0.0f, 100.0f};
    look.bolts[0] = static_cast<uint8_t>(index);
    cloudLightningDraw(&look, 4);
    EXPECT_EQ(vertices(), 3u * 32u + 8u) << "the level-2 ball and a bolt of two leaves as lines";
}

} // namespace
