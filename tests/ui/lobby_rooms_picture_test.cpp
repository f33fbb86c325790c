// The room list of Available_Channels drawn (on the sample screens with its
// list window added): its heading and rows print in their own lobby fonts,
// whatever font was current before the list drew.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <mutex>
#include <vector>

#include "core/msgqueue.h"
#include "fe_pictures.h"
#include "net/mg.h"
#include "net/mgchat.h"
#include "net/mglocal.h"
#include "net/netglue.h"
#include "render/glfont.h"
#include "ui/fe.h"
#include "ui/uiclist.h"

namespace {

// Whether a band of a list's lines holds a pixel near the colour.
bool bandHolds(const GLTestScreen& screen, const UicListWindow* window, int32_t y0, int32_t height, int r, int g,
               int b)
{
    const Region& list = window->region;
    // One matching pixel is enough, since letters cover only part of the band. The band takes the
    // list's full width.
    for (const GLTestPixel& p : screen.block(list.x0, y0, list.x1 - list.x0, height)) {
        if (glTestNear(p, r, g, b, 4)) {
            return true;
        }
    }
    return false;
}

bool headingHolds(const GLTestScreen& screen, const UicListWindow* window, int r, int g, int b)
{
    return bandHolds(screen, window, window->region.y0 + uicListInset, window->titleHeight, r, g, b);
}

bool firstLineHolds(const GLTestScreen& screen, const UicListWindow* window, int r, int g, int b)
{
    // The first row starts where the heading band ends. With a list top of 100, an inset of 2 and
    // a title height of 20, the heading covers 102 to 121 and the row starts at 122.
    const int32_t top = window->region.y0 + uicListInset + window->titleHeight;
    return bandHolds(screen, window, top, window->lineHeight, r, g, b);
}

// Builds a room list that can be drawn without a server: the list window is added to the sample
// screen, and the test fills netglueRooms by hand.
class RoomPictures : public FePictures {
protected:
    void SetUp() override
    {
        // Calls FerScreen's set-up rather than that of FePictures, because the screens are opened
        // below, after the list atom has been added.
        FerScreen::SetUp();
        // The sample room list screen with its list window.
        std::vector<fibwrite::Screen> screens = fibSourceScreens(OV_SOURCE_DIR "/data/FEMan/Multiplayer_Game.fib.txt");
        const uint32_t told = FAF_CALLBACK | FAF_CALL_ON_CREATE | FAF_CALL_ON_DELETE;
        for (fibwrite::Screen& screen : screens) {
            if (screen.name == "Available_Channels") {
                screen.atoms.push_back(fibAtom(FA_LIST_WINDOW, "MG_ListOfChannels", 40, 100, 600, 380, told));
            }
        }
        openScreens(screens, "Multiplayer_Game.fib");
        mgCallbacksRegister();
        mgFontsAcquire();
        msgQueueCreate(&mgEventQueue, MG_EVENT_QUEUE_BYTES);
        mgCurrentScreen = mgPreviousScreen = -1;
    }
    void TearDown() override
    {
        mgShowScreen(-1, MG_MODE_REPLACE);
        {
            // The room count is shared, so it is reset under its mutex. The inner braces release
            // the lock before the lists are freed.
            std::lock_guard lock(netglueChannelMutex);
            netglueRooms.count = 0;
        }
        mgRoomListFree();
        mgChatListsFree();
        msgQueueDestroy(&mgEventQueue);
        FePictures::TearDown();
    }
};

TEST_F(RoomPictures, TheRoomListsHeadingAndRowsPrintInTheirOwnFonts)
{
    mgShowScreen(MG_AVAILABLE_CHANNELS, MG_MODE_REPLACE);
    // Stops the test here if showing the screen did not set the window, since everything below
    // dereferences it.
    ASSERT_NE(nullptr, mgRoomWindow);
    {
        std::lock_guard lock(netglueChannelMutex);
        netglueRooms.count = 1;
        // Zeroes the whole row first, so that fields not set below hold no leftovers.
        netglueRooms.rows[0] = {};
        netglueWiden(netglueRooms.rows[0].name, NETGLUE_GAME_NAME_CHARS, "Lounge");
        netglueWiden(netglueRooms.rows[0].description, NETGLUE_GAME_NAME_CHARS, "Talk");
        netglueRooms.rows[0].clientCount = 3;
    }
    // Called after the lock's scope has closed; it turns the one stored room into the one list
    // item asserted next.
    mgRoomListUpdate();
    ASSERT_EQ(1, mgRoomWindow->itemCount);

    uicListDraw(&mgRoomWindow->region);
    // White and the rows' grey lie 75 apart in each channel, far beyond the tolerance of 4, so
    // neither colour can pass for the other.
    EXPECT_TRUE(headingHolds(screen, mgRoomWindow, 255, 255, 255)) << "the heading in white";
    EXPECT_TRUE(firstLineHolds(screen, mgRoomWindow, 180, 180, 180)) << "the room in light grey";
}

} // namespace
