// The tutorial overlay as the render task draws it, on the test's X server:
// a lesson's translucent box with its pale text, the pointer from the box to
// its point, the next and back buttons in their mouse-away images, and an
// image row that stops at a name of no image; the text's wrap rules with a
// real font, and the font chosen by the screen's width.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <string>

#include "core/file.h"
#include "ingame/mr.h"
#include "render/fontreg.h"
#include "render/gldll.h"
#include "render/glfont.h"
#include "script/qivtut.h"
#include "script/tut.h"
#include "script/tutoverlay.h"
#include "script/tutpointer.h"
#include "tests/support/gl_screen.h"
#include "tests/support/sample_fonts.h"
#include "ui/mouse.h"
#include "ui/region.h"

namespace {

// Fixture that draws into a 640 by 480 test screen and reads pixels back. It keeps the root
// region, font and mouse position it changes, and TearDown puts them back so that later tests find
// them as they were.
class TutorialPictures : public ::testing::Test {
protected:
    SampleFonts sampleFonts;
    GLTestScreen screen;
    Region keptRoot = {};
    FontHandle keptFont = 0;
    int32_t keptMouseX = 0, keptMouseY = 0;
    void SetUp() override
    {
        std::string why;
        ASSERT_TRUE(screen.open("opengl32.dll", 640, 480, &why)) << why;
        // The base path comes before the font pages and the tutorial images, which are loaded by
        // bare names.
        ASSERT_TRUE(fileBasePathSet(OV_BINARY_DIR "/data/"));
        fontRegPagesCreate();
        // glfontSelect returns the font that was selected before, which is what TearDown needs to
        // select again.
        keptFont = glfontSelect(fontRegAcquire("default.kff"));
        glTestFlat2D();
        glDll.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA); // as the render task sets it
        regionInit();
        keptRoot = regionRoot;
        // The overlay lays itself out by the root region, so its size must match the screen opened
        // above or the pixel positions below would not hold.
        regionRoot.x0 = regionRoot.y0 = 0;
        regionRoot.x1 = 640;
        regionRoot.y1 = 480;
        keptMouseX = mouseCursorX;
        keptMouseY = mouseCursorY;
        // A cursor outside the screen is over no button, so the buttons draw their mouse-away
        // images whatever the position left by an earlier test.
        mouseCursorX = mouseCursorY = -100;
        tutorialGame = 1;
        tutImagesReset();
        tutImagesLoad();
        // Fixed start values make the pulse predictable: the first frame moves it from 100 to 108.
        tutPulse = 100;
        tutPulseStep = 8;
        // Mid grey is the background of the pixel checks. It reads back as about 127 where nothing
        // was drawn, and it shows through what is translucent.
        glDll.glClearColor(0.5f, 0.5f, 0.5f, 1.0f);
        glDll.glClear(GL_COLOR_BUFFER_BIT);
    }
    void TearDown() override
    {
        // The tutorial's regions go first, while the region system is still up; the root is
        // restored before regionExit(), and the screen closes last because the steps before it may
        // still need it.
        tutClose();
        tutorialGame = 0;
        mouseCursorX = keptMouseX;
        mouseCursorY = keptMouseY;
        regionRoot = keptRoot;
        regionExit();
        glfontSelect(keptFont);
        screen.close();
    }
    // One frame of the overlay's regions, back to front.
    static void frame()
    {
        regionRenderCount = 0;
        for (Region* region :
             {tutTextRegion(), tutNextRegion(), tutBackRegion(), tutImageRegion(), tutOverlayRegion()}) {
            // A part that is not being shown has no region, so its entry in the list is null and
            // is passed over.
            if (region != nullptr) {
                regionDrawQueue(region);
            }
        }
        regionRenderListDraw();
        tutPointersDrawn = 0;
    }
    // Counts the pixels of a block that lie within the tolerance of a colour. Text and thin lines
    // are tested this way because the exact pixels they cover depend on the font and on rounding.
    int countNear(int x, int y, int width, int height, int r, int g, int b, int tolerance) const
    {
        int n = 0;
        for (const GLTestPixel& pixel : screen.block(x, y, width, height)) {
            n += glTestNear(pixel, r, g, b, tolerance) ? 1 : 0;
        }
        return n;
    }
};

TEST_F(TutorialPictures, ALessonsBoxPointerAndButtons)
{
    qivTutTextBoxScaled(20, 20, 300, 50);
    qivTutShowText("Welcome to the training of your fleet.");
    qivTutShowNextButton();
    qivTutShowBackButton();
    qivTutPointScreen("ThePointer", 500, 400);
    frame();
    // The box starts at 20 and is 50 high, so its bottom is 70. The buttons hang below that edge,
    // and their sample points are measured from it.
    const int32_t bottom = tutTextBox.frame[3];
    EXPECT_EQ(70, bottom) << "one line fits the box's least height";
    // A quarter of the grey 127 is about 32, which is all of the red and green here. The blue of
    // 80 is the same 32 plus 48 from the box.
    EXPECT_TRUE(glTestNear(screen.pixel(300, 66), 32, 32, 80, 8))
        << "dark blue laid three quarters over the grey: " << screen.pixel(300, 66);
    EXPECT_GT(countNear(25, 25, 290, 20, 255, 255, 128, 40), 0) << "the pale yellow text";
    EXPECT_TRUE(glTestNear(screen.pixel(20 + 128 + 32, bottom + 16), 70, 70, 70, 6))
        << "next, mouse away: " << screen.pixel(180, bottom + 16);
    EXPECT_TRUE(glTestNear(screen.pixel(20 + 64, bottom + 16), 70, 70, 70, 6))
        << "back, mouse away: " << screen.pixel(84, bottom + 16);
    // Clipped at the bottom edge's line and then at the right edge's, the
    // line starts at (320, 207) and runs to the point.
    EXPECT_GT(countNear(407, 300, 7, 7, 100, 100, 100, 12), 0) << "the grey line half way";
    // The block's middle, (233, 113), lies on the straight line from the box's middle (170, 45) to
    // the point. It is below the bottom edge but still left of the right edge, so a line clipped
    // at the bottom alone would cross it.
    EXPECT_EQ(0, countNear(230, 110, 7, 7, 100, 100, 100, 12)) << "nothing before its start";
    EXPECT_GT(countNear(494, 394, 7, 7, 100, 100, 100, 12), 0) << "the arrowhead at the point";
    EXPECT_EQ(108, tutPulse) << "one pulse step a frame";
    EXPECT_TRUE(glTestNear(screen.pixel(400, 150), 127, 127, 127, 3)) << "nothing elsewhere";

    qivTutHideText();
    EXPECT_EQ(nullptr, tutTextRegion());
    // The last slot is the one ThePointer took, as a new pointer gets the highest free slot.
    EXPECT_EQ(TUT_POINTER_FREE, tutPointers[TUT_POINTERS - 1].kind) << "a hidden text takes its pointers along";
    EXPECT_NE(nullptr, tutOverlayRegion()) << "the buttons keep the overlay";
    qivTutHideNextButton();
    qivTutHideBackButton();
    EXPECT_EQ(nullptr, tutOverlayRegion()) << "the last of its regions takes the overlay along";
}

TEST_F(TutorialPictures, TheImageRowEndsAtANameOfNoImage)
{
    qivTutShowImages("Tut_Key_F,NoSuchImage,Tut_Key_Tab");
    ASSERT_NE(nullptr, tutImageRegion());
    // Three names at 64 pixels each put the left edge at 448. The width counts the names in the
    // list, including those that will not be drawn.
    EXPECT_EQ(640 - 3 * 64, tutImageRegion()->x0) << "room for every name";
    EXPECT_EQ(480 - 64, tutImageRegion()->y0);
    frame();
    EXPECT_TRUE(glTestNear(screen.pixel(640 - 192 + 32, 448), 20, 20, 20, 6)) << "the F key's picture";
    // Tut_Key_Tab is a known picture, but its place, centred on x = 608, stays grey because the
    // row stopped at the name before it.
    EXPECT_TRUE(glTestNear(screen.pixel(640 - 64 + 32, 448), 127, 127, 127, 3)) << "nothing after the unknown name";
}

TEST_F(TutorialPictures, WrappingWithTheTextsFont)
{
    const FontHandle font = glfontSelect(fontRegAcquire("SimplixSSK_13.kff"));
    // Widths are measured with the font itself, so the expected breaks do not depend on its exact
    // letter sizes.
    const int32_t width = glfontWidth("aaa bbb");
    TutWrapStep step = {};
    ASSERT_TRUE(tutWrapLine("aaa bbb ccc", width, &step));
    // "aaa bbb" is exactly as wide as the limit and still fits. The blank after it belongs to
    // neither line: the length is 7 and the next line starts at "ccc".
    EXPECT_EQ(7, step.length);
    EXPECT_STREQ("ccc", step.next);
    // The limit has room for the hyphen and one letter more, so the break before the hyphen comes
    // from the wrap rule and not from lack of room.
    ASSERT_TRUE(tutWrapLine("aaa-bbb", glfontWidth("aaa-b"), &step));
    EXPECT_EQ(3, step.length) << "the line breaks before the hyphen";
    EXPECT_STREQ("-bbb", step.next) << "which begins the next line";
    ASSERT_TRUE(tutWrapLine("aaa  \n\n  bbb", width, &step));
    // Three letters and two blanks make 5. Both newlines and the blanks that begin the last line
    // are then skipped.
    EXPECT_EQ(5, step.length) << "blanks before a newline stay on the line";
    EXPECT_STREQ("bbb", step.next) << "blank lines do not show";
    EXPECT_FALSE(tutWrapLine("\naaa", width, &step)) << "a text beginning with a newline shows nothing";
    EXPECT_EQ(2, tutWrapSteps("aaa WWWWWWWWWWWWWWWWWWWWWW bbb", width))
        << "a word wider than the box ends the text after the lines before it";
    glfontSelect(font);

    qivTutTextBoxScaled(20, 20, 300, 50);
    qivTutShowText("At 640 wide");
    EXPECT_EQ(fontRegAcquire("SimplixSSK_13.kff"), tutTextBox.font);
    // Changing the root region is enough to change the font, since it is chosen when the text is
    // shown. The box is not set up again in between.
    regionRoot.x1 = 1024;
    regionRoot.y1 = 768;
    qivTutShowText("At 1024 wide");
    EXPECT_EQ(fontRegAcquire("ScrollingText.kff"), tutTextBox.font);
}

} // namespace
