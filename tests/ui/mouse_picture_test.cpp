// The cursor drawn for real on the system GL under the test's X server: the
// picture's top-left corner at the mouse, the mode's picture or the arrow
// that stands in for it, the normal arrow over screens and in move mode, and
// the special-attack picture lingering for a second.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <vector>

#include "core/main.h"
#include "core/maingame.h"
#include "fer_screen.h"
#include "render/glcap.h"
#include "render/prim.h"
#include "tests/support/fatal_exit.h"
#include "tests/support/sample_fonts.h"
#include "ui/fe.h"
#include "ui/mouse.h"
#include "ui/region.h"
#include "universe/univ.h"

namespace {

using lifwrite::rgba;

// An 8 x 6 cursor of one colour with a white top row.
lifwrite::Image cursorPicture(uint32_t colour)
{
    lifwrite::Image image = lifwrite::solid(8, 6, colour);
    for (int x = 0; x < 8; ++x) {
        image.at(x, 0) = rgba(255, 255, 255);
    }
    return image;
}

class MouseScreen : public FerScreen {
protected:
    SampleFonts sampleFonts;
    void SetUp() override
    {
        FerScreen::SetUp();
        images.file("CursorBitmaps/cursor.LiF", cursorPicture(rgba(255, 0, 0)));
        images.file("CursorBitmaps/add.LiF", cursorPicture(rgba(0, 0, 255)));
        images.file("CursorBitmaps/eye.LiF", cursorPicture(rgba(0, 255, 0)));
        images.file("CursorBitmaps/special_activate.LiF", cursorPicture(rgba(255, 255, 0)));
        mouseInit();
        mouseCursorOn();
        mouseInputDisabled = 0;
        mouseModeFlags = 0;
        universe.time = 10.0f;
        mouseCursorX = 100;
        mouseCursorY = 200;
    }
    void TearDown() override
    {
        mouseExit();
        feStackTop = 0;
        FerScreen::TearDown();
    }
    void drawIn(int32_t mode)
    {
        glDll.glClear(GL_COLOR_BUFFER_BIT);
        mouseCurrentMode = mode;
        mouseCursorDraw();
    }
    // The picture drawn at (100, 200) in its body colour over that background.
    void expectCursorOver(uint32_t body, uint32_t background, const char* what)
    {
        const auto near = [this](int x, int y, uint32_t c) {
            return glTestNear(pixel(x, y), int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
        };
        EXPECT_TRUE(near(100, 200, rgba(255, 255, 255))) << what << ": " << pixel(100, 200);
        EXPECT_TRUE(near(107, 201, body)) << what << ": " << pixel(107, 201);
        EXPECT_TRUE(near(99, 202, background)) << what << ": " << pixel(99, 202);
        EXPECT_TRUE(near(108, 202, background)) << what << ": " << pixel(108, 202);
        EXPECT_TRUE(near(102, 206, background)) << what << ": " << pixel(102, 206);
    }
    // The picture drawn at the mouse: its body colour, checked with the
    // white top row at the mouse's row and nothing left of or above it.
    void expectCursor(int r, int g, int b)
    {
        EXPECT_TRUE(glTestNear(pixel(100, 200), 255, 255, 255)) << pixel(100, 200);
        EXPECT_TRUE(glTestNear(pixel(107, 201), r, g, b)) << pixel(107, 201);
        EXPECT_TRUE(glTestNear(pixel(100, 205), r, g, b)) << pixel(100, 205);
        EXPECT_TRUE(glTestNear(pixel(99, 202), 0, 0, 0)) << pixel(99, 202);
        EXPECT_TRUE(glTestNear(pixel(102, 199), 0, 0, 0)) << pixel(102, 199);
        EXPECT_TRUE(glTestNear(pixel(108, 202), 0, 0, 0)) << pixel(108, 202);
        EXPECT_TRUE(glTestNear(pixel(102, 206), 0, 0, 0)) << pixel(102, 206);
    }
};

TEST_F(MouseScreen, ThePictureHasItsTopLeftCornerAtTheMouse)
{
    drawIn(MOUSE_NORMAL);
    expectCursor(255, 0, 0);
    drawIn(MOUSE_ADD_SHIPS);
    expectCursor(0, 0, 255);
    EXPECT_EQ(0, int(glDll.glIsEnabled(GL_BLEND)));
    EXPECT_EQ(0, primIn2DMode);
}

TEST_F(MouseScreen, PixelCopiesDrawTheSamePicture)
{
    const int32_t type = glCapRenderer.type;
    glCapRenderer.type = GLCAP_RENDERER_SOFTWARE;
    drawIn(MOUSE_FOCUS_NO_SELECT);
    glCapRenderer.type = type;
    expectCursor(0, 255, 0);
}

TEST_F(MouseScreen, AnOpenScreenShowsTheNormalPicture)
{
    feStackTop = 1;
    drawIn(MOUSE_ADD_SHIPS);
    expectCursor(255, 0, 0);
}

TEST_F(MouseScreen, MoveModeShowsTheNormalPictureExceptWithAlt)
{
    mouseModeFlags = MOUSE_MOVE_MODE;
    drawIn(MOUSE_ADD_SHIPS);
    expectCursor(255, 0, 0);
    drawIn(MOUSE_FOCUS_NO_SELECT);
    expectCursor(0, 255, 0);
}

TEST_F(MouseScreen, TheSpecialAttackPictureLingersForASecond)
{
    drawIn(MOUSE_SPECIAL_ATTACK);
    expectCursor(255, 255, 0);
    universe.time = 10.9f;
    drawIn(MOUSE_NORMAL);
    expectCursor(255, 255, 0);
    universe.time = 11.1f;
    drawIn(MOUSE_NORMAL);
    expectCursor(255, 0, 0);
    // One shown late in a game is over in the next, whose clock starts again.
    universe.time = 500.0f;
    drawIn(MOUSE_SPECIAL_ATTACK);
    universe.time = 10.0f;
    drawIn(MOUSE_NORMAL);
    expectCursor(255, 0, 0);
}

TEST_F(MouseScreen, ModesWithoutAPictureDrawTheArrow)
{
    // The docking picture is missing and the enemy mode has none.
    for (int32_t mode : {MOUSE_DOCKING, MOUSE_ENEMY_SHIP}) {
        drawIn(mode);
        EXPECT_TRUE(glTestNear(pixel(105, 208), 0x20, 0xB0, 0x0C, 8)) << mode << ": " << pixel(105, 208);
        EXPECT_TRUE(glTestNear(pixel(100, 220), 0, 0, 0)) << mode;
    }
    drawIn(MOUSE_ROTATE_CAMERA);
    EXPECT_TRUE(glTestNear(pixel(105, 208), 0, 0, 0)) << "the camera modes draw nothing";
}

TEST_F(MouseScreen, NothingIsDrawnWhileTheCursorIsOff)
{
    mouseCursorOff();
    drawIn(MOUSE_NORMAL);
    EXPECT_TRUE(glTestNear(pixel(102, 202), 0, 0, 0));
}

// Read-backs of the frame buffer while a save-under runs.
int underReads = 0;
decltype(glDll.glReadPixels) underReadPixels = nullptr;
void APIENTRY underReadCounted(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type,
                               GLvoid* pixels)
{
    ++underReads;
    underReadPixels(x, y, width, height, format, type, pixels);
}

// A region that fills its rectangle with one colour when drawn.
void regionFillDraw(Region* region)
{
    const uint32_t colour = uint32_t(region->userData);
    glDll.glEnable(GL_SCISSOR_TEST);
    glDll.glScissor(region->x0, mainScreenHeight - region->y1, region->x1 - region->x0, region->y1 - region->y0);
    glDll.glClearColor(float(colour & 0xFF) / 255.0f, float((colour >> 8) & 0xFF) / 255.0f,
                       float((colour >> 16) & 0xFF) / 255.0f, 1.0f);
    glDll.glClear(GL_COLOR_BUFFER_BIT);
    glDll.glDisable(GL_SCISSOR_TEST);
    glDll.glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
}

// Frames of a front end that redraws only its dirty regions: the cursor
// stays in the buffer, and the pixels under it are read back only when it
// moves, changes its mode or a region under it is redrawn.
TEST_F(MouseScreen, TheSaveUnderReadsBackOnlyWhenTheCursorChanges)
{
    const int32_t type = glCapRenderer.type;
    glCapRenderer.type = GLCAP_RENDERER_SOFTWARE;
    ASSERT_EQ(0, regionInit());
    Region* far = regionChildCreate(nullptr, 1, 300, 300, 40, 40, 0, 0);
    Region* under = regionChildCreate(nullptr, 2, 90, 190, 40, 40, 0, 0);
    regionDrawFnSet(far, regionFillDraw);
    regionDrawFnSet(under, regionFillDraw);
    regionUserDataSet(far, rgba(0, 255, 0));
    regionUserDataSet(under, rgba(0, 0, 255));
    underReadPixels = glDll.glReadPixels;
    glDll.glReadPixels = underReadCounted;
    // One frame as the render task runs it, with these regions redrawn;
    // the read-backs it made.
    auto frame = [](const std::vector<Region*>& dirty) {
        regionRenderCount = 0;
        for (Region* r : dirty) {
            regionDrawQueue(r);
        }
        underReads = 0;
        mouseCursorUnderRestore();
        regionRenderListDraw();
        mouseCursorUnderSave();
        mouseCursorDraw();
        return underReads;
    };
    const struct {
        const char* what;
        int x, y, mode;
        std::vector<Region*> dirty;
        int reads;
        uint32_t body, background; // at (100, 200) after the frame
    } steps[] = {
        {"the first frame", 100, 200, MOUSE_NORMAL, {}, 1, rgba(255, 0, 0), rgba(0, 0, 0)},
        {"nothing changed", 100, 200, MOUSE_NORMAL, {}, 0, rgba(255, 0, 0), rgba(0, 0, 0)},
        {"a region elsewhere redrawn", 100, 200, MOUSE_NORMAL, {far}, 0, rgba(255, 0, 0), rgba(0, 0, 0)},
        {"the region under it redrawn", 100, 200, MOUSE_NORMAL, {under}, 1, rgba(255, 0, 0), rgba(0, 0, 255)},
        {"nothing changed again", 100, 200, MOUSE_NORMAL, {}, 0, rgba(255, 0, 0), rgba(0, 0, 255)},
        {"another mode", 100, 200, MOUSE_FOCUS_NO_SELECT, {}, 1, rgba(0, 255, 0), rgba(0, 0, 255)},
        {"moved", 200, 100, MOUSE_FOCUS_NO_SELECT, {}, 1, 0, 0},
    };
    for (const auto& step : steps) {
        mouseCursorX = step.x;
        mouseCursorY = step.y;
        mouseCurrentMode = step.mode;
        EXPECT_EQ(step.reads, frame(step.dirty)) << step.what;
        if (step.x == 100) {
            expectCursorOver(step.body, step.background, step.what);
        }
    }
    // The old place shows what lies there without the cursor: the region's blue.
    EXPECT_TRUE(glTestNear(pixel(100, 200), 0, 0, 255)) << pixel(100, 200);
    EXPECT_TRUE(glTestNear(pixel(107, 205), 0, 0, 255)) << pixel(107, 205);
    EXPECT_TRUE(glTestNear(pixel(207, 101), 0, 255, 0)) << "the cursor at its new place";
    // A frame that clears the buffer forgets the cursor in it.
    mouseCursorUnderForget();
    underReads = 0;
    mouseCursorUnderSave();
    EXPECT_EQ(1, underReads) << "read again after a full frame";
    glDll.glReadPixels = underReadPixels;
    regionExit();
    glCapRenderer.type = type;
}

TEST(MousePictures, ACursorLargerThanTheFlipBufferIsRefused)
{
    FerImageFolder images;
    images.file("CursorBitmaps/cursor.LiF", lifwrite::solid(33, 32, rgba(1, 2, 3)));
    EXPECT_EXIT(mouseInit(), testFatalExit(), "cursor.LiF is 33 x 32; a cursor is a true-colour picture of at most 1024");
}

} // namespace
