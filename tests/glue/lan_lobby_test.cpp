// The LAN lobby over a LAN session on the loopback: what it broadcasts comes
// back through the glue's advertisement socket and into its lists.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "Win32/borea.h"
#include "lib/socket/EasySocket.h"
#include "core/mainoptions.h"
#include "net/lg.h"
#include "net/lglocal.h"
#include "net/mglocal.h"
#include "tests/glue/glue_support.h"

namespace {

class LanLobbyGlue : public GlueTest {
protected:
    char keptName[sizeof PlayerName] = {};
    void SetUp() override
    {
        GlueTest::SetUp();
        // In no game set-up, as entering the lobby leaves it: a game created
        // in an earlier test would have this lobby advertise it on its own
        // timer.
        netIsCaptainBeforeStart = 0;
        mgInGameSetup = 0;
        msgQueueCreate(&lgEventQueue, LG_EVENT_QUEUE_BYTES);
        std::memcpy(keptName, PlayerName, sizeof keptName);
        mgTextCopy(PlayerName, sizeof PlayerName, "echo");
    }
    void TearDown() override
    {
        GlueTest::TearDown();
        lgListsFree();
        msgQueueDestroy(&lgEventQueue);
        std::memcpy(PlayerName, keptName, sizeof keptName);
        netglueMyAddress = {};
    }
};

TEST_F(LanLobbyGlue, APublicLineIsShownOnceWhenItsBroadcastComesBack)
{
    // Broadcasts reach sockets bound to the any-address only.
    QORMisc::EasySocket::SetBindAddress(0);
    ASSERT_EQ(1, boreaStartup(1, 1));
    ASSERT_TRUE(WaitForLog("LAN myAddress"));
    ASSERT_TRUE(WaitPortsOpen());
    lgChatEnter("hello lan");
    lgTaskStep();
    EXPECT_EQ(0u, lgChat.lines.count) << "nothing is shown before the broadcast comes back";
    ASSERT_TRUE(pumpUntil([] { return lgEventQueue.recordCount != 0; }, 2000));
    lgTaskStep();
    ASSERT_EQ(1u, lgChat.lines.count);
    const auto* line = static_cast<const LobbyChatLine*>(lgChat.lines.head->object);
    EXPECT_EQ(CHAT_LINE_PUBLIC, line->kind);
    EXPECT_STREQ("echo", line->senderName);
    EXPECT_STREQ("hello lan", line->text);
}

TEST_F(LanLobbyGlue, TheCaptainsGameAdvertisementIsListedWithItsDescription)
{
    QORMisc::EasySocket::SetBindAddress(0);
    ASSERT_EQ(1, boreaStartup(1, 1));
    ASSERT_TRUE(WaitForLog("LAN myAddress"));
    ASSERT_TRUE(WaitPortsOpen());
    const GameDescription kept = gameDescription;
    const float keptTime = LAN_ADVERTISE_GAME_TIME;
    LAN_ADVERTISE_GAME_TIME = 0.0f;
    netglueWiden(gameDescription.gameName, NETGLUE_GAME_NAME_CHARS, "Duel");
    std::snprintf(gameDescription.scenarioName, sizeof gameDescription.scenarioName, "Crossroads");
    gameDescription.numPlayers = 1;
    lanGameListing = {};
    std::memcpy(lanGameListing.gameName, gameDescription.gameName, sizeof lanGameListing.gameName);
    netglueBuildGameAdvert(&lanGameListing.advert);
    netIsCaptainBeforeStart = 1;
    mgInGameSetup = 1;
    lgTaskStep(); // the game's advertisement goes out
    ASSERT_TRUE(pumpUntil([] { return lgEventQueue.recordCount != 0; }, 2000));
    netIsCaptainBeforeStart = 0;
    mgInGameSetup = 0;
    lgTaskStep();
    const LanGame* game = lgGameFind(gameDescription.gameName);
    ASSERT_NE(nullptr, game);
    EXPECT_STREQ("Crossroads", game->description.scenarioName);
    EXPECT_TRUE(netglueAddressSame(netglueMyAddress, game->entry.listing.advert.creator));
    char map[40];
    mgGameMapName(game->entry.listing, map, sizeof map);
    EXPECT_STREQ("Crossroads", map);
    gameDescription = kept;
    LAN_ADVERTISE_GAME_TIME = keptTime;
}

} // namespace
