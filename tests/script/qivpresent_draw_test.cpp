// The fleet-intelligence box as the game view draws it over the scene, on
// the test's X server: its ring, its black back, its title and its lines in
// a campaign game; nothing in other games or while a cinematic plays; the box
// closes after the frame that passes its end time.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <string>

#include "core/main.h"
#include "core/maingame.h"
#include "ingame/mr.h"
#include "render/fontreg.h"
#include "render/glfont.h"
#include "render/gldll.h"
#include "render/rnd.h"
#include "render/rndstate.h"
#include "script/nis.h"
#include "script/qivpresent.h"
#include "script/sp.h"
#include "tests/support/gl_screen.h"
#include "tests/support/sample_fonts.h"
#include "ui/region.h"
#include "universe/univ.h"

namespace {

// Stands in for the scene's own drawing, so pixels the box does not touch keep the grey that
// clear() left there.
void noScene(Camera*) {}

// A test adds lines to the box, draws one frame through mrGameRegionDraw(), then reads pixels back
// from the screen. The campaign flag, the clock, the scene callback and the box's lines are
// globals, so SetUp gives them known values and TearDown puts back or resets what it changed.
class PopupPictures : public ::testing::Test {
protected:
    SampleFonts sampleFonts;
    void SetUp() override
    {
        std::string why;
        // The screen opens before the font, region and drawing calls, which need a current GL
        // context.
        ASSERT_TRUE(screen.open("opengl32.dll", 640, 480, &why)) << why;
        fontRegPagesCreate();
        keptFont = glfontSelect(fontRegAcquire("default.kff"));
        keptWidth = mainScreenWidth;
        keptHeight = mainScreenHeight;
        mainScreenWidth = 640;
        mainScreenHeight = 480;
        glTestFlat2D();
        regionInit();
        mrInit();
        keptScene = rndRenderFunction;
        rndRenderFunction = noScene;
        singlePlayerGame = 1;
        mainGameRunning = 1;
        // The box's end time is counted from this clock, so it has to stand still at a known value
        // before a line is added.
        universe.time = 100.0f;
        qivPopupClear();
        clear();
    }
    void TearDown() override
    {
        qivPopupClear();
        nisIsPlaying = 0;
        singlePlayerGame = 0;
        mainGameRunning = 0;
        universe.time = 0.0f;
        rndRenderFunction = keptScene;
        mrExit();
        regionExit();
        mainScreenWidth = keptWidth;
        mainScreenHeight = keptHeight;
        glfontSelect(keptFont);
        // The screen closes last, after the calls that may still use its context.
        screen.close();
    }
    void clear()
    {
        // Mid grey is far from the box's black, white and yellow, so an untouched pixel can be
        // told from a drawn one.
        glDll.glClearColor(0.5f, 0.5f, 0.5f, 1.0f);
        glDll.glClear(GL_COLOR_BUFFER_BIT);
    }
    // Where the box of that many lines stands on the 640 x 480 screen.
    struct Box {
        int32_t textX, textY, left, right, middleY, h;
    };
    static Box boxOf(int32_t lines)
    {
        // The box is centred, and its height counts two rows besides the lines: the title and an
        // empty row. With a font 10 high, a width of 200 and two lines, the height is 4 * 13 = 52,
        // so textY is 214 and middleY 240. Text starts at x 220, and the edges are 19 further out,
        // at 201 and 439.
        const int32_t h = glfontHeight();
        const int32_t x = 320 - qivPopupWidth() / 2;
        const int32_t height = (lines + 2) * (h + 3);
        const int32_t y = (480 - height) / 2;
        return {x, y, x - h - 9, x + qivPopupWidth() + h + 9, y + height / 2, h};
    }
    // Pixels of the band near the colour.
    int countNear(int x, int y, int width, int height, int r, int g, int b) const
    {
        int n = 0;
        // Glyph shapes depend on the font, so the tests ask for some pixels of a colour in a band
        // instead of fixed positions.
        for (const GLTestPixel& pixel : screen.block(x, y, width, height)) {
            n += glTestNear(pixel, r, g, b, 40) ? 1 : 0;
        }
        return n;
    }
    // 0.5 of 255 lies between 127 and 128, and the tolerance of 3 takes either.
    bool grey(int x, int y) const { return glTestNear(screen.pixel(x, y), 127, 127, 127, 3); }
    GLTestScreen screen;
    RndRenderFn keptScene = nullptr;
    FontHandle keptFont = 0;
    int32_t keptWidth = 0;
    int32_t keptHeight = 0;
};

TEST_F(PopupPictures, TheBoxIsDrawnOverTheSceneWithItsRingTitleAndLines)
{
    ASSERT_GT(glfontHeight(), 0) << "a font is current";
    qivPopupAddLine("Enemy frigates inbound");
    qivPopupAddLine("Hold the perimeter");
    mrGameRegionDraw(mrGameRegion);
    // Measured after the lines are added, because boxOf() reads the width the box has now.
    const Box box = boxOf(2);
    EXPECT_TRUE(glTestNear(screen.pixel(box.left, box.middleY), 0xC8, 0xC8, 0x00, 30))
        << "the outer ring: " << screen.pixel(box.left, box.middleY);
    // 14 pixels in is past the ring, while text starts h + 9 pixels in, so neither probe should
    // meet a glyph.
    EXPECT_TRUE(glTestNear(screen.pixel(box.left + 14, box.middleY), 0, 0, 0)) << "the black back";
    EXPECT_TRUE(glTestNear(screen.pixel(box.right - 14, box.middleY), 0, 0, 0)) << "the black back";
    EXPECT_TRUE(grey(box.left - 3, box.middleY)) << "outside the box";
    EXPECT_TRUE(grey(box.right + 3, box.middleY)) << "outside the box";
    EXPECT_GT(countNear(box.textX, box.textY, qivPopupWidth(), box.h, 255, 255, 255), 0) << "the white title";
    // Two rows of h + 3 below the title's top: the title's own row and the empty one.
    const int32_t firstLine = box.textY + 2 * box.h + 6;
    EXPECT_GT(countNear(box.textX, firstLine, qivPopupWidth(), box.h, 0xC8, 0xC8, 0x00), 0) << "the first line";
    EXPECT_GT(countNear(box.textX, firstLine + box.h + 3, qivPopupWidth(), box.h, 0xC8, 0xC8, 0x00), 0)
        << "the second line";
    EXPECT_EQ(2, qivPopupLineCount()) << "the box stays until its end time";
}

TEST_F(PopupPictures, TheFramePastTheEndTimeIsTheLastOne)
{
    qivPopupAddLine("Enemy frigates inbound");
    // Just past the end time: this draw still paints the box and then empties it.
    universe.time = qivPopupEndTime() + 0.1f;
    mrGameRegionDraw(mrGameRegion);
    const Box box = boxOf(1);
    EXPECT_TRUE(glTestNear(screen.pixel(box.left + 14, box.middleY), 0, 0, 0)) << "drawn once more";
    EXPECT_EQ(0, qivPopupLineCount());
    // Without this the black of the first draw would still be on the screen and hide whether the
    // second drew anything.
    clear();
    mrGameRegionDraw(mrGameRegion);
    EXPECT_TRUE(grey(box.left + 14, box.middleY)) << "then gone";
}

TEST_F(PopupPictures, NothingOutsideACampaignGameOrWhileACinematicPlays)
{
    qivPopupAddLine("Enemy frigates inbound");
    const Box box = boxOf(1);
    // This case comes before the cinematic one, because it keeps the line that the cinematic then
    // removes. No clear is needed between the two, as neither draws.
    singlePlayerGame = 0;
    mrGameRegionDraw(mrGameRegion);
    EXPECT_TRUE(grey(box.left + 14, box.middleY)) << "not a campaign game";
    EXPECT_EQ(1, qivPopupLineCount()) << "the box is kept";

    singlePlayerGame = 1;
    nisIsPlaying = 1;
    mrGameRegionDraw(mrGameRegion);
    EXPECT_TRUE(grey(box.left + 14, box.middleY)) << "a cinematic plays";
    EXPECT_EQ(0, qivPopupLineCount()) << "a cinematic empties the box";
}

} // namespace
