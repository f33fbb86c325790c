// Front-end decorations drawn for real from solid-colour images, and the
// tile spacing of the in-house software renderer on a recording renderer.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <string>
#include <vector>

#include "core/main.h"
#include "core/mem.h"
#include "fer_fixture.h"
#include "fer_screen.h"
#include "render/glcap.h"
#include "render/prim.h"
#include "render/rndstate.h"
#include "tests/support/fake_gl.h"
#include "ui/fer.h"
#include "ui/ferdeco.h"
#include "ui/uic.h"

namespace {

using lifwrite::rgba;

// The colour is unpacked as red in the low byte, then green, then blue, the order in which row()
// packs pixels with rgba. The comparison goes through glTestNear, whereas tests that compare the
// output of row() demand exact equality.
bool near(const GLTestPixel& pixel, uint32_t colour)
{
    return glTestNear(pixel, int(colour & 255), int(colour >> 8 & 255), int(colour >> 16 & 255));
}

constexpr uint32_t RED = rgba(255, 0, 0), GREEN = rgba(0, 255, 0), BLUE = rgba(0, 0, 255),
                   YELLOW = rgba(255, 255, 0), WHITE = rgba(255, 255, 255), BLACK = rgba(0, 0, 0),
                   CYAN = rgba(0, 255, 255), MAGENTA = rgba(255, 0, 255);

// Reads pixels of the shared screen back in the colours the images were made of, so a test can
// name the image that covers a column.
class Decorations : public FerScreen {
protected:
    // The pixels of columns x0 .. x1 - 1 on a row, as colours.
    std::vector<uint32_t> row(int x0, int x1, int y) const
    {
        std::vector<uint32_t> out;
        for (const GLTestPixel& p : screen.block(x0, y, x1 - x0, 1)) {
            out.push_back(rgba(p.r, p.g, p.b));
        }
        return out;
    }
};

// The button spans columns 100 to 199. Its caps take 10 pixels at either end, which leaves 110 to
// 189 for copies of the 8-pixel middle.
TEST_F(Decorations, AButtonsCapsAreFlushWithItsEndsAndTheLastMiddleWithTheRightCap)
{
    images.standard("button_off_left_endcap", 10, 30, RED);
    lifwrite::Image middle = lifwrite::solid(8, 30, GREEN);
    // The last column of the middle image is yellow, so the end of a copy can be found in the
    // drawn row; with a plain green image a wrong spacing would go unseen.
    for (int y = 0; y < 30; ++y) {
        middle.at(7, y) = YELLOW;
    }
    images.standard("button_off_mid", middle);
    images.standard("button_off_right_endcap", 10, 30, BLUE);
    ferButtonImagesDraw(100, 200, 200, 230, 0);
    const std::vector<uint32_t> line = row(0, 640, 215);
    EXPECT_EQ(BLACK, line[99]);
    EXPECT_EQ(RED, line[100]);
    EXPECT_EQ(RED, line[109]);
    EXPECT_EQ(GREEN, line[110]);
    // Copies every 8 pixels from 110 (the first ends at 117, the one at 174
    // at 181), the last one at 182 ending at 189, against the right cap.
    EXPECT_EQ(YELLOW, line[117]);
    EXPECT_EQ(YELLOW, line[181]);
    EXPECT_EQ(GREEN, line[182]);
    EXPECT_EQ(YELLOW, line[189]);
    EXPECT_EQ(BLUE, line[190]);
    EXPECT_EQ(BLUE, line[199]);
    EXPECT_EQ(BLACK, line[200]);
    // Column 150 is the first column of a copy, (150 - 110) / 8 = 5 with nothing left over, so
    // green is expected there and not yellow. The rows show that y 200 is drawn and y 230 is not.
    EXPECT_TRUE(near(pixel(150, 199), BLACK));
    EXPECT_TRUE(near(pixel(150, 200), GREEN));
    EXPECT_TRUE(near(pixel(150, 229), GREEN));
    EXPECT_TRUE(near(pixel(150, 230), BLACK));
}

// Just the off images get known colours here, so a red left cap for state 17 shows that the draw
// fell back to them.
TEST_F(Decorations, AStateOutsideTheTableDrawsTheOffButton)
{
    images.standard("button_off_left_endcap", 10, 30, RED);
    images.standard("button_off_mid", 8, 30, GREEN);
    images.standard("button_off_right_endcap", 10, 30, BLUE);
    ferButtonImagesDraw(100, 200, 200, 230, 17);
    EXPECT_TRUE(near(pixel(100, 210), RED));
}

// The knob is 8 pixels wide and centred on the value's place in the region. Value 0 of 100 lies at
// column 100, so the knob covers 96 to 103; value 100 lies at column 200, so it covers 196 to 203.
// The pixels just outside those columns must show the track or nothing.
TEST_F(Decorations, TheHorizontalSlidersKnobFollowsTheValue)
{
    images.standard("volume_off_leftcap", 8, 16, RED);
    images.standard("volume_off_mid", 8, 16, GREEN);
    images.standard("volume_off_rightcap", 8, 16, BLUE);
    images.standard("volume_button", 8, 16, WHITE);
    UicButton slider{};
    slider.region.x0 = 100;
    slider.region.y0 = 300;
    slider.region.x1 = 200;
    slider.region.y1 = 316;
    // word3 holds the maximum and word2 the current value; the knob's place depends on their
    // ratio.
    slider.word3 = 100;
    slider.word2 = 0;
    ferSliderHDraw(&slider, 0);
    EXPECT_EQ((std::vector<uint32_t>{RED, WHITE, WHITE, GREEN}),
              (std::vector<uint32_t>{row(95, 96, 308)[0], row(96, 97, 308)[0], row(103, 104, 308)[0],
                                     row(104, 105, 308)[0]}));
    // Without the clear, the last picture could supply pixels that this draw failed to paint.
    glDll.glClear(GL_COLOR_BUFFER_BIT);
    slider.word2 = 100;
    ferSliderHDraw(&slider, 0);
    // The knob lies over the right cap, which ends where it ends.
    EXPECT_EQ((std::vector<uint32_t>{GREEN, WHITE, WHITE, BLACK}),
              (std::vector<uint32_t>{row(195, 196, 308)[0], row(196, 197, 308)[0], row(203, 204, 308)[0],
                                     row(204, 205, 308)[0]}));
    // A slider without a maximum keeps its knob at the start.
    glDll.glClear(GL_COLOR_BUFFER_BIT);
    // word2 is still 100 here, so the knob at the start comes from the handling of a zero maximum,
    // not from a zero value.
    slider.word3 = 0;
    ferSliderHDraw(&slider, 0);
    EXPECT_TRUE(near(pixel(96, 308), WHITE));
}

// Sets up a vertical bar 16 pixels wide with a tab half that width, so the track stays visible
// beside the thumb. The tests fill in the vertical extent and the thumb themselves.
class ScrollBarPictures : public Decorations {
protected:
    void SetUp() override
    {
        Decorations::SetUp();
        images.standard("vscrollbar_topcap", 16, 4, RED);
        images.standard("vscrollbar_mid", 16, 8, GREEN);
        images.standard("vscrollbar_botcap", 16, 4, BLUE);
        images.standard("vscrolltab_off_topcap", 8, 3, WHITE);
        images.standard("vscrolltab_off_mid", 8, 4, YELLOW);
        images.standard("vscrolltab_off_botcap", 8, 3, WHITE);
        bar.region.x0 = 300;
        bar.region.x1 = 316;
        bar.vertical = 1;
    }
    UicScrollBar bar{};
};

// The limit is strict: a track of exactly 26 pixels still draws nothing, and 27 is the first
// height that draws.
TEST_F(ScrollBarPictures, ATrackShorterThanItsSixImagesDrawsNothing)
{
    // The six images are 4 + 8 + 4 + 3 + 4 + 3 = 26 pixels high.
    bar.region.y0 = 100;
    bar.region.y1 = 126;
    bar.thumb = PrimRect{304, 105, 312, 120};
    ferScrollBarDraw(&bar, 0);
    // The rows start 10 above the track and run past its end, so a stray cap outside the region is
    // caught as well.
    for (int y = 90; y < 130; ++y) {
        EXPECT_EQ(std::vector<uint32_t>(16, BLACK), row(300, 316, y)) << y;
    }
    // With one pixel more, the track covers rows 100 to 126. The thumb covers rows 105 to 119: a
    // white cap in 105 to 107, yellow from 108 to 116 and a white cap in 117 to 119. Column 303
    // lies just left of it and shows the track's middle.
    bar.region.y1 = 127;
    ferScrollBarDraw(&bar, 0);
    EXPECT_TRUE(near(pixel(301, 100), RED));
    EXPECT_TRUE(near(pixel(301, 126), BLUE));
    EXPECT_TRUE(near(pixel(304, 105), WHITE));
    EXPECT_TRUE(near(pixel(304, 110), YELLOW));
    EXPECT_TRUE(near(pixel(311, 119), WHITE));
    EXPECT_TRUE(near(pixel(303, 110), GREEN));
    // The flag is global and changes how later images are drawn, so the scroll bar must not leave
    // it set.
    EXPECT_EQ(0, ferForcePixels);
}

class BorderPictures : public Decorations {
protected:
    // Medium corners: an L of two-pixel lines on the top and left, a junction
    // of the other colour; the straight's line 8 pixels in from the outside.
    void SetUp() override
    {
        Decorations::SetUp();
        corner("medium_convex", RED);
        corner("medium_concave", MAGENTA);
        straight("medium_convex_straight", GREEN);
        corner("small_convex", CYAN);
        corner("small_concave", CYAN);
        straight("small_convex_straight", CYAN);
    }
    // The first assignment fills rows 0 and 1, the second columns 0 and 1; together they form the
    // L whose outer corner is the image's own top-left pixel.
    void corner(const char* stem, uint32_t colour) const
    {
        lifwrite::Image image = lifwrite::solid(16, 16, 0);
        for (int i = 0; i < 16; ++i) {
            for (int k = 0; k < 2; ++k) {
                image.at(i, k) = colour;
                image.at(k, i) = colour;
            }
        }
        images.standard(stem, image);
    }
    // The line is vertical, in columns 8 and 9. For it to continue a corner drawn at column 92,
    // the left edge's image has to start at 92 - 8 = 84, which puts the line in columns 92 and 93.
    void straight(const char* stem, uint32_t colour) const
    {
        lifwrite::Image image = lifwrite::solid(16, 16, 0);
        for (int y = 0; y < 16; ++y) {
            image.at(8, y) = image.at(9, y) = colour;
        }
        images.standard(stem, image);
    }
    // The block covers 60 to 359 in both directions. That takes in the whole border, from 92 to
    // 307, with room around it for anything drawn too far out.
    std::vector<GLTestPixel> picture() const { return screen.block(60, 60, 300, 300); }
    void clear() const { glDll.glClear(GL_COLOR_BUFFER_BIT); }
};

TEST_F(BorderPictures, TheEdgesRunOutsideTheBoxAndMeetTheCorners)
{
    ferBorderDraw(100, 100, 300, 300, 1, 4, nullptr, 0);
    // The top-left corner's outer corner lies 8 pixels beyond the box.
    EXPECT_TRUE(near(pixel(92, 92), RED));
    EXPECT_TRUE(near(pixel(107, 92), RED));
    EXPECT_TRUE(near(pixel(91, 92), BLACK));
    // The edges continue the corners' lines: left along column 92, top along row 92.
    EXPECT_TRUE(near(pixel(92, 200), GREEN));
    EXPECT_TRUE(near(pixel(93, 200), GREEN));
    EXPECT_TRUE(near(pixel(200, 92), GREEN));
    EXPECT_TRUE(near(pixel(200, 93), GREEN));
    // The far sides mirror the near ones. The box ends before 300, so 8 pixels beyond it makes 307
    // the outermost column and row.
    EXPECT_TRUE(near(pixel(307, 200), GREEN));
    EXPECT_TRUE(near(pixel(200, 307), GREEN));
    EXPECT_TRUE(near(pixel(307, 307), RED));
    EXPECT_TRUE(near(pixel(200, 200), BLACK));
    EXPECT_EQ(0, primIn2DMode);
}

TEST_F(BorderPictures, TypesAndStylesOutOfRangeDrawAsMediumStyleFour)
{
    ferBorderDraw(100, 100, 300, 300, 1, 4, nullptr, 0);
    const std::vector<GLTestPixel> medium = picture();
    clear();
    ferBorderDraw(100, 100, 300, 300, 7, 4, nullptr, 0);
    EXPECT_EQ(medium, picture());
    clear();
    ferBorderDraw(100, 100, 300, 300, 1, 9, nullptr, 0);
    EXPECT_EQ(medium, picture());
    clear();
    // Type 0 is in range and uses the small images. Their cyan has to give another picture, which
    // proves that the equal comparisons above could have failed.
    ferBorderDraw(100, 100, 300, 300, 0, 4, nullptr, 0);
    EXPECT_NE(medium, picture());
}

// Drawing with an overlay list both reads and writes it: the border sorts the rectangle to one of
// its edges, stores that in piece, and opens the edge where the rectangle joins.
TEST_F(BorderPictures, ARectangleInsideTheBoxJoinsThroughTheTopEdge)
{
    LinkedList overlays;
    listSetEmpty(&overlays);
    RegionOverlay inside{};
    inside.x0 = 150;
    inside.y0 = 150;
    inside.x1 = 200;
    inside.y1 = 200;
    // The list links the node inside the overlay itself, so the overlay must stay alive and in
    // place for as long as it is listed.
    listAppend(&overlays, &inside.node, &inside);
    ferBorderDraw(100, 100, 300, 300, 1, 4, &overlays, 0);
    EXPECT_EQ(BORDER_PIECE_TOP, inside.piece);
    PrimRect found;
    ferOverlapRectFind(&found, BORDER_PIECE_TOP);
    EXPECT_EQ(-1, found.x0); // only while the border draws
    // The top edge stops at the rectangle's sides...
    EXPECT_TRUE(near(pixel(120, 92), GREEN));
    EXPECT_TRUE(near(pixel(175, 92), BLACK));
    EXPECT_TRUE(near(pixel(260, 92), GREEN));
    // ...and the rectangle's sides come down from it into the box.
    EXPECT_TRUE(near(pixel(156, 170), GREEN));
    // Both side lines run 6 pixels inside the rectangle: 150 + 6 = 156 on the left and 199 - 6 =
    // 193 on the right. Column 175 between them stays empty.
    EXPECT_TRUE(near(pixel(193, 170), GREEN));
    EXPECT_TRUE(near(pixel(175, 170), BLACK));
    listDetachAll(&overlays);
}

// Tiles on the in-house software renderer overlap by one pixel.
TEST(DecorationTiles, TheSoftwareRendererOverlapsTilesByAPixel)
{
    FerImageFolder images;
    images.standard("button_off_mid", 8, 30, GREEN);
    mainScreenWidth = 640;
    mainScreenHeight = 480;
    ferInit();
    FakeGL gl;
    // Builds the recorded text of a raster position for pixel column x on row 50. Pixels are
    // shifted by 0.325 and mapped to the range -1 to 1 with y turned over, so column 9 gives 9.325
    // / 640 * 2 - 1, about -0.971. The match is on text, so there is no tolerance.
    auto rasterX = [](int x) { return fakeGLCall("glRasterPos2f", (float(x) + 0.325f) / 640 * 2 - 1, 1 - 50.325f / 480 * 2); };
    glCapRenderer.type = GLCAP_RENDERER_SOFTWARE;
    ferTileDraw(0, 50, 100, 50, 10, ferStdImage(17, 0, 0));
    std::vector<std::string> expected;
    // The strip is 100 wide with margins of 10 and an image of 8. The overlap moves the start to
    // 10 - 1 = 9 and the step to 8 - 1 = 7, so copies go at 9, 16 and so on up to 79.
    for (int x = 9; x < 83; x += 7) {
        expected.push_back(rasterX(x));
    }
    // The closing copy is placed from the right margin: 100 - 10 - 8 = 82, plus the one pixel of
    // overlap.
    expected.push_back(rasterX(83));
    EXPECT_EQ(expected, gl.only({"glRasterPos2f"}));
    gl.clear();
    glCapRenderer.type = GLCAP_RENDERER_OPENGL;
    // Forces drawing by pixels, so that this renderer type also leaves raster positions to
    // compare.
    ferForcePixels = 1;
    ferTileDraw(0, 50, 100, 50, 10, ferStdImage(17, 0, 0));
    ferForcePixels = 0;
    expected.clear();
    for (int x = 10; x < 82; x += 8) {
        expected.push_back(rasterX(x));
    }
    expected.push_back(rasterX(82));
    EXPECT_EQ(expected, gl.only({"glRasterPos2f"}));
    // A strip shorter than the image and both margins gets the last copy only.
    gl.clear();
    ferForcePixels = 1;
    // Two margins and one image need 10 + 8 + 10 = 28 pixels, one more than the strip has. The
    // closing copy still goes at 27 - 10 - 8 = 9.
    ferTileDraw(0, 50, 27, 50, 10, ferStdImage(17, 0, 0));
    ferForcePixels = 0;
    EXPECT_EQ(std::vector<std::string>{rasterX(9)}, gl.only({"glRasterPos2f"}));
    glCapRenderer.type = GLCAP_RENDERER_SOFTWARE;
    ferExit();
}

} // namespace
