// LChannel_Chat of the sample LAN screens drawn: the chat, the users and the
// games that the lobby heard show their rows, each in its own lobby font and
// colour, with only the LAN lobby's fonts acquired.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <cstring>
#include <vector>

#include "fe_pictures.h"
#include "lan_session.h"
#include "tests/net/fake_clock.h"
#include "ui/uiclist.h"

namespace {

// Draws the three lists of the LAN chat screen and looks for each row's colour in the pixels. The
// helpers build advertisement datagrams byte by byte and pass them to lgAdvertisementReceived;
// lgTaskStep then turns what was heard into rows, so it has to run before the windows are checked
// or drawn. The fixture enters the lobby through LanSession and leaves it before the base is torn
// down.
const NetAddress MINE = netAddressMake(0x0100007F, 2500);
const NetAddress ANN = netAddressMake(0x0200007F, 2500);

void hearUser(const NetAddress& sender, const char* name)
{
    // The zero fill leaves the kind at byte 12 as 0 and terminates the name. The name isn't cut
    // here, so it has to fit behind the head.
    std::vector<uint8_t> datagram(LAN_AD_USER_BYTES, 0);
    std::memcpy(datagram.data(), sender.bytes, sizeof sender.bytes);
    std::memcpy(datagram.data() + LAN_AD_HEAD_BYTES, name, std::strlen(name));
    lgAdvertisementReceived(datagram.data(), int32_t(datagram.size()));
}

void hearOpenGame(const NetAddress& sender, const char* name)
{
    GameListing listing{};
    netglueWiden(listing.gameName, NETGLUE_GAME_NAME_CHARS, name);
    std::memcpy(listing.advert.version, NETGLUE_VERSION, sizeof NETGLUE_VERSION);
    listing.advert.creator = sender;
    listing.advert.numPlayers = 2;
    // Sender's address first, the kind at byte 12, the listing behind the head and the description
    // behind the listing.
    std::vector<uint8_t> datagram(LAN_AD_GAME_BYTES, 0);
    std::memcpy(datagram.data(), sender.bytes, sizeof sender.bytes);
    datagram[12] = uint8_t(LAN_AD_GAME);
    netglueListingEncode(listing, datagram.data() + LAN_AD_HEAD_BYTES);
    netglueDescriptionEncode(gameDescription, datagram.data() + LAN_AD_HEAD_BYTES + NETGLUE_LISTING_BYTES);
    lgAdvertisementReceived(datagram.data(), int32_t(datagram.size()));
}

class LanPictures : public FePictures {
protected:
    void SetUp() override
    {
        FerScreen::SetUp();
        openScreens(fibSourceScreens(OV_SOURCE_DIR "/data/FEMan/Multiplayer_Game.fib.txt"), "Multiplayer_Game.fib");
        lan.enter(MINE); // the LAN lobby's fonts only, as its start-up acquires them
        ASSERT_EQ(MG_LCHANNEL_CHAT, mgCurrentScreen);
    }
    void TearDown() override
    {
        lan.leave();
        lan.restore();
        FePictures::TearDown();
    }
    // Whether the first line of a list window holds a pixel near the colour.
    bool firstLineHolds(const UicListWindow* window, int r, int g, int b) const
    {
        const Region& list = window->region;
        // The heading is skipped so that its pixels can't pass for the row's.
        const int32_t top = list.y0 + uicListInset + window->titleHeight;
        for (const GLTestPixel& p : screen.block(list.x0, top, list.x1 - list.x0, window->lineHeight)) {
            if (glTestNear(p, r, g, b, 4)) {
                return true;
            }
        }
        return false;
    }
    // With time under the test's control, a slow run can't let the user or the game expire before
    // they are drawn.
    FakeClock clock;
    LanSession lan;
};

TEST_F(LanPictures, TheChatTheUsersAndTheGamesShowTheirRows)
{
    hearUser(ANN, "ann");
    hearOpenGame(ANN, "Open");
    lgTaskStep();
    lgChatLineAdd(CHAT_LINE_NOTICE, "ann", "hello");
    ASSERT_NE(nullptr, lgChat.window);
    // Fatal checks, because the windows are dereferenced below.
    ASSERT_NE(nullptr, lgUserWindow);
    ASSERT_NE(nullptr, lgGameWindow);
    ASSERT_EQ(1, lgChat.window->itemCount);
    ASSERT_EQ(1, lgUserWindow->itemCount);
    ASSERT_EQ(1, lgGameWindow->itemCount);

    for (UicListWindow* window : {lgChat.window, lgUserWindow, lgGameWindow}) {
        uicListDraw(&window->region);
    }
    EXPECT_TRUE(firstLineHolds(lgChat.window, 255, 255, 0)) << "the notice in yellow";
    EXPECT_TRUE(firstLineHolds(lgUserWindow, 180, 180, 180)) << "the user in light grey";
    EXPECT_TRUE(firstLineHolds(lgGameWindow, 180, 180, 180)) << "the open game in light grey";
}

} // namespace
