// The game view's drawing: under the test's X server the band box frame in
// its colour, the blended hyperspace flash and a full-screen manager hiding
// the scene; the flash colours of both forms; the six message slots and their
// expiry; the dropped-player notices and their 15 s; the banner text cut to
// its room.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "core/lang.h"
#include "core/main.h"
#include "core/maingame.h"
#include "core/tweakfiles.h"
#include "ingame/mr.h"
#include "net/net.h"
#include "net/netcmd.h"
#include "orders/sel.h"
#include "render/glfont.h"
#include "render/gldll.h"
#include "render/rnd.h"
#include "render/rndstate.h"
#include "script/sp.h"
#include "tests/support/font_record.h"
#include "tests/support/gl_screen.h"
#include "tests/support/sample_fonts.h"
#include "ui/region.h"
#include "universe/univ.h"

namespace {

// Draws the game view with the scene replaced by a counter, so what appears on the black screen
// comes from the overlays alone. The picture tests set the globals that switch on the band box or
// the flash, call mrGameRegionDraw and read pixels back. The message and notice tests need no
// screen: they fill the network tables, move universe.time and read the printed texts from a
// recorder. Flash colours and banner texts are checked by direct calls.
int scenesDrawn = 0;
void countScene(Camera*)
{
    ++scenesDrawn;
}

class GameViewPictures : public ::testing::Test {
protected:
    SampleFonts sampleFonts;
    void SetUp() override
    {
        std::string why;
        ASSERT_TRUE(screen.open("opengl32.dll", 640, 480, &why)) << why;
        keptWidth = mainScreenWidth;
        keptHeight = mainScreenHeight;
        mainScreenWidth = 640;
        mainScreenHeight = 480;
        glTestFlat2D();
        // Regions come before the game view, and TearDown ends them in the opposite order.
        regionInit();
        mrInit();
        keptScene = rndRenderFunction;
        rndRenderFunction = countScene;
        scenesDrawn = 0;
        glDll.glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glDll.glClear(GL_COLOR_BUFFER_BIT);
    }
    // The tests switch the band box, the flash and the scene through globals, so these go back to
    // their resting values here.
    void TearDown() override
    {
        rndRenderFunction = keptScene;
        mrLeftHoldHandler = mrIdleHold;
        mrBandRect = {0, 0, 0, 0};
        mrSceneShown = 1;
        spWhiteoutOn = 0;
        mrExit();
        regionExit();
        mainScreenWidth = keptWidth;
        mainScreenHeight = keptHeight;
        screen.close();
    }
    void bandBoxOpen()
    {
        TW_SELECT_BOX_COLOR = 0xFF30C050; // red 0x50, green 0xC0, blue 0x30
        // The hold handler matters as well as the rectangle: with it the view acts as if a band
        // box were being dragged.
        mrLeftHoldHandler = mrBandBoxUpdate;
        mrBandRect = {100, 100, 201, 181};
    }
    GLTestScreen screen;
    RndRenderFn keptScene = nullptr;
    int32_t keptWidth = 0;
    int32_t keptHeight = 0;
};

TEST_F(GameViewPictures, TheBandBoxFrameIsDrawnInItsColour)
{
    bandBoxOpen();
    mrGameRegionDraw(mrGameRegion);
    EXPECT_EQ(1, scenesDrawn);
    // One point on each side, left, right, top and bottom. The centre is checked afterwards.
    for (const auto& [x, y] : {std::pair{100, 140}, std::pair{201, 140}, std::pair{150, 100}, std::pair{150, 180}}) {
        const GLTestPixel edge = screen.pixel(x, y);
        EXPECT_TRUE(glTestNear(edge, 0x50, 0xC0, 0x30)) << x << "," << y << ": " << edge;
    }
    EXPECT_TRUE(glTestNear(screen.pixel(150, 140), 0, 0, 0)) << "a frame, not a fill";
}

TEST_F(GameViewPictures, AFullScreenManagerHidesTheSceneAndTheBandBox)
{
    // The band box is opened here too, so the black pixel shows that it is suppressed and not
    // merely absent.
    bandBoxOpen();
    mrSceneShown = 0;
    mrGameRegionDraw(mrGameRegion);
    EXPECT_EQ(0, scenesDrawn);
    EXPECT_TRUE(glTestNear(screen.pixel(100, 140), 0, 0, 0));
}

TEST_F(GameViewPictures, TheBlendedFlashBrightensThenFadesToBlack)
{
    struct Row {
        float progress;
        int r, g, b;
    };
    // Additive blue over black at a = 127 of 255, then opaque c = 127: 127 x 70 / 256, c x 255 / 256.
    const Row rows[] = {{0.25f, 35, 35, 127}, {0.75f, 34, 34, 126}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.progress);
        // The first flash adds to what is already there, so the screen must be black for its
        // numbers to hold.
        glDll.glClear(GL_COLOR_BUFFER_BIT);
        spWhiteoutOn = 1;
        spWhiteoutLevel = row.progress;
        mrGameRegionDraw(mrGameRegion);
        const GLTestPixel middle = screen.pixel(320, 240);
        EXPECT_TRUE(glTestNear(middle, row.r, row.g, row.b)) << middle;
    }
}

TEST(GameViewFlash, BothFormsOfTheFlashColour)
{
    struct Row {
        float progress;
        bool opaque;
        uint32_t colour;
    };
    // Colours are written as alpha, blue, green, red from the top byte. The opaque form rises from
    // black to the flash blue and then on towards white; the blended form gains alpha over the
    // scene and then fades as an opaque colour.
    const Row rows[] = {
        {0.25f, true, 0xFF7E2222},  // c = 127: 34, 34, 126
        {0.75f, true, 0xFFFF9393},  // c = 77: 70 + 77 = 147, blue 255
        {0.25f, false, 0x7FFF4646}, // the flash blue at alpha 127
        {0.75f, false, 0xFF7E2222}, // fading: c = 127
    };
    for (const Row& row : rows) {
        EXPECT_EQ(row.colour, mrFlashColour(row.progress, row.opaque)) << row.progress << (row.opaque ? " opaque" : "");
    }
}

class GameViewMessages : public ::testing::Test {
protected:
    // An empty text marks a free slot. The time of 10 lets a test expire a message by giving it an
    // earlier expiry.
    void SetUp() override
    {
        for (NetcmdMessage& message : netcmdMessages) {
            message.text[0] = '\0';
            message.expiry = 0.0f;
        }
        universe.time = 10.0f;
        printed.clear();
    }
    // Running SetUp again leaves the shared message slots empty for later tests.
    void TearDown() override { SetUp(); }
    FontPrintRecord printed;
};

TEST_F(GameViewMessages, SixSlotsTheNewestFirstTheSixthOverwrittenAndTheExpiredDropped)
{
    // Messages 0 to 4 fill the first five slots and 5 takes the last. Message 6 then overwrites 5,
    // which is lost.
    for (int i = 0; i < 7; ++i) {
        const std::string text = "message " + std::to_string(i);
        netcmdShowMessage(text.c_str());
    }
    EXPECT_STREQ("message 6", netcmdMessages[5].text) << "the overflow slot takes the newest";
    mrNetMessagesDraw();
    ASSERT_EQ(6u, printed.texts.size());
    EXPECT_EQ("message 6", printed.texts[0].text);
    EXPECT_EQ(400, printed.texts[0].x);
    EXPECT_EQ(0, printed.texts[0].y);
    EXPECT_EQ("message 0", printed.texts[5].text);
    // The newest is at the top and older ones follow 12 lower each, so slot 0 is drawn at 5 x 12 =
    // 60.
    EXPECT_EQ(60, printed.texts[5].y);
    // The two oldest expire: the others move down, the list shrinks.
    netcmdMessages[0].expiry = 5.0f;
    netcmdMessages[1].expiry = 6.0f;
    // The draw itself drops expired messages. Messages 2, 3, 4 and 6 move to slots 0 to 3 and keep
    // their order.
    mrNetMessagesDraw();
    EXPECT_STREQ("message 2", netcmdMessages[0].text);
    EXPECT_STREQ("message 6", netcmdMessages[3].text);
    EXPECT_EQ('\0', netcmdMessages[4].text[0]);
}

TEST_F(GameViewMessages, DroppedPlayersAreNamedCentredUntilFifteenSecondsAfterTheLastDrop)
{
    const char* keptQuit = langStrings[strQuit];
    const char* keptDropped = langStrings[strDroppedOut];
    langStrings[strQuit] = "has quit";
    langStrings[strDroppedOut] = "dropped out";
    std::snprintf(playerNameTable[2], MAIN_PLAYER_NAME_BYTES, "Kestrel");
    std::memset(playerNameTable[3], 'N', MAIN_PLAYER_NAME_BYTES); // no terminator: the name is cut
    // The state picks the wording: a player who left has quit, the other has dropped out.
    netcmdPlayerState[2] = NETCMD_PLAYER_LEFT;
    netcmdPlayerState[3] = NETCMD_PLAYER_DROPPED;
    netcmdDroppedPlayers[0] = 2;
    netcmdDroppedPlayers[1] = 3;
    netcmdDroppedCount = 2;
    netcmdDroppedTime = 4.0f;

    netMultiplayerGame = 0;
    // Outside a network game the count is 0 but the list is kept, as the 2 found below shows.
    EXPECT_EQ(0, mrDroppedNoticesCount()) << "only in a network game";
    netMultiplayerGame = 1;
    // 14.9 s after the drop at 4.0, just inside the limit. At 19.0 exactly 15 s have passed and
    // the notices are over.
    universe.time = 18.9f;
    ASSERT_EQ(2, mrDroppedNoticesCount());
    mrDroppedNoticesDraw(2);
    ASSERT_EQ(2u, printed.texts.size());
    EXPECT_EQ("Kestrel has quit", printed.texts[0].text);
    EXPECT_EQ(std::string(MAIN_PLAYER_NAME_BYTES, 'N') + " dropped out", printed.texts[1].text);
    const int32_t line = printed.texts[1].y - printed.texts[0].y;
    // Two lines make a block of twice the line distance, so its top is one line distance above the
    // middle of the screen.
    EXPECT_EQ(mainScreenHeight / 2 - line, printed.texts[0].y) << "the block centred: (h + 4) x 2 / 2 above the middle";
    universe.time = 19.0f;
    // Asking for the count is also what empties the list once the time is up.
    EXPECT_EQ(0, mrDroppedNoticesCount()) << "all forgotten 15 s after the last drop";
    EXPECT_EQ(0, netcmdDroppedCount);

    netMultiplayerGame = 0;
    netcmdPlayerState[2] = 0;
    netcmdPlayerState[3] = 0;
    playerNameTable[2][0] = '\0';
    playerNameTable[3][0] = '\0';
    langStrings[strQuit] = keptQuit;
    langStrings[strDroppedOut] = keptDropped;
}

TEST(GameViewBanners, ATextOfAHundredCharactersOrMoreIsCut)
{
    const std::string longText(150, 'x');
    mrBannerTextSet(longText.c_str(), 1);
    ASSERT_NE(nullptr, mrBannerText(1));
    // 99 characters and the terminator make 100.
    EXPECT_EQ(99u, std::strlen(mrBannerText(1)));
    // The second argument picks one of two separate banners, and clearing removes both.
    mrBannerTextSet("over", 0);
    EXPECT_STREQ("over", mrBannerText(0));
    mrBannersClear();
    EXPECT_EQ(nullptr, mrBannerText(0));
    EXPECT_EQ(nullptr, mrBannerText(1));
}

} // namespace
