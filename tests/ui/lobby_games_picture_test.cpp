// The game list of Available_Games drawn: each row in its state's colour,
// and the clicked heading in its highlight colour.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstring>
#include <vector>

#include "core/file.h"
#include "core/task.h"
#include "fe_pictures.h"
#include "net/mg.h"
#include "net/mglocal.h"
#include "render/glfont.h"
#include "ui/fe.h"
#include "ui/uiclist.h"

namespace {

// Draws the game list window into a GL test picture and judges it by its pixels, not by its state.
// The listings go in through mgGameListApply before the screen is shown, and bandHolds then
// searches one horizontal strip of the window for a colour. The test's order matters: list, show,
// draw, then click, clear and draw again, since a strip shows whatever was drawn last.
GameListing listing(const char* name, uint16_t flags)
{
    GameListing l{};
    netglueWiden(l.gameName, NETGLUE_GAME_NAME_CHARS, name);
    std::memcpy(l.advert.version, NETGLUE_VERSION, sizeof NETGLUE_VERSION);
    l.advert.flag = flags;
    l.advert.numPlayers = 2;
    // tail[0] stays zero, an empty string where a password would stand, so the map's text starts
    // one unit further on.
    netglueWiden(l.advert.tail + 1, 16, "Map");
    return l;
}

class GameListPictures : public FePictures {
protected:
    void SetUp() override
    {
        FerScreen::SetUp();
        openScreens(fibSourceScreens(OV_SOURCE_DIR "/data/FEMan/Multiplayer_Game.fib.txt"), "Multiplayer_Game.fib");
        mgCallbacksRegister();
        mgFontsAcquire();
        mgCurrentScreen = mgPreviousScreen = -1;
    }
    void TearDown() override
    {
        // The rows refer to the game entries, so the screen is closed before the list is freed.
        mgShowScreen(-1, MG_MODE_REPLACE);
        mgGameListFree();
        FePictures::TearDown();
    }
    // Whether a band of the list's lines holds a pixel near the colour.
    bool bandHolds(int32_t y0, int32_t height, int r, int g, int b) const
    {
        const Region& list = mgGameWindow->region;
        for (const GLTestPixel& p : screen.block(list.x0, y0, list.x1 - list.x0, height)) {
            if (glTestNear(p, r, g, b, 4)) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(GameListPictures, RowsTakeTheirStatesColourAndAClickedHeadingFlashes)
{
    mgGameListApply(MG_EVENT_GAME_ADDED, listing("Open", 0));
    mgGameListApply(MG_EVENT_GAME_ADDED, listing("Run", GAME_CLOSED));
    mgShowScreen(MG_AVAILABLE_GAMES, MG_MODE_REPLACE);
    ASSERT_NE(nullptr, mgGameWindow);
    // Inset and heading come before the rows: the first starts at top + title, the second one line
    // lower.
    const int32_t top = mgGameWindow->region.y0 + uicListInset;
    const int32_t title = mgGameWindow->titleHeight, line = mgGameWindow->lineHeight;

    uicListDraw(&mgGameWindow->region);
    EXPECT_TRUE(bandHolds(top + title, line, 180, 180, 180)) << "an open game in light grey";
    EXPECT_TRUE(bandHolds(top + title + line, line, 100, 100, 100)) << "a game in progress in dark grey";
    EXPECT_FALSE(bandHolds(top + title + line, line, 180, 180, 180));
    EXPECT_FALSE(bandHolds(top, title, 255, 200, 0)) << "no heading highlighted before a click";

    mgGameWindow->titleClickFn(&mgGameWindow->region, mgGameWindow->region.x0 + uicListInset + 10);
    // Without clearing, the highlight drawn before would still be in the picture and the last
    // check would fail.
    glDll.glClear(GL_COLOR_BUFFER_BIT);
    uicListDraw(&mgGameWindow->region);
    EXPECT_TRUE(bandHolds(top, title, 255, 200, 0)) << "the clicked heading in its highlight colour";
    taskGameTime += 0.5f;
    glDll.glClear(GL_COLOR_BUFFER_BIT);
    uicListDraw(&mgGameWindow->region);
    EXPECT_FALSE(bandHolds(top, title, 255, 200, 0)) << "the highlight lasts 0.3 s";
    taskGameTime -= 0.5f;
}

} // namespace
