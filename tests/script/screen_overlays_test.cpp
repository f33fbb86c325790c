// Cinematics overlays as the game view draws them after the scene, on the
// test's X server: text cards with their fades, line breaks, scroll and
// expiry, the time code, static streaks, and the screen fade over them.
// (This file runs after the folder's tests of fatal errors: a display left
// open would hang their forked children.)
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <string>

#include "core/main.h"
#include "core/maingame.h"
#include "ingame/mr.h"
#include "net/netcmd.h"
#include "render/fontreg.h"
#include "render/gldll.h"
#include "render/glfont.h"
#include "render/rnd.h"
#include "script/nis.h"
#include "tests/support/font_record.h"
#include "tests/support/gl_screen.h"
#include "tests/support/sample_fonts.h"
#include "ui/region.h"

namespace {

// Takes the place of the scene's drawing, so the pixels read back are the clear colour and the
// overlays alone.
void noScene(Camera*)
{
}

// Opens a 1024x768 screen for each test and keeps the program's font, screen size and scene
// function, which TearDown puts back. Tests either record the printed texts or count pixels on the
// screen.
class NisPictures : public ::testing::Test {
protected:
    SampleFonts sampleFonts;
    // The playback whose time the cards and the time code follow; tests move it by hand instead of
    // running a cinematic.
    NisPlaying owner{};
    void SetUp() override
    {
        std::string why;
        ASSERT_TRUE(screen.open("opengl32.dll", 1024, 768, &why)) << why;
        fontRegPagesCreate();
        font = fontRegAcquire("default.kff");
        keptFont = glfontSelect(font);
        keptWidth = mainScreenWidth;
        keptHeight = mainScreenHeight;
        mainScreenWidth = 1024;
        mainScreenHeight = 768;
        nisShell = {nullptr, &mainScreenWidth, &mainScreenHeight};
        glTestFlat2D();
        glDll.glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA); // as the renderer keeps it
        regionInit();
        mrInit();
        // Only the overlays of the test on the screen: no banner or message
        // line that an earlier test of the program left.
        mrBannersClear();
        for (NetcmdMessage& message : netcmdMessages) {
            message.text[0] = '\0';
        }
        keptScene = rndRenderFunction;
        rndRenderFunction = noScene;
        // Mid grey lets both white overlays and a darkening fade show against the background.
        glDll.glClearColor(0.5f, 0.5f, 0.5f, 1.0f);
        glDll.glClear(GL_COLOR_BUFFER_BIT);
    }
    void TearDown() override
    {
        // Cards, scroll, streaks and fade are globals, so they are emptied here or the next test
        // would draw them too.
        nisTextCardsClear();
        nisTextScrollAmount = 0.0f;
        for (int slot = 0; slot < NIS_STATIC_SLOTS; ++slot) {
            nisStaticOff(slot);
        }
        nisFadeLevel = 0.0f;
        rndRenderFunction = keptScene;
        mrExit();
        regionExit();
        mainScreenWidth = keptWidth;
        mainScreenHeight = keptHeight;
        nisShell = {};
        glfontSelect(keptFont);
        // Closed last, so that the shutdown calls and the font's return still have a display.
        screen.close();
    }
    // Builds an opaque white card at (0, 0); tests change the position afterwards. The times are
    // in seconds, and the fades lie within the duration.
    NisTextCard card(const char* text, float duration, float fadeIn, float fadeOut) const
    {
        NisTextCard c{};
        c.duration = duration;
        c.fadeIn = fadeIn;
        c.fadeOut = fadeOut;
        c.colour = 0xFFFFFFFFu;
        c.font = font;
        c.margin = 10;
        c.text = text;
        return c;
    }
    // Counts the block's pixels that are close to a colour, so tests can ask for enough of them
    // without depending on exact glyph shapes.
    int countNear(int x, int y, int width, int height, int r, int g, int b, int tolerance = 40) const
    {
        int n = 0;
        for (const GLTestPixel& pixel : screen.block(x, y, width, height)) {
            n += glTestNear(pixel, r, g, b, tolerance) ? 1 : 0;
        }
        return n;
    }
    GLTestScreen screen;
    RndRenderFn keptScene = nullptr;
    FontHandle font = 0;
    FontHandle keptFont = 0;
    int32_t keptWidth = 0;
    int32_t keptHeight = 0;
};

TEST_F(NisPictures, CardsFadeInStayFadeOutAndGo)
{
    FontPrintRecord record;
    owner.time = 10.0f;
    const NisTextCard c = card("Sector 7", 4, 1, 1);
    nisTextCardShow(&c, &owner);
    // The card lives from 10 to 14. Half a second into either one-second fade the colour is at
    // half, 255 * 0.5 = 127.5, cut to 127.
    const struct {
        float time;
        uint32_t red; // of the printed colour
    } frames[] = {{10.5f, 127}, {11.0f, 255}, {13.0f, 255}, {13.5f, 127}};
    for (const auto& frame : frames) {
        owner.time = frame.time;
        record.clear();
        nisTextCardsDraw();
        ASSERT_EQ(1u, record.texts.size()) << frame.time;
        EXPECT_EQ(frame.red, record.texts[0].colour & 0xFF) << frame.time;
        // The fade darkens the colour bytes, while the alpha in the top byte stays full.
        EXPECT_EQ(0xFFu, record.texts[0].colour >> 24) << frame.time;
        // The offsets equal the borders of a centred 640x480 area: (1024 - 640) / 2 = 192 and (768
        // - 480) / 2 = 144.
        EXPECT_EQ(192, record.texts[0].x) << "(0, 0) on a 1024x768 screen";
        EXPECT_EQ(144, record.texts[0].y);
    }
    // Just past the end, drawing itself drops the card from the list; no separate call is needed.
    owner.time = 14.01f;
    record.clear();
    nisTextCardsDraw();
    EXPECT_TRUE(record.texts.empty());
    EXPECT_EQ(0, nisTextCardCount);
}

TEST_F(NisPictures, LineBreaksScrollAndExpiry)
{
    FontPrintRecord record;
    const int32_t line = glfontHeight() + 1;
    NisTextCard first = card("one", 1, 0, 0);
    // Each #n starts a new line, and each line is a print of its own: three here and one for the
    // third card make the four counted below.
    NisTextCard second = card("two#nthree#nfour", 10, 0, 0);
    second.x = 50;
    NisTextCard third = card("five", 10, 0, 0);
    third.y = 300;
    nisTextCardShow(&first, &owner);
    nisTextCardShow(&second, &owner);
    nisTextCardShow(&third, &owner);
    // 100 pixels over 5 seconds is 20 a second, so at time 2 the cards stand 40 lower.
    nisTextScrollAmount = 100.0f;
    nisTextScrollStart = 0.0f;
    nisTextScrollEnd = 5.0f;
    owner.time = 2.0f;
    nisTextCardsDraw();
    // The first card expired: the last took its place and is drawn first.
    ASSERT_EQ(4u, record.texts.size());
    EXPECT_EQ(2, nisTextCardCount);
    EXPECT_EQ("five", record.texts[0].text);
    EXPECT_EQ(144 + 300 + 40, record.texts[0].y) << "20 pixels a second down";
    EXPECT_EQ("two", record.texts[1].text);
    // The card's x moves its first line only.
    EXPECT_EQ(192 + 50, record.texts[1].x);
    EXPECT_EQ("three", record.texts[2].text);
    EXPECT_EQ(192 + 10, record.texts[2].x) << "later lines start at the margin";
    EXPECT_EQ(144 + 40 + line, record.texts[2].y);
    EXPECT_EQ(144 + 40 + 2 * line, record.texts[3].y);
    // Drawing at the scroll's end time also resets the amount to 0, which ends the scroll.
    owner.time = 5.0f;
    record.clear();
    nisTextCardsDraw();
    EXPECT_EQ(144 + 300, record.texts[0].y) << "back in place once the scroll time passed";
    EXPECT_FLOAT_EQ(0.0f, nisTextScrollAmount);
}

TEST_F(NisPictures, TheTimeCode)
{
    // The last field counts thirtieths of a second: 0.5 gives 15 and 0.1 gives 3. Hours stop at
    // 99: 400000 seconds are 111:06:40, shown as 99:06:40.
    const struct {
        float seconds;
        const char* code;
    } cases[] = {{59.0f, "00:00:59:00"},
                 {60.0f, "00:01:00:00"},
                 {3600.5f, "01:00:00:15"},
                 {7322.1f, "02:02:02:03"},
                 {400000.0f, "99:06:40:00"}};
    for (const auto& c : cases) {
        char code[16];
        nisSmpteFormat(c.seconds, code, sizeof code);
        EXPECT_STREQ(c.code, code) << c.seconds;
    }
    FontPrintRecord record;
    NisSmpte overlay{};
    overlay.x = 960;
    overlay.y = 32;
    overlay.rightAligned = 1;
    overlay.font = font;
    overlay.colour = 0xFF00FFFFu;
    // The offset is subtracted from the play time: 60 + 3540 = 3600 seconds, one hour.
    overlay.timeOffset = -3540.0f; // reads 00:59:00:00 at play time 0
    overlay.text = "REEL %s %d%n";
    owner.time = 60.0f;
    nisSmpteDraw(&owner, &overlay);
    ASSERT_EQ(1u, record.texts.size());
    EXPECT_EQ("REEL 01:00:00:00 %d%n", record.texts[0].text) << "only %s is replaced";
    // For a right-aligned code x is the right edge, so the print starts one text width to its
    // left, measured after the replacement.
    EXPECT_EQ(960 - glfontWidth("REEL 01:00:00:00 %d%n"), record.texts[0].x);
}

TEST_F(NisPictures, StaticStreaksAcrossTheScreen)
{
    NisStatic noise{};
    noise.slot = 1;
    noise.streakCount = 60;
    noise.streakLength = 2.0f;
    // Height 0 is the middle of the screen, and with no spread every streak falls on that one row.
    // The check reads rows 383 and 384, on both sides of the middle.
    noise.height = 0.0f;
    noise.heightSpread = 0.0f;
    noise.lightness = 1.0f; // white
    noise.alpha = 1.0f;
    noise.textured = 0;
    nisStaticOn(&noise);
    // The slot keeps the address of the caller's struct, so the struct must outlive its time in
    // the slot.
    EXPECT_EQ(&noise, nisStaticSlots[1]);
    mrGameRegionDraw(mrGameRegion);
    EXPECT_GT(countNear(0, 383, 1024, 2, 255, 255, 255), 200) << "the streak row";
    EXPECT_EQ(0, countNear(0, 200, 1024, 1, 255, 255, 255)) << "nothing above it";
    nisStaticOff(1);
    EXPECT_EQ(nullptr, nisStaticSlots[1]);
    noise.slot = 4;
    nisStaticOn(&noise);
    for (NisStatic* slot : nisStaticSlots) {
        EXPECT_EQ(nullptr, slot) << "a slot beyond 0..3 is ignored";
    }
}

TEST_F(NisPictures, TheFadeDarkensTheOverlays)
{
    const NisTextCard c = card("FADE", 10, 0, 0);
    nisTextCardShow(&c, &owner);
    // Half a fade halves what is already drawn: the grey of 128 becomes 64 and the card's white
    // 255 becomes 128.
    nisFadeLevel = 0.5f;
    mrGameRegionDraw(mrGameRegion);
    // The block has 1024 * 4 = 4096 pixels and lies below the card, so nearly all of it must be
    // the darkened background.
    EXPECT_GT(countNear(0, 600, 1024, 4, 64, 64, 64, 6), 4000) << "the grey at half";
    EXPECT_EQ(0, countNear(192, 144, 200, 20, 255, 255, 255, 20)) << "no card at full white under the fade";
    EXPECT_GT(countNear(192, 144, 200, 20, 128, 128, 128, 20), 0) << "the card at half";
}

} // namespace
