// 2-D drawing primitives, on the recording renderer and for real in pixels
// at 640 x 480 on both renderer libraries: the pixel mapping, a frame's rows
// and columns, arcs through their points, filled shapes' edges, gradients,
// soft dots and the rectangle geometry.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/main.h"
#include "core/mainoptions.h"
#include "render/glcap.h"
#include "render/gldll.h"
#include "render/prim.h"
#include "render/rndstate.h"
#include "render/tr.h"
#include "tests/support/fake_gl.h"
#include "tests/support/gl_screen.h"

namespace {

// Checks the drawing primitives in two ways. Recorded tests let the calls land in a FakeGL and
// compare them, as text, with calls built by fakeGLCall; Pixels tests draw through each renderer
// library and read the screen back. Both fixtures set the screen size to 640 x 480 first, because
// the mapping from pixels to GL coordinates depends on it. Tests that draw 3-D circle frames call
// primInit before and primClose after, since those frames share a cache of unit circles.
// drawLinesAndCircles serves both fixtures, drawn singly and then as a group.
constexpr float PI = 3.14159265f;

class Recorded : public ::testing::Test {
protected:
    void SetUp() override
    {
        // These are globals that the coordinate mapping reads; the expected values below divide by
        // the same 640 and 480.
        mainScreenWidth = 640;
        mainScreenHeight = 480;
        gl.clear();
    }
    FakeGL gl;
};

TEST_F(Recorded, PixelsMapIntoThemselves)
{
    // Pixel 0 maps to a point 0.325 of a pixel inside the left edge: a pixel is 2 / 640 wide,
    // giving about -0.99898. Y is turned over, so row 0 lies just below +1.
    EXPECT_FLOAT_EQ(0.325f / 640 * 2 - 1, primScreenToGLX(0));
    EXPECT_FLOAT_EQ(1 - 0.325f / 480 * 2, primScreenToGLY(0));
}

TEST_F(Recorded, ArcsRunThroughTheCirclePointsBetweenTheirEnds)
{
    const PrimOval oval{100, 100, 40, 40};
    // Eight segments make a full circle, so a step is pi/4 and the quarter turn needs three
    // points.
    primArcFrame2D(&oval, 0.0f, PI / 2, 1, 8, 0xFFFFFFFFu);
    const std::vector<std::string> vertices = gl.only({"glVertex2f"});
    ASSERT_EQ(3u, vertices.size()) << "0, pi/4 and pi/2";
    const float cx = primScreenToGLX(100), cy = primScreenToGLY(100);
    // Radii are lengths, so they are scaled without the 0.325 pixel offset that positions get. The
    // two differ because the screen is not square.
    const float rx = 40.0f / 640 * 2, ry = 40.0f / 480 * 2;
    // Angle 0 points up and angles grow clockwise, so x takes the sine and y the cosine.
    EXPECT_EQ(fakeGLCall("glVertex2f", cx + rx * std::sin(0.0f), cy + ry * std::cos(0.0f)), vertices[0]);
    EXPECT_EQ(fakeGLCall("glVertex2f", cx + rx * std::sin(PI / 4), cy + ry * std::cos(PI / 4)), vertices[1]);
    EXPECT_EQ(fakeGLCall("glVertex2f", cx + rx * std::sin(PI / 2), cy + ry * std::cos(PI / 2)), vertices[2]);
}

TEST_F(Recorded, GradientsNestOutlinesFromTheFirstColour)
{
    const PrimRect rect{10, 10, 50, 50};
    // Two steps give three outlines: the first colour, the middle and the last colour.
    primRectFrameGradient(&rect, 0, 0xFFFFFFFFu, 0xFF000000u, 2);
    const std::vector<std::string> colours = gl.only({"glColor3ub"});
    ASSERT_EQ(3u, colours.size());
    EXPECT_EQ(fakeGLCall("glColor3ub", GLubyte(255), GLubyte(255), GLubyte(255)), colours[0]);
    EXPECT_EQ(fakeGLCall("glColor3ub", GLubyte(126), GLubyte(126), GLubyte(126)), colours[1]) << "t 0.5";
    EXPECT_EQ(fakeGLCall("glColor3ub", GLubyte(0), GLubyte(0), GLubyte(0)), colours[2]);
    // Each outline sends four vertices, so index 8 is the first corner of the third. It has moved
    // in by one pixel for each outline, from 10 to 12.
    EXPECT_EQ(fakeGLCall("glVertex2f", primScreenToGLX(12), primScreenToGLY(12)), gl.only({"glVertex2f"})[8]);
}

TEST_F(Recorded, SoftDotsArePointsUnderTheirMask)
{
    // Despite the 4x4, the dot spans 6 x 6 points, from two pixels before the given position to
    // three after it.
    primSoftDot4x4(50, 60, 0xFF102030u);
    const std::vector<std::string> points = gl.only({"glVertex2f"});
    ASSERT_EQ(36u, points.size());
    EXPECT_EQ(fakeGLCall("glVertex2f", primScreenToGLX(48), primScreenToGLY(58)), points[0]);
    EXPECT_EQ(fakeGLCall("glVertex2f", primScreenToGLX(53), primScreenToGLY(63)), points[35]);
    const std::vector<std::string> colours = gl.only({"glColor4ub"});
    // Index 14 is 2 x 6 + 2, the point at (50, 60) itself. The colour has red in its low byte, so
    // 0x102030 is sent as 30, 20, 10, and the mask supplies the alpha.
    EXPECT_EQ(fakeGLCall("glColor4ub", GLubyte(0x30), GLubyte(0x20), GLubyte(0x10), GLubyte(158)), colours[14]);
    EXPECT_EQ(fakeGLCall("glColor4ub", GLubyte(0), GLubyte(0), GLubyte(0), GLubyte(255)), colours.back());
    EXPECT_EQ(fakeGLCall("glDisable", GLenum(GL_BLEND)), gl.only({"glEnable", "glDisable"}).back());
}

TEST_F(Recorded, RectangleGeometry)
{
    // The two overlap in y but not in x, where b starts ten pixels to the right of a.
    const PrimRect a{0, 0, 10, 10}, b{20, 5, 30, 8};
    PrimRect out{};
    EXPECT_EQ(&out, primRectClip(&out, &a, &b));
    // Rectangles that miss each other give a width of zero, never a negative one: x0 would be 20
    // but is held at x1, 10.
    EXPECT_EQ(10, out.x0) << "left lowered onto the right edge";
    EXPECT_EQ(10, out.x1);
    EXPECT_EQ(5, out.y0);
    EXPECT_EQ(8, out.y1);
    PrimRect inset{10, 20, 30, 40};
    primRectInset(&inset, 3);
    EXPECT_EQ(13, inset.x0);
    EXPECT_EQ(37, inset.y1);
    // The point comes first, then the line's two ends. Positive means left when looking from the
    // first end to the second.
    EXPECT_GT(primPointLineSide(0.0f, 1.0f, 0.0f, 0.0f, 1.0f, 0.0f), 0.0f) << "left of the line";
    // The point lies beyond the second end, so the line is taken as endless and not as a segment.
    EXPECT_EQ(0.0f, primPointLineSide(2.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f));
}

TEST_F(Recorded, TexturedQuadsReachTheirBottomRow)
{
    const PrimRect rect{10, 20, 30, 40};
    primRectTextured2D(&rect);
    // The plain quad's lower corner is sent at y1 - 1, row 39, whereas the flipped quad below goes
    // to y1 itself, 40.
    EXPECT_EQ(fakeGLCall("glVertex2f", primScreenToGLX(10), primScreenToGLY(39)), gl.only({"glVertex2f"})[1]);
    gl.clear();
    primRectTexturedFlip2D(&rect);
    EXPECT_EQ(fakeGLCall("glVertex2f", primScreenToGLX(10), primScreenToGLY(40)), gl.only({"glVertex2f"})[1]);
    EXPECT_EQ(fakeGLCall("glTexCoord2f", 1.0f, 1.0f), gl.only({"glTexCoord2f"})[2]);
}

TEST_F(Recorded, GLErrorsAreReadUntilNone)
{
    glCapRenderer.type = GLCAP_RENDERER_SOFTWARE;
    // Reading an error clears it, so the first read returns this one and the second returns none,
    // which ends the loop.
    gl.error = GL_INVALID_ENUM;
    primGLErrorReport("here.cpp", 7);
    EXPECT_EQ(2u, gl.only({"glGetError"}).size()) << "one error, then none";
}

TEST_F(Recorded, UnitCirclesAreCachedPerSegmentCountAndAxis)
{
    primInit();
    const Vector3 centre{1.0f, 2.0f, 3.0f};
    primCircleFrame3D(&centre, 10.0f, 16, 0, 0xFFFFFFFFu, PRIM_AXIS_Z);
    // A different radius and the other function still find the first entry: the cached points have
    // radius 1 and are scaled when drawn, so the key is just segment count and axis.
    primCircleFrameZ3D(&centre, 20.0f, 16, 0xFFFFFFFFu);
    EXPECT_EQ(1u, primCircleCache.count);
    primCircleFrame3D(&centre, 10.0f, 16, 0, 0xFFFFFFFFu, PRIM_AXIS_X);
    EXPECT_EQ(2u, primCircleCache.count);
    // New entries go to the end of the list, so the tail is the X-axis circle. The entry belongs
    // to the cache and must not be used after primClose.
    const auto* x = static_cast<const CircleCacheEntry*>(primCircleCache.tail->object);
    // Sixteen segments have seventeen points, the last closing the circle on the first.
    EXPECT_EQ(17, x->pointCount);
    EXPECT_FLOAT_EQ(1.0f, x->points[0].y) << "(0, cos a, sin a)";
    // Point 4 of 16 is a quarter turn, where the sine is 1.
    EXPECT_FLOAT_EQ(1.0f, x->points[4].z);
    primClose();
    EXPECT_EQ(0u, primCircleCache.count);
}

TEST_F(Recorded, SpokesRunToEveryStepOfTheCircle)
{
    primInit();
    const Vector3 centre{0.0f, 0.0f, 0.0f};
    // Radius 1 around the origin makes the vertices sent equal to the cached points, which the
    // loop below relies on.
    primCircleFrame3D(&centre, 1.0f, 16, 4, 0xFFFFFFFFu, PRIM_AXIS_Z);
    const std::vector<std::string> vertices = gl.only({"glVertex3f"});
    // The strip sends 17 points and each spoke two. Point 16 coincides with point 0, so the last
    // spoke lies on the first.
    ASSERT_EQ(17u + 10u, vertices.size()) << "the strip, then five spokes to points 0, 4, 8, 12 and 16";
    const auto* circle = static_cast<const CircleCacheEntry*>(primCircleCache.head->object);
    for (int spoke = 0; spoke < 5; ++spoke) {
        const Vector3& p = circle->points[spoke * 4];
        // The spokes' pairs follow the strip's 17 vertices, centre first, so the rim end is the
        // second of each pair: 18, 20 and so on to 26.
        EXPECT_EQ(fakeGLCall("glVertex3f", p.x, p.y, p.z), vertices[17 + 2 * size_t(spoke) + 1]) << spoke;
    }
    primClose();
}

TEST_F(Recorded, FadedCirclesTakeTheirAlphaByTruncation)
{
    const Vector3 centre{0.0f, 0.0f, 0.0f};
    // 0.5 x 255 is 127.5, and truncation gives 127 where rounding would give 128.
    for (const auto& [alpha, byte] : {std::pair{1.0f, 255}, std::pair{0.5f, 127}}) {
        gl.clear();
        primCircleFillFade3D(&centre, 5.0f, 8, 0xFF0000FFu, alpha);
        EXPECT_EQ(fakeGLCall("glColor4ub", GLubyte(255), GLubyte(0), GLubyte(0), GLubyte(byte)),
                  gl.only({"glColor4ub"})[0]);
        EXPECT_EQ(fakeGLCall("glDisable", GLenum(GL_BLEND)), gl.only({"glDisable"}).back()) << "blending was off";
        // A fan: the centre, eight rim points and the first rim point again to close it.
        EXPECT_EQ(8u + 2u, gl.only({"glVertex3f"}).size());
    }
}

// A group of 3-D lines and circle frames: the line state asked and set once,
// the lines, the circles' segments and the spokes in one line list.
void drawLinesAndCircles()
{
    const Vector3 centre{0.1f, -0.2f, 0.0f};
    for (int i = 0; i < 5; ++i) {
        const Vector3 a{-0.9f + 0.1f * float(i), -0.8f, 0.0f};
        const Vector3 b{0.7f - 0.05f * float(i), 0.6f + 0.05f * float(i), 0.0f};
        // Each line gets its own colour, so a wrong order shows up in the comparison. The mask
        // keeps the product out of the top byte, where the alpha stays 0x80.
        primLine3D(&a, &b, 0x80000000u | (0x3F5Fu * uint32_t(i + 1) & 0xFFFFFFu));
    }
    primCircleFrame3D(&centre, 0.5f, 24, 6, 0xC0FF8040u, PRIM_AXIS_Z);
    primCircleFrameZ3D(&centre, 0.3f, 16, 0xFF40FF40u);
    for (int i = 0; i < 3; ++i) {
        const Vector3 a{-0.6f, 0.7f - 0.2f * float(i), 0.0f};
        const Vector3 b{0.8f, -0.7f + 0.3f * float(i), 0.0f};
        primLine3D(&a, &b, 0xA04080FFu);
    }
}

TEST_F(Recorded, AGroupSetsTheLineStateOnceAndJoinsItsLines)
{
    primInit();
    drawLinesAndCircles();
    const size_t singleBegins = gl.only({"glBegin"}).size();
    const size_t singleAsks = gl.only({"glIsEnabled"}).size();
    const std::vector<std::string> singleVertices = gl.only({"glVertex3f", "glColor4ub"});
    gl.clear();
    primLinesBegin3D();
    drawLinesAndCircles();
    primLinesEnd3D();
    // Eight lines, two circle strips and one list of spokes. The blend state is asked once for
    // each line and each circle, ten times, as the spokes come under their circle's state.
    EXPECT_EQ(11u, singleBegins);
    EXPECT_EQ(10u, singleAsks);
    const std::string lines = fakeGLCall("glBegin", GLenum(GL_LINES));
    EXPECT_EQ((std::vector<std::string>{lines, lines}), gl.only({"glBegin"}))
        << "five lines; then, after the shading is set, the circles' segments, the spokes and three lines";
    EXPECT_EQ(2u, gl.only({"glEnd"}).size());
    EXPECT_EQ(1u, gl.only({"glIsEnabled"}).size());
    EXPECT_EQ(1u, gl.only({"glShadeModel"}).size());
    // The same vertices in the same colours, each circle's inner points
    // twice: as the end of one segment and the start of the next.
    std::vector<std::string> segmented;
    size_t at = 0;
    const std::vector<std::string> grouped = gl.only({"glVertex3f", "glColor4ub"});
    // Rewrites the single calls into the form a group should send; at walks through the singles,
    // one circle per pass.
    for (const int32_t points : {24 + 1, 16 + 1}) {
        // Five lines before the first circle, the 6 + 1 spokes after it.
        const size_t before = points == 25 ? 5 * 3 + 1 : 2 * 7 + 1;
        segmented.insert(segmented.end(), singleVertices.begin() + long(at),
                         singleVertices.begin() + long(at + before));
        at += before;
        // A strip of n points becomes n - 1 separate segments, so 25 points turn into 24 pairs, 48
        // vertices.
        for (int32_t k = 1; k < points; ++k) {
            segmented.push_back(singleVertices[at + size_t(k) - 1]);
            segmented.push_back(singleVertices[at + size_t(k)]);
        }
        at += size_t(points);
    }
    // What is left is the three closing lines, which look the same in a group as alone.
    segmented.insert(segmented.end(), singleVertices.begin() + long(at), singleVertices.end());
    EXPECT_EQ(segmented, grouped);
    // Outside a group each call sets its own state again.
    gl.clear();
    drawLinesAndCircles();
    EXPECT_EQ(singleBegins, gl.only({"glBegin"}).size());
    primClose();
}

// The grey second pass of a sprite is left out on devices whose first flag
// word has 0x80000; that bit of the second word means nothing here.
TEST_F(Recorded, ASpriteDrawsItsGreyPassUnlessTheDeviceSkipsIt)
{
    const std::string colour = fakeGLCall("glColor4ub", GLubyte(0x10), GLubyte(0x20), GLubyte(0x30), GLubyte(0x40));
    const std::string grey = fakeGLCall("glColor4ub", GLubyte(172), GLubyte(172), GLubyte(172), GLubyte(255));
    // The last two rows set nearly all or all bits: every bit but 0x80000 keeps the grey pass, and
    // adding that one bit removes it.
    const struct {
        uint32_t first, second;
        std::vector<std::string> colours;
    } cases[] = {
        {0, 0, {colour, grey}},           {0x80000, 0, {colour}}, {0, 0x80000, {colour, grey}},
        {~0x80000u, ~0u, {colour, grey}}, {~0u, 0, {colour}},
    };
    const float centre[2] = {0.25f, -0.5f};
    for (const auto& c : cases) {
        mainRendererCaps = c.first;
        mainRendererCaps2 = c.second;
        gl.clear();
        primSprite3D(centre, 0.5f, 0x40302010u, TR_INVALID_HANDLE);
        EXPECT_EQ(c.colours, gl.only({"glColor4ub"})) << std::hex << c.first << " " << c.second;
        EXPECT_EQ(c.colours.size(), gl.only({"glBegin"}).size());
        // One quad of four vertices for each pass, whichever passes are drawn.
        EXPECT_EQ(4 * c.colours.size(), gl.only({"glVertex3f"}).size());
    }
    // These globals outlive the test, so later tests must not find the flags still set.
    mainRendererCaps = mainRendererCaps2 = 0;
}

// In pixels, on both libraries.
class Pixels : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        // A failure here skips the test body, so no primitive is drawn without a context.
        ASSERT_TRUE(screen.open(GetParam(), 640, 480, &why)) << why;
        mainScreenWidth = 640;
        mainScreenHeight = 480;
        glTestFlat2D();
        glDll.glClearColor(0, 0, 0, 1);
        glDll.glClear(GL_COLOR_BUFFER_BIT);
    }
    // The render state is kept outside the fixture, while the screen goes with it, so it is reset
    // before the next test opens another.
    void TearDown() override { rndStateReset(); }
    // Primitives and screen.pixel both count rows from the top, so no flip is needed here.
    bool lit(int x, int y) const { return glTestNear(screen.pixel(x, y), 255, 255, 255, 8); }
    // A lit pixel at or next to (x, y), for lines whose rasterisation differs by a pixel.
    bool litNear(int x, int y) const
    {
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                if (lit(x + dx, y + dy)) {
                    return true;
                }
            }
        }
        return false;
    }
    GLTestScreen screen;
    std::string why;
};

TEST_P(Pixels, AFrameTouchesItsEdgeRowsAndColumns)
{
    const PrimRect rect{10, 10, 20, 20};
    primRectFrame2D(&rect, 1, 0xFFFFFFFFu);
    // Corners are left out, since the libraries may differ on whether a line's end pixel is drawn.
    for (int i = 11; i < 19; ++i) {
        EXPECT_TRUE(lit(i, 10)) << "row 10, column " << i;
        EXPECT_TRUE(lit(i, 19)) << "row 19, column " << i;
        EXPECT_TRUE(lit(10, i)) << "column 10, row " << i;
        // The right edge is drawn on column x1 itself but the bottom one on row y1 - 1, so the
        // frame is a pixel wider than it is high.
        EXPECT_TRUE(lit(20, i)) << "column 20, row " << i;
        EXPECT_FALSE(lit(i, 20)) << "row 20, column " << i;
        EXPECT_FALSE(lit(21, i)) << "column 21, row " << i;
        EXPECT_FALSE(lit(15, i)) << "inside, row " << i;
    }
}

TEST_P(Pixels, AFilledRectangleKeepsItsRightAndBottomEdgesOut)
{
    const PrimRect rect{30, 30, 40, 40};
    primRectFill2D(&rect, 0xFFFFFFFFu);
    EXPECT_TRUE(lit(30, 30));
    EXPECT_TRUE(lit(39, 39));
    EXPECT_FALSE(lit(40, 35));
    EXPECT_FALSE(lit(35, 40));
    EXPECT_FALSE(lit(29, 35));
}

TEST_P(Pixels, AnArcLiesOnItsCircle)
{
    const PrimOval oval{200, 200, 40, 40};
    primArcFrame2D(&oval, 0.0f, PI / 2, 1, 8, 0xFFFFFFFFu);
    EXPECT_TRUE(litNear(200, 160)) << "angle 0 is straight up";
    // 40 x sin(pi/4) is 28.3, hence 28 to the right and 28 up from the centre.
    EXPECT_TRUE(litNear(228, 172)) << "pi/4";
    // Halfway between the points (228, 172) and (240, 200), because the arc is drawn as straight
    // pieces.
    EXPECT_TRUE(litNear(234, 186)) << "on the chord towards pi/2, to the right";
    EXPECT_TRUE(litNear(214, 166)) << "on the chord from 0 to pi/4";
    EXPECT_FALSE(litNear(200, 239)) << "nothing below";
    EXPECT_FALSE(litNear(161, 200)) << "nothing on the left";
    EXPECT_FALSE(litNear(200, 200)) << "nothing at the centre";
}

TEST_P(Pixels, AFilledCircleCoversItsRadius)
{
    primCircleFill2D(300, 300, 20, 32, 0xFFFFFFFFu);
    EXPECT_TRUE(lit(300, 300));
    EXPECT_TRUE(lit(300, 282));
    // Lit points are tested 18 pixels from the centre and dark ones 22 or more, which leaves room
    // for the 32 straight edges and for rounding.
    EXPECT_TRUE(lit(318, 300));
    EXPECT_FALSE(lit(300, 322));
    EXPECT_FALSE(lit(316, 316)) << "the corner of the bounding square";
}

// Blended lines crossing each other and circles with spokes, on grey, with
// line smoothing where the renderer smooths: the group draws every pixel the
// single calls draw, and leaves blending and smoothing as it found them.
TEST_P(Pixels, AGroupOfLinesAndCirclesDrawsTheSinglePixels)
{
    primInit();
    // On grey the blended lines depend on what lies beneath them, so a pixel drawn twice or in
    // another order would change its colour.
    glDll.glClearColor(0.25f, 0.25f, 0.25f, 1);
    glDll.glClear(GL_COLOR_BUFFER_BIT);
    drawLinesAndCircles();
    // Must be read before the next clear wipes the single drawing.
    const std::vector<GLTestPixel> single = screen.block(0, 0, 640, 480);
    glDll.glClear(GL_COLOR_BUFFER_BIT);
    primLinesBegin3D();
    drawLinesAndCircles();
    primLinesEnd3D();
    const std::vector<GLTestPixel> grouped = screen.block(0, 0, 640, 480);
    ASSERT_EQ(single.size(), grouped.size());
    size_t differing = 0;
    size_t drawn = 0;
    for (size_t i = 0; i < single.size(); ++i) {
        differing += !(single[i] == grouped[i]);
        // 0.25 of 255 is 64, the background. Counting the pixels that differ from it keeps two
        // blank pictures from passing as equal.
        drawn += !glTestNear(single[i], 64, 64, 64, 0);
    }
    EXPECT_EQ(0u, differing);
    EXPECT_GT(drawn, 1000u) << "the lines and circles are drawn";
    EXPECT_FALSE(glDll.glIsEnabled(GL_BLEND));
    EXPECT_FALSE(glDll.glIsEnabled(GL_LINE_SMOOTH));
    primClose();
}

INSTANTIATE_TEST_SUITE_P(Libraries, Pixels, ::testing::Values("opengl32.dll", "mrx.dll"),
                         [](const ::testing::TestParamInfo<const char*>& param) {
                             // Test names may not contain the dot of a file name, so the first
                             // letter picks a plain word: o for opengl32.dll gives System,
                             // otherwise InHouse.
                             return std::string(param.param[0] == 'o' ? "System" : "InHouse");
                         });

} // namespace
