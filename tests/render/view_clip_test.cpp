// The view matrix utilities on the recording renderer, and the software
// clipping and projection against a double-precision reference.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "render/clip.h"
#include "render/view.h"
#include "tests/support/fake_gl.h"

namespace {

// Checks the view matrix helpers and the software clipper against values worked out separately.
// The view tests compare the GL calls a FakeGL records, and this array holds the last matrix
// passed to the replaced glMultMatrixd. The clip tests follow a point from the modelview through
// the projection and its outside codes to the window, and compare each stage with a
// double-precision version. Segments are compared with the part of the line that lies inside all
// six planes. Matrices are in OpenGL's column order, so row r of column c is element c * 4 + r.
GLdouble multiplied[16];
// Keeps the matrix itself so it can be compared with a tolerance, and still logs the call so that
// the order of calls stays visible. It writes through fakeGL, so a FakeGL has to be alive.
void captureMultMatrixd(const GLdouble* m)
{
    std::copy(m, m + 16, multiplied);
    fakeGL->calls.push_back("glMultMatrixd");
}

} // namespace

TEST(View, PerspectiveOrthoAndErrorNames)
{
    FakeGL gl;
    // The half height at the near plane is near * tan(angle / 2): 1 * tan 45 = 1 here. The next
    // call gives 10 * tan 30, about 5.77, and twice that for the half width because the aspect is
    // 2.
    viewPerspective(90.0, 1.0, 1.0, 100.0);
    viewPerspective(60.0, 2.0, 10.0, 1000.0);
    viewOrtho2D(0.0, 639.0, 0.0, 479.0);
    const double ymax = 10.0 * std::tan(M_PI / 6.0);
    EXPECT_EQ((std::vector<std::string>{fakeGLCall("glFrustum", -1.0, 1.0, -1.0, 1.0, 1.0, 100.0),
                                        fakeGLCall("glFrustum", -2 * ymax, 2 * ymax, -ymax, ymax, 10.0, 1000.0),
                                        fakeGLCall("glOrtho", 0.0, 639.0, 0.0, 479.0, -1.0, 1.0)}),
              gl.calls);
    // The named codes run from 1280 to 1285; the values 1286 and 7 check that anything else gets
    // the fallback text.
    const std::pair<GLenum, const char*> names[] = {
        {0, "no error"},          {1280, "invalid enumeration"}, {1281, "invalid value"}, {1282, "invalid operation"},
        {1283, "stack overflow"}, {1284, "stack underflow"},     {1285, "out of memory"}, {1286, "unknown error"},
        {7, "unknown error"},
    };
    for (const auto& [code, name] : names) {
        EXPECT_STREQ(name, viewGLErrorName(code)) << code;
    }
}

TEST(View, LookAtTurnsWorldDirectionsIntoTheCameraFrame)
{
    FakeGL gl;
    glDll.glMultMatrixd = captureMultMatrixd;
    // From (0, 0, 10) at the origin, up +y: the identity rotation.
    viewLookAt(0, 0, 10, 0, 0, 0, 0, 1, 0);
    const double identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    for (int i = 0; i < 16; i++) {
        EXPECT_NEAR(identity[i], multiplied[i], 1e-4) << i;
    }
    // The move by the negated eye comes after the rotation, so it is the last call. The zeros are
    // written as -0.0 because negating 0 gives that, and the calls are compared as text.
    EXPECT_EQ(fakeGLCall("glTranslated", -0.0, -0.0, -10.0), gl.calls.back());

    // From +x towards the origin: the camera's z is +x, its x is -z (up +y).
    viewLookAt(5, 0, 0, 0, 0, 0, 0, 1, 0);
    // Here z is (1, 0, 0), and up cross z is (0, 0, -1), which makes the x row's third element -1.
    EXPECT_NEAR(-1.0, multiplied[8], 1e-3); // x row, world z
    EXPECT_NEAR(1.0, multiplied[2], 1e-3);  // z row, world x
    EXPECT_NEAR(1.0, multiplied[5], 1e-3);  // y row, world y

    // Up along the view direction: x and y stay zero vectors.
    viewLookAt(0, 0, 10, 0, 0, 0, 0, 0, 1);
    // The cross product of up and the view direction is zero here. Exact zeros also show that no
    // division by its length took place, since that would leave NaN.
    for (int i : {0, 1, 4, 5, 8, 9}) {
        EXPECT_EQ(0.0, multiplied[i]) << i;
    }
    EXPECT_NEAR(1.0, multiplied[10], 1e-3);
}

namespace {

// The reference: the same pipeline in double precision with the full
// matrix product.
struct Reference {
    double clip[4];
    uint8_t code;
};

// Takes w as 1 whatever the tested code is given, and returns the clip point with its outside
// code.
Reference referenceProject(const float* mv, const float* p, const Vector3& v)
{
    const double in[4] = {v.x, v.y, v.z, 1.0};
    double eye[4];
    for (int r = 0; r < 4; r++) {
        eye[r] = 0;
        for (int c = 0; c < 4; c++) {
            eye[r] += double(mv[c * 4 + r]) * in[c];
        }
    }
    Reference out{};
    for (int r = 0; r < 4; r++) {
        for (int c = 0; c < 4; c++) {
            out.clip[r] += double(p[c * 4 + r]) * eye[c];
        }
    }
    const double* q = out.clip;
    // The comparisons are strict, so a point exactly on a plane counts as inside. With a negative
    // w both bits of a pair can be set: x = 0 and w = -1 is right of -1 and also left of 1.
    out.code =
        uint8_t((q[0] > q[3] ? CLIP_RIGHT : 0) | (q[0] < -q[3] ? CLIP_LEFT : 0) | (q[1] > q[3] ? CLIP_TOP : 0) |
                (q[1] < -q[3] ? CLIP_BOTTOM : 0) | (q[2] > q[3] ? CLIP_FAR : 0) | (q[2] < -q[3] ? CLIP_NEAR : 0));
    return out;
}

// glFrustum(-1, 1, -0.75, 0.75, 1, 1000) and a turned, moved modelview.
const float frustum[16] = {1, 0, 0, 0, 0, 1.0f / 0.75f, 0, 0, 0, 0, -1001.0f / 999.0f, -1, 0, 0, -2000.0f / 999.0f, 0};
// Turns about y and then moves by (3, -2, -50), which puts the world's origin in front of a camera
// that looks along -z.
const float modelview[16] = {0.8f, 0, -0.6f, 0, 0, 1, 0, 0, 0.6f, 0, 0.8f, 0, 3, -2, -50, 1};
const int32_t viewport[4] = {0, 0, 640, 480};

class Clip : public ::testing::Test {
protected:
    FakeGL gl;
    // clipLineDraw and clipLineDrawStrip take no viewport argument, so the recorder has to hold
    // one for them.
    void SetUp() override { gl.values[GL_VIEWPORT] = {0, 0, 640, 480}; }
    // The window point of a reference clip point.
    static Vector3 window(const double* q)
    {
        // Depth runs from 0 at the near plane to 65535 at the far one, and y grows upwards without
        // a flip.
        return {float(320.0 + 320.0 * q[0] / q[3]), float(240.0 + 240.0 * q[1] / q[3]),
                float(32767.5 + 32767.5 * q[2] / q[3])};
    }
};

} // namespace

TEST_F(Clip, RandomPointsProjectAsTheReference)
{
    // A fixed seed repeats the same points on each run, so a failure can be reproduced.
    std::mt19937 random(7);
    std::uniform_real_distribution<float> coordinate(-120.0f, 120.0f);
    // A general projection takes the full product.
    float general[16];
    std::copy(frustum, frustum + 16, general);
    // This element is 0 in a plain frustum. It adds a quarter of the eye's w to the clip x, which
    // a shortcut made for frustums would miss.
    general[12] = 0.25f;
    Vector3 scale;
    Vector3 offset;
    clipViewportMapping(viewport, &scale, &offset);
    for (const float* projection : {frustum, static_cast<const float*>(general)}) {
        for (int n = 0; n < 500; n++) {
            const Vector3 point = {coordinate(random), coordinate(random), coordinate(random)};
            const Reference ref = referenceProject(modelview, projection, point);
            // The input w is 0 while the reference uses 1, so clipPointsTransform must ignore the
            // given w and still apply the translation.
            const Vector4 in = {point.x, point.y, point.z, 0.0f};
            Vector4 eye;
            Vector4 clip;
            uint8_t code = 0;
            uint8_t any = 0;
            // The AND over all points has to start with every bit set, and the OR above it with
            // none.
            uint8_t every = CLIP_ALL;
            clipPointsTransform(1, &in, &eye, modelview);
            clipPointsProject(1, &eye, &clip, &code, &any, &every, projection);
            const float got[4] = {clip.x, clip.y, clip.z, clip.w};
            for (int i = 0; i < 4; i++) {
                // The tolerance grows with the value, about 0.1 at 100, because float rounding
                // grows with it too.
                ASSERT_NEAR(ref.clip[i], got[i], 1e-3 * (1.0 + std::fabs(ref.clip[i])));
            }
            // Points within a hair of a plane may fall either way.
            if (std::fabs(std::fabs(ref.clip[0]) - ref.clip[3]) > 1e-2 &&
                std::fabs(std::fabs(ref.clip[1]) - ref.clip[3]) > 1e-2 &&
                std::fabs(std::fabs(ref.clip[2]) - ref.clip[3]) > 1e-2) {
                ASSERT_EQ(ref.code, code);
            }
            EXPECT_EQ(code, any);
            EXPECT_EQ(code, every);
            if (code == 0) {
                Vector3 out;
                clipPointsToWindow(1, &clip, &code, &out, scale, offset, 0);
                const Vector3 expected = window(ref.clip);
                EXPECT_NEAR(expected.x, out.x, 0.01);
                EXPECT_NEAR(expected.y, out.y, 0.01);
                // Depth spans 65535 steps against a few hundred pixels, so its float error is
                // allowed to be larger.
                EXPECT_NEAR(expected.z, out.z, 0.5);
            }
        }
    }
}

TEST_F(Clip, OrAndOfSeveralPointsAndTheWindowRules)
{
    // The first point has x above w, the second y below -w. In the third everything is 0, so no
    // strict comparison holds and its code is 0.
    const Vector4 clip[3] = {{2, 0, 0, 1}, {0, -3, 0, 1}, {0, 0, 0, 0}};
    uint8_t codes[3] = {0x40, 0, 0};
    uint8_t any = 0x80;
    uint8_t every = CLIP_ALL;
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    clipPointsProject(3, clip, const_cast<Vector4*>(clip), codes, &any, &every, identity);
    EXPECT_EQ(0x40 | CLIP_RIGHT, codes[0]) << "codes are ORed into the bytes";
    EXPECT_EQ(CLIP_BOTTOM, codes[1]);
    EXPECT_EQ(0, codes[2]);
    EXPECT_EQ(0x80 | CLIP_RIGHT | CLIP_BOTTOM, any);
    // The third point's code of 0 is enough to clear the AND.
    EXPECT_EQ(0, every);

    Vector3 scale;
    Vector3 offset;
    clipViewportMapping(viewport, &scale, &offset);
    Vector3 out[3] = {{9, 9, 9}, {9, 9, 9}, {9, 9, 9}};
    clipPointsToWindow(3, clip, codes, out, scale, offset, 0);
    EXPECT_EQ(9.0f, out[0].x) << "outside points are left alone";
    EXPECT_EQ(9.0f, out[1].x);
    EXPECT_EQ(0.0f, out[2].x) << "w = 0 maps to (0, 0, 0)";
    EXPECT_EQ(0.0f, out[2].z);
    // With the last argument 1 the codes are ignored: x = 2 at w = 1 maps to 320 + 320 * 2 = 960,
    // outside the 640 wide window.
    clipPointsToWindow(3, clip, codes, out, scale, offset, 1);
    EXPECT_EQ(960.0f, out[0].x) << "all maps every point";
}

TEST_F(Clip, RandomSegmentsClipToTheVisiblePart)
{
    std::mt19937 random(11);
    std::uniform_real_distribution<float> coordinate(-3.0f, 3.0f);
    for (int n = 0; n < 2000; n++) {
        // The two ends come first; the other slots are room for the points made by cutting, and a
        // and b then tell which points bound the visible part.
        Vector4 points[CLIP_SEGMENT_POINTS] = {};
        for (int e = 0; e < 2; e++) {
            // w runs from -1.5 to 4.5, so some ends lie behind the camera.
            const float w = coordinate(random) + 1.5f;
            points[e] = {coordinate(random), coordinate(random), coordinate(random), w};
        }
        // The reference works on copies taken before the call, because clipSegments may write to
        // the array.
        const Vector4 a0 = points[0];
        const Vector4 b0 = points[1];
        // The reference: the visible parameter range of the segment by
        // Liang-Barsky in double precision.
        double t0 = 0.0;
        double t1 = 1.0;
        bool visible = true;
        for (int plane = 0; plane < 6 && visible; plane++) {
            const auto d = [plane](const Vector4& p) {
                const double c[3] = {p.x, p.y, p.z};
                // The distance to a plane, negative outside: even planes test w - c, odd ones w +
                // c, and plane / 2 picks x, y or z.
                return plane % 2 == 0 ? double(p.w) - c[plane / 2] : c[plane / 2] + double(p.w);
            };
            const double da = d(a0);
            const double db = d(b0);
            if (da < 0 && db < 0) {
                visible = false;
            } else if (da < 0) {
                // The segment comes in through this plane. With da = -1 and db = 3 it crosses at
                // -1 / -4 = 0.25, and the latest entry counts.
                t0 = std::max(t0, da / (da - db));
            } else if (db < 0) {
                // Here it leaves, and the earliest exit counts: da = 3 and db = -1 give 0.75.
                t1 = std::min(t1, da / (da - db));
            }
        }
        int a = 0;
        int b = 1;
        const int result = clipSegments(points, &a, &b);
        if (!visible) {
            ASSERT_EQ(0, result) << n;
            continue;
        }
        // The segment enters one plane after it has left another, so no part is inside all six,
        // although neither end test ruled it out.
        if (t0 > t1 + 1e-4) {
            ASSERT_EQ(0, result) << n << ": outside past a corner";
            continue;
        }
        if (t0 > t1 - 1e-4) {
            continue; // touches the volume: either answer
        }
        ASSERT_EQ(1, result) << n;
        ASSERT_GE(a, 0);
        ASSERT_LT(b, CLIP_SEGMENT_POINTS);
        const auto at = [&](double t) {
            return Vector4{float(a0.x + t * (b0.x - a0.x)), float(a0.y + t * (b0.y - a0.y)),
                           float(a0.z + t * (b0.z - a0.z)), float(a0.w + t * (b0.w - a0.w))};
        };
        const Vector4 ea = at(t0);
        const Vector4 eb = at(t1);
        // The order of the ends must hold: a belongs to the first point and b to the second.
        EXPECT_NEAR(ea.x, points[a].x, 1e-3) << n;
        EXPECT_NEAR(ea.w, points[a].w, 1e-3) << n;
        EXPECT_NEAR(eb.y, points[b].y, 1e-3) << n;
        EXPECT_NEAR(eb.z, points[b].z, 1e-3) << n;
    }
}

TEST_F(Clip, ASegmentBehindTheCameraIsCutAtTheNearPlane)
{
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // From 10 in front of the camera to 5 behind it.
    Vector3 a;
    Vector3 b;
    ASSERT_EQ(1, clipLineDraw({0, 0, -10}, {0.5f, 0, 5}, identity, frustum, &a, &b));
    EXPECT_NEAR(320.0f, a.x, 0.01f);
    EXPECT_NEAR(0.0f, b.z, 1.0f) << "the cut end lies on the near plane";
    // The cut falls at z = -1, 9/15 of the way along: x = 0.5 * 0.6 = 0.3 at w = 1, so b.x is
    // about 416.
    EXPECT_GT(b.x, 320.0f);
    // Wholly behind: nothing.
    EXPECT_EQ(0, clipLineDraw({0, 0, 5}, {1, 0, 6}, identity, frustum, &a, &b));
    // Wholly inside: both ends mapped as they are.
    ASSERT_EQ(1, clipLineDraw({0, 0, -10}, {-1, 0, -10}, identity, frustum, &a, &b));
    EXPECT_NEAR(320.0f, a.x, 0.01f);
    // x = -1 at w = 10 gives 320 - 32 = 288.
    EXPECT_NEAR(288.0f, b.x, 0.01f);

    // One point of a strip: outside is refused unless forced.
    Vector3 out = {9, 9, 9};
    EXPECT_EQ(0, clipLineDrawStrip({0, 0, 5}, &out, identity, frustum, 0));
    // A refused point still overwrites the output, so the 9 is gone.
    EXPECT_EQ(0.0f, out.x);
    EXPECT_EQ(1, clipLineDrawStrip({0, 0, -10}, &out, identity, frustum, 0));
    EXPECT_NEAR(320.0f, out.x, 0.01f);
    // On the camera's plane w is 0: (0, 0, 0).
    EXPECT_EQ(1, clipLineDrawStrip({1, 0, 0}, &out, identity, frustum, 1));
    EXPECT_EQ(0.0f, out.x);
}

TEST_F(Clip, BoxesAgainstTheCurrentView)
{
    // clipBoxVisible is given no matrices, so both have to be in the recorder before the calls.
    gl.values[GL_MODELVIEW_MATRIX] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    gl.values[GL_PROJECTION_MATRIX].assign(frustum, frustum + 16);
    struct Case {
        Vector3 corner;
        float sx, sy, sz;
        // The expected result is 1 for a box that is out of view and 0 for one that may be seen.
        int outside;
        const char* what;
    };
    // Each box runs from its corner in the positive directions. In the third, no corner is in
    // view: at z = -20 the view reaches from x = -20 to 20 and the corners are at -100 and 100.
    // They miss on different sides, though, so no single plane rules the box out.
    const Case cases[] = {
        {{-1, -1, -12}, 2, 2, 2, 0, "in front"},
        {{-100, 50, -20}, 200, 10, 5, 1, "across the left plane, all above the top"},
        {{-100, -5, -20}, 200, 10, 5, 0, "across the left and right planes, in the middle"},
        {{-5, -5, 2}, 10, 10, 3, 1, "behind the camera"},
        {{-5, -5, -5}, 10, 10, 10, 0, "round the camera"},
        {{-1, -1, -2000}, 2, 2, 2, 1, "beyond the far plane"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.outside, clipBoxVisible(c.corner, c.sx, c.sy, c.sz)) << c.what;
    }
}
