// The render task's frame on the recording renderer: the order of its steps,
// the present rules, the keys it takes and the overlays it draws.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/calllog.h"
#include "core/kbd.h"
#include "core/main.h"
#include "core/maincmdline.h"
#include "core/maingame.h"
#include "core/mainoptions.h"
#include "net/lag.h"
#include "net/net.h"
#include "net/netcmd.h"
#include "platform/keys.h"
#include "render/glcap.h"
#include "render/glfont.h"
#include "render/rnd.h"
#include "render/rndscene.h"
#include "render/rndstate.h"
#include "script/nis.h"
#include "tests/support/fake_gl.h"
#include "tests/support/font_record.h"
#include "tests/support/scoped_env.h"
#include "tests/support/temp_folder.h"
#include "ui/fe.h"
#include "ui/mouse.h"
#include "universe/demo.h"

namespace {

// Lets the demo case of PresentRules run with a game on without drawing a scene.
void emptyRender(Camera*)
{
}

// Runs rndFrame() on a recording GL library and compares the recorded calls as text. Clearing the
// recording keeps the values and enabled states a test has set, so a state can be set first and
// the calls cleared afterwards.
class Frame : public ::testing::Test {
protected:
    void SetUp() override
    {
        mainRendererCaps = mainRendererCaps2 = 0;
        gl.inHouseServe();
        gl.values[GL_VIEWPORT] = {0, 0, 640, 480};
        gl.clear();
        // The game's cursor stays off: these frames follow the renderer's own calls.
        mouseCursorOff();
        callLogClear();
        kbdStateClearAll();
    }
    void TearDown() override
    {
        // These globals steer rndFrame(), so a value left over would change the next test's
        // frames. Putting them back here also covers a test that an ASSERT ends early.
        mainRenderSwapSkip = 0;
        rndPostMovieSkip = 0;
        feStackEmptied = 0;
        demoPlayback = 0;
        mainGameRunning = 0;
        rndRenderFunction = rndSceneRender;
        nisLetterboxOn = 0;
        nisLetterboxLevel = 0;
        netMultiplayerGame = 0;
        netcmdSyncErrors = {};
        netcmdSyncPacketsWaiting = 0;
        kbdStateClearAll();
        rndStateReset();
        mouseCursorOn();
    }
    // Frames presented in a run of frames.
    int presentedIn(int frames)
    {
        gl.clear();
        for (int i = 0; i < frames; ++i) {
            rndFrame();
        }
        // A presented frame ends in one glFlush(), so counting those calls counts the frames
        // shown; the recording was cleared above to leave earlier frames out.
        return int(std::count(gl.calls.begin(), gl.calls.end(), "glFlush()"));
    }
    // Names in the order they were logged, copied into strings so that a whole sequence can be
    // compared at once.
    std::vector<std::string> logged() const
    {
        std::vector<std::string> names;
        for (size_t i = 0; i < callLogCount(); ++i) {
            names.emplace_back(callLogEntry(i));
        }
        return names;
    }
    FakeGL gl;
};

TEST_F(Frame, StepsInOrder)
{
    // Puts the GL calls into the same log as the engine's own steps; without it the order between
    // the two kinds could not be checked.
    gl.traceToCallLog = true;
    rndFrame();
    const std::vector<std::string> expected = {
        "speechFrameTick", "subtitleCardsBuild", "glColor3ub", "mrxFeature", "mrxFeature", "glClear",
        "glIsEnabled", "glDisable", "tutPointersDraw", "mouseContextAnalyse", "mouseCursorModeChoose",
        "mouseCursorDraw", "glFlush"};
    EXPECT_EQ(expected, logged());
    EXPECT_EQ((std::vector<std::string>{fakeGLCall("mrxFeature", 0x4601u), fakeGLCall("mrxFeature", 0x4641u)}),
              gl.only({"mrxFeature"}));
    EXPECT_EQ(fakeGLCall("glClear", GLbitfield(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT)), gl.only({"glClear"})[0]);
}

TEST_F(Frame, ManagerScreenClearsToBlackAndRasterSkip)
{
    rndManagerScreenOn = 1;
    mainRasterSkip = 1;
    mainGameRunning = 1;
    rndFrame();
    // Put back in the test itself, because TearDown leaves these two alone.
    rndManagerScreenOn = 0;
    mainRasterSkip = 0;
    EXPECT_EQ((std::vector<std::string>{fakeGLCall("glClear", GLbitfield(GL_COLOR_BUFFER_BIT)),
                                         fakeGLCall("glClear", GLbitfield(GL_DEPTH_BUFFER_BIT))}),
              gl.only({"glClear"}));
    // A plain frame sends 0x4641 as its second feature, as StepsInOrder shows; with these switches
    // it is 0x4640.
    EXPECT_EQ(fakeGLCall("mrxFeature", 0x4640u), gl.only({"mrxFeature"})[1]);
}

TEST_F(Frame, PresentRules)
{
    // The skip counters hold back that many frames: with a swap skip of 2, three frames show one,
    // and after a movie a skip of 8 lets 2 of 10 through. The one-shot flag costs a single frame.
    // In the demo case the swap skip does not run down, so nothing is shown.
    const struct {
        const char* label;
        int swapSkip, postMovie, oneShot, demo;
        int frames, presented;
        int reinitAfter; // calls of mainMrxReinit expected
    } cases[] = {
        {"plain", 0, 0, 0, 0, 3, 3, 0},
        {"renderer change", 2, 0, 0, 0, 3, 1, 1},
        {"after a movie", 0, 8, 0, 0, 10, 2, 0},
        {"one-shot skip", 0, 0, 1, 0, 2, 1, 0},
        {"demo catching up", 2, 0, 0, 1, 3, 0, 0},
    };
    for (const auto& c : cases) {
        mainRenderSwapSkip = c.swapSkip;
        rndPostMovieSkip = c.postMovie;
        feStackEmptied = c.oneShot;
        demoPlayback = c.demo;
        mainGameRunning = c.demo;
        rndRenderFunction = c.demo ? emptyRender : rndSceneRender;
        callLogClear();
        EXPECT_EQ(c.presented, presentedIn(c.frames)) << c.label;
        EXPECT_EQ(size_t(c.reinitAfter), callLogCountOf("mainMrxReinit")) << c.label;
        // Counted down to 0 in the other cases, but still 2 while the demo catches up.
        EXPECT_EQ(c.demo ? 2 : 0, mainRenderSwapSkip) << c.label;
        // The flag is used up by the frame it holds back; if it stayed set, the second frame of
        // its case would be lost too.
        EXPECT_EQ(0, feStackEmptied) << c.label;
    }
}

TEST_F(Frame, ScrollLockAndPauseTogether)
{
    TempFolder data;
    // Makes the screenshots folder exist before the frame writes its picture there.
    data.write("screenshots/kept", "");
    const ScopedEnv dataPath("OV_Data", data.path());
    const std::string first = data.path() + "/screenshots/shot0000.jpg";
    const std::string second = data.path() + "/screenshots/shot0001.jpg";
    // The press is entered in both tables, and the frame has to clear Scroll Lock in both.
    for (uint8_t* table : {kbdLatchedState, kbdLiveState}) {
        table[VK_SCROLL] = KBD_PRESSED_ONE;
        table[VK_PAUSE] = KBD_PRESSED_ONE;
    }
    rndFrame();
    EXPECT_FALSE(readWholeFile(first).empty());
    EXPECT_EQ(0, kbdLatchedState[VK_SCROLL] & KBD_PRESSED_MASK);
    EXPECT_EQ(0, kbdLiveState[VK_SCROLL] & KBD_PRESSED_MASK);
    // One key is served per frame: Pause stays pressed while Scroll Lock takes the picture, and
    // the next frame handles it.
    EXPECT_EQ(KBD_PRESSED_ONE, kbdLatchedState[VK_PAUSE] & KBD_PRESSED_MASK);
    // Packed rows: the read-back buffer has no room for padding.
    const auto pixels = gl.only({"glPixelStorei", "glReadPixels"});
    ASSERT_EQ(2u, pixels.size());
    EXPECT_EQ(fakeGLCall("glPixelStorei", GL_PACK_ALIGNMENT, 1), pixels[0]);
    // The last argument is just some pointer that is not null; the texts can match only because
    // the recorded form does not depend on the address.
    EXPECT_EQ(fakeGLCall("glReadPixels", 0, 0, 640, 480, GL_RGB, GL_UNSIGNED_BYTE, pixels.data()), pixels[1]);
    gl.clear();
    rndFrame();
    // Scroll Lock was cleared by the first frame, so one press gives one picture.
    EXPECT_TRUE(readWholeFile(second).empty());
    EXPECT_EQ(0, kbdLatchedState[VK_PAUSE] & KBD_PRESSED_MASK);
    EXPECT_EQ(fakeGLCall("mrxFeature", 0x2002u), gl.only({"mrxFeature"}).back());
}

TEST_F(Frame, LetterboxBars)
{
    // 640 x 480 leaves (480 - 345) / 2 = 67 rows a bar.
    auto rowY = [](int row) { return 1.0f - ((float(row) + 0.325f) / 480.0f) * 2.0f; };
    // rowY turns a row counted from the top into GL's range from 1 down to -1, shifted by 0.325 of
    // a pixel: row 0 gives about 0.9986 and row 67 about 0.7195.
    rndLetterboxDraw(0);
    const auto vertices = gl.only({"glVertex2f"});
    // Four corners for each bar: 0 to 3 are the top one, rows 0 to 67, and 4 to 7 the bottom one,
    // which starts at row 480 - 67 = 413.
    ASSERT_EQ(8u, vertices.size());
    EXPECT_EQ(fakeGLCall("glVertex2f", (-0.675f / 640.0f) * 2.0f - 1.0f, rowY(0)), vertices[0]);
    EXPECT_EQ(fakeGLCall("glVertex2f", ((640.0f + 0.325f) / 640.0f) * 2.0f - 1.0f, rowY(67)), vertices[2]);
    EXPECT_EQ(fakeGLCall("glVertex2f", ((640.0f + 0.325f) / 640.0f) * 2.0f - 1.0f, rowY(413)), vertices[5]);
    EXPECT_EQ(fakeGLCall("glColor3f", 0.0f, 0.0f, 0.0f), gl.only({"glColor3f"})[0]);

    // On in the frame: drawn unless the game view has the scissor on already.
    nisLetterboxOn = 1;
    gl.enabled[GL_SCISSOR_TEST] = true;
    gl.clear();
    rndFrame();
    EXPECT_TRUE(gl.only({"glVertex2f"}).empty());
    // A fade draws them anyway: grey, then black at the fade's opacity.
    nisLetterboxLevel = 0.5f;
    // Set afresh, so that the result does not hang on what the frame before did to the scissor
    // test.
    gl.enabled[GL_SCISSOR_TEST] = true;
    gl.clear();
    rndFrame();
    // Both bars are drawn twice, once in each colour: 2 x 2 x 4 corners.
    EXPECT_EQ(16u, gl.only({"glVertex2f"}).size());
    const std::string third = gl.only({"glVertex2f"})[2];
    // Half of 67 rows is 33.5, cut to 33. The text after the comma is the vertex's y, and the
    // tolerance allows for the digits lost in printing it.
    EXPECT_NEAR(rowY(33), std::stof(third.substr(third.find(", ") + 2)), 1e-5);
    EXPECT_EQ((std::vector<std::string>{fakeGLCall("glColor3f", 0.5f, 0.5f, 0.5f),
                                         fakeGLCall("glColor4f", 0.0f, 0.0f, 0.0f, 0.5f)}),
              gl.only({"glColor3f", "glColor4f"}));
    gl.enabled[GL_SCISSOR_TEST] = false;
    gl.clear();
    nisLetterboxLevel = 0;
    rndFrame();
    EXPECT_EQ(8u, gl.only({"glVertex2f"}).size());
}

TEST_F(Frame, SyncOverlayLinesAndTheSlowComputerIcon)
{
    FontPrintRecord printed;
    // The 2 comes out in the player line, 120 and 240 in the first two lines; 360 is shown in
    // none.
    netcmdSyncErrors = {1, 1, 2, 1, 120, 240, 360};
    rndSyncErrorsDraw();
    EXPECT_EQ(0u, printed.texts.size()); // no network game runs
    netMultiplayerGame = 1;
    mainGameRunning = 1;
    rndSyncErrorsDraw();
    ASSERT_EQ(4u, printed.texts.size());
    const struct {
        int32_t y;
        const char* text;
    } lines[] = {{10, "RAND SYNC ERR: Frame 120"}, {20, "UNIV SYNC ERR: Frame 240"}, {30, "PLAYER SYNC ERR: 2"},
                 {40, "PKT SYNC ERR"}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(400, printed.texts[i].x);
        EXPECT_EQ(lines[i].y, printed.texts[i].y);
        EXPECT_EQ(lines[i].text, printed.texts[i].text);
        EXPECT_EQ(0xFFFFFFFFu, printed.texts[i].colour);
    }
    // The icon shows while the queue is long and PRINTLAG_MINFRAMES frames after.
    netcmdSyncErrors = {};
    callLogClear();
    // The smallest queue that counts as long, since the limit itself is not above the limit.
    netcmdSyncPacketsWaiting = PRINTLAG_IFGREATERTHAN + 1;
    rndSyncErrorsDraw();
    netcmdSyncPacketsWaiting = 0;
    // Five rounds more than the icon is held, so the count below also proves that it goes away
    // again.
    for (int i = 0; i < PRINTLAG_MINFRAMES + 5; ++i) {
        rndSyncErrorsDraw();
    }
    EXPECT_EQ(size_t(1 + PRINTLAG_MINFRAMES), callLogCountOf("lagDrawSlowComputerIcon"));
}

TEST(PlugImage, DecodeChecksTheFileAgainstItsHeader)
{
    // Builds an image file of an 18-byte header, the identification and the pixels. The pixel byte
    // count is given apart from width and height, so a case can make the header promise more than
    // the file holds. Sizes are stored low byte first.
    auto tga = [](uint8_t idLength, uint8_t type, uint8_t bits, int width, int height, size_t pixelBytes) {
        std::vector<uint8_t> bytes(18 + idLength + pixelBytes, 0x11);
        bytes[0] = idLength;
        bytes[2] = type;
        bytes[12] = uint8_t(width);
        bytes[13] = uint8_t(width >> 8);
        bytes[14] = uint8_t(height);
        bytes[15] = uint8_t(height >> 8);
        bytes[16] = bits;
        return bytes;
    };
    // Four bytes a pixel make 2 x 3 pixels 24 bytes, so 23 are one short. An identification of 200
    // bytes would end at 218 in a file of 18. For 65535 x 65535 the product is 17179344900, which
    // wraps to -524284 in a signed 32-bit number and would then look small enough.
    const struct {
        const char* label;
        std::vector<uint8_t> bytes;
        bool fits;
    } cases[] = {
        {"2 x 3 pixels", tga(0, 2, 32, 2, 3, 24), true},
        {"with an identification", tga(5, 2, 32, 2, 3, 24), true},
        {"one pixel short", tga(0, 2, 32, 2, 3, 23), false},
        {"identification past the end", tga(200, 2, 32, 1, 1, 0), false},
        {"header only", std::vector<uint8_t>(17, 0), false},
        {"run-length coded", tga(0, 10, 32, 2, 3, 24), false},
        {"24 bits a pixel", tga(0, 2, 24, 2, 3, 24), false},
        {"no pixels", tga(0, 2, 32, 0, 3, 24), false},
        {"65535 x 65535", tga(0, 2, 32, 65535, 65535, 24), false},
    };
    // A copy, because the decoder swaps the colours inside the buffer it is given.
    for (auto c : cases) {
        int width = -1;
        int height = -1;
        uint8_t* pixels = rndPlugImageDecode(c.bytes.data(), c.bytes.size(), &width, &height);
        EXPECT_EQ(c.fits, pixels != nullptr) << c.label;
        if (pixels) {
            EXPECT_EQ(2, width) << c.label;
            EXPECT_EQ(3, height) << c.label;
            // The result points into the file's own bytes, 18 or 23 bytes in, so it lives only as
            // long as that buffer and is not freed by itself.
            EXPECT_EQ(c.bytes.data() + 18 + c.bytes[0], pixels) << c.label;
        }
    }
    // Blue and red trade places; the alpha byte holds 255 minus the opacity.
    std::vector<uint8_t> one = tga(0, 2, 32, 1, 1, 4);
    const uint8_t bgra[4] = {10, 20, 30, 5};
    std::copy(bgra, bgra + 4, one.begin() + 18);
    int width = 0;
    int height = 0;
    const uint8_t* rgba = rndPlugImageDecode(one.data(), one.size(), &width, &height);
    ASSERT_NE(nullptr, rgba);
    EXPECT_EQ((std::vector<uint8_t>{30, 20, 10, 250}), std::vector<uint8_t>(rgba, rgba + 4));
}

} // namespace
