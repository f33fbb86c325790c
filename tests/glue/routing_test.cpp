/*
 * Checks how an internet session talks to routing servers and factories, with the test's own
 * clients playing those servers. Route 0 is the chat room connection, which the fixture logs in
 * before each test, and route 1 is the game connection that some tests add. Messages to the
 * session are sent plain, while those it sends on a route are opened with kRouteKey before
 * decoding. Status replies name no request, so the session matches them to what it has pending on
 * that route. Checks of the log come after a wait that pumps the session.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "Win32/borea.h"
#include "lib/msg/Fact/SMsgFactStartProcessUnicode.h"
#include "lib/msg/Fact/SMsgFactStatusReply.h"
#include "lib/msg/Routing/MMsgRoutingCreateDataObject.h"
#include "lib/msg/Routing/MMsgRoutingPeerData.h"
#include "lib/msg/Routing/MMsgRoutingPeerDataMultiple.h"
#include "lib/msg/Routing/MMsgRoutingReconnectClient.h"
#include "lib/msg/Routing/MMsgRoutingSendChat.h"
#include "lib/msg/Routing/MMsgRoutingStatusReply.h"
#include "tests/glue/glue_support.h"
#include "tests/glue/transport_support.h"

using namespace QORMisc;
using namespace QORMsg;

namespace {

// A message as the routing server sends it (plain: opening encrypted ones
// belongs to the peer login).
std::vector<uint8_t> fromServer(BaseMessage& message)
{
    // Encoding must come first, because bytesOf reads the finished bytes of the message.
    message.Encode();
    return testsvc::Frame(testsvc::Prefix::U16, bytesOf(message));
}

// A transport message inside routing data, as another client's machine sends it.
std::string routedMessage(uint8_t type)
{
    BoreaPacketMsg message(type, false);
    message.SetGameName(u"Nebula");
    message.Encode();
    // The length is passed along because the message holds zero bytes, at which a plain C string
    // would be cut off.
    return {reinterpret_cast<const char*>(message.Bytes()), message.Length()};
}

std::vector<uint8_t> statusReply(int16_t status)
{
    MMsgRoutingStatusReply reply;
    reply.SetStatus(status);
    return fromServer(reply);
}

NetAddress clientId(uint8_t id)
{
    NetAddress address{};
    address.bytes[0] = address.bytes[8] = id;
    return address;
}

// An internet session in the chat room, whose routing server is the test's
// client on the room connection.
class RoutingTest : public GlueTest {
protected:
    void SetUp() override
    {
        GlueTest::SetUp();
        ASSERT_EQ(1, boreaStartup(0, 1));
        // The ports must be open before mRoom can connect, and the pipe from that connection is
        // what gets logged in as route 0.
        ASSERT_TRUE(WaitPortsOpen());
        mRoomPipe = Connect(mRoom);
        BoreaTestAccess::LogInRoute(*gBorea, 0, mRoomPipe, kRouteKey);
        enterNebula();
    }
    void TearDown() override
    {
        GlueTest::TearDown();
        leaveNebula();
    }

    testsvc::ServiceClient mRoom{testsvc::Prefix::U16};
    // The session's end of the mRoom connection, kept so that a test can log route 0 in again with
    // another registration state.
    SocketPipe* mRoomPipe = nullptr;
};

TEST_F(RoutingTest, PeerDataIsATransportMessageFromItsSender)
{
    // Client 7 is made the captain, so the dissolve message from client 8 must be dropped although
    // it is well formed.
    BoreaTestAccess::SetAddresses(*gBorea, {}, clientId(7), {});
    MMsgRoutingPeerData single;
    single.SetSender(8);
    single.SetData(routedMessage(BOREA_GAME_DISSOLVED));
    ASSERT_EQ(0, mRoom.SendRaw(fromServer(single)));
    EXPECT_TRUE(WaitForLog("Message type 112 from 8.0.0.0:8, who leads no game here, dropped."));

    MMsgRoutingPeerDataMultiple several;
    several.AddEntry(7, routedMessage(BOREA_REQUEST_PACKETS));
    // Two bytes are too few for a message. The entry stands in the middle to show that the one
    // behind it is still handled, which gives the count of 2.
    several.AddEntry(9, "no");
    several.AddEntry(8, routedMessage(BOREA_REQUEST_PACKETS));
    ASSERT_EQ(0, mRoom.SendRaw(fromServer(several)));
    EXPECT_TRUE(pumpUntil([&] { return LogCount("HandlePeerMsg Got message type 176") == 2; }));
    EXPECT_TRUE(LogHas("HandleRoutingPeerData 2 bytes from client 9 are no message."));
}

TEST_F(RoutingTest, EachGameObjectGetsAFreshKeyAndItsStatusReplyIsMatched)
{
    GameAdvert advert{};
    // The advert's fixed part is 59 bytes and four tail bytes follow, so the object's data must be
    // 63 bytes long.
    advert.tailBytes = 4;
    const uint16_t name[NETGLUE_GAME_NAME_CHARS] = {'F', 'l', 'e', 'e', 't'};
    std::vector<std::vector<uint8_t>> keys;
    for (int i = 0; i < 2; ++i) {
        boreaRequestCreateGame(name, reinterpret_cast<const uint8_t*>(&advert), sizeof advert);
        std::optional<std::vector<uint8_t>> wire = receive(mRoom);
        ASSERT_TRUE(wire);
        const auto create = testsvc::DecodeAs<MMsgRoutingCreateDataObject>(opened(*wire, kRouteKey));
        // The type is "OV" followed by the name in two-byte units, 2 + 5 * 2 = 12 bytes. The
        // explicit length keeps the zeros inside it.
        EXPECT_EQ(std::string("OVF\0l\0e\0e\0t\0", 12), create.DataType());
        ASSERT_EQ(59u + 4u, create.Data().size());
        // The game key lies in bytes 44 to 51 of the data and must be the one the session now
        // uses. It is copied out so that the two rounds can be compared.
        keys.emplace_back(create.Data().begin() + 44, create.Data().begin() + 52);
        EXPECT_EQ(0, std::memcmp(keys.back().data(), boreaGetGameKey(), 8));
    }
    EXPECT_NE(keys[0], keys[1]);

    // Two creations are pending, so two replies are taken as theirs, whether they succeed or fail.
    // The third reply below finds none left and is reported as unexpected.
    ASSERT_EQ(0, mRoom.SendRaw(statusReply(0)));
    ASSERT_EQ(0, mRoom.SendRaw(statusReply(-5)));
    EXPECT_TRUE(WaitForLog("Got status (-5) when creating game object"));
    EXPECT_TRUE(LogHas("Got status (0) when creating game object"));
    // Nothing waits any more.
    ASSERT_EQ(0, mRoom.SendRaw(statusReply(3)));
    EXPECT_TRUE(WaitForLog("**SOFTWARE ERROR** Received unexpected StatusReply with status 3."));
}

TEST_F(RoutingTest, ARefusedReconnectClosesTheGameConnection)
{
    testsvc::ServiceClient game(testsvc::Prefix::U16);
    BoreaTestAccess::LogInRoute(*gBorea, 1, Connect(game), kRouteKey);
    // The queued entry makes the next status on route 1 count as the answer to a reconnect; a
    // negative one then closes the connection.
    BoreaTestAccess::QueuePending(*gBorea, 1, BOREA_PENDING_RECONNECT);
    ASSERT_EQ(0, game.SendRaw(statusReply(-1)));
    // The wait for the close is kept short and repeated, since the session has to be pumped in
    // between to do the closing.
    EXPECT_TRUE(pumpUntil([&] { return game.WaitClosed(1); }));
    EXPECT_TRUE(WaitForLog("Game RoutePipe closed unexpectedly!"));
}

TEST_F(RoutingTest, ChatGoesOutOnlyOnceRegistered)
{
    const std::u16string text = u"hello";
    // The pipe is there but the route is not registered, so the broadcast is refused with its own
    // log entry, different from the one for a missing pipe.
    BoreaTestAccess::LogInRoute(*gBorea, 0, mRoomPipe, kRouteKey, false);
    boreaSendChatBroadcast(uint32_t(text.size() * 2), reinterpret_cast<const uint16_t*>(text.data()));
    EXPECT_TRUE(LogHas("BoreaInterface::RoutingSendChatBroadcast Not logged in yet."));

    BoreaTestAccess::LogInRoute(*gBorea, 0, mRoomPipe, kRouteKey, true);
    const uint16_t to[2] = {4, 6};
    // The size is given in bytes, not units: "hello" has 5 units and is sent as 10 bytes, as
    // checked below.
    boreaSendChatWhisper(to, 2, uint32_t(text.size() * 2), reinterpret_cast<const uint16_t*>(text.data()));
    std::optional<std::vector<uint8_t>> wire = receive(mRoom);
    ASSERT_TRUE(wire);
    const auto chat = testsvc::DecodeAs<MMsgRoutingSendChat>(opened(*wire, kRouteKey));
    EXPECT_EQ((std::vector<uint16_t>{4, 6}), chat.Addressees());
    EXPECT_TRUE(chat.IncludeFlag());
    EXPECT_EQ(3, chat.ChatType());
    EXPECT_EQ(10u, chat.Data().size());

    BoreaTestAccess::LogInRoute(*gBorea, 0, nullptr, kRouteKey);
    boreaSendChatBroadcast(uint32_t(text.size() * 2), reinterpret_cast<const uint16_t*>(text.data()));
    EXPECT_TRUE(LogHas("BoreaInterface::RoutingSendChatBroadcast No connection."));
}

// A status of zero with ports leads to the lowest one, an empty set leads to port 0, and a
// negative status goes to fail-over with its ports ignored.
TEST_F(RoutingTest, TheFactorysReplyNamesTheRoutingServerAtItsLowestPort)
{
    struct Case {
        const char* name;
        int16_t status;
        std::set<uint16_t> ports;
        const char* logged;
        uint16_t port;
    } cases[] = {
        {"started", 0, {3000, 2000}, "BoreaInterface::ConnectToRoutingServer", 2000},
        {"no ports", 0, {}, "BoreaInterface::ConnectToRoutingServer", 0},
        {"refused", -3, {2000}, "BoreaInterface::FactFailOver", 0},
    };
    for (const Case& c : cases) {
        // Each case needs a new connection, because the pipe loses its factory role once the reply
        // has been handled.
        testsvc::ServiceClient factory(testsvc::Prefix::U16);
        SocketPipe* pipe = Connect(factory);
        BoreaTestAccess::Assign(*gBorea, pipe, BoreaTestAccess::Role::Fact);
        SMsgFactStatusReply reply;
        reply.SetStatus(c.status);
        reply.SetProcessPortSet(c.ports);
        const size_t before = LogCount(c.logged);
        ASSERT_EQ(0, factory.SendRaw(fromServer(reply))) << c.name;
        EXPECT_TRUE(pumpUntil([&] { return LogCount(c.logged) > before; })) << c.name;
        EXPECT_FALSE(BoreaTestAccess::Holds(*gBorea, pipe, BoreaTestAccess::Role::Fact)) << c.name;
        if (c.status >= 0) {
            const SocketAddress route = BoreaTestAccess::RouteAddress(*gBorea, 0);
            // The port is stored high byte first in bytes 2 and 3: 2000 is 0x07D0, so 7 << 8 |
            // 208.
            EXPECT_EQ(c.port, route[2] << 8 | route[3]) << c.name;
            // The reply carries no host, so the 127 must come from the factory's own connection.
            EXPECT_EQ(127, route[4]) << c.name;
        }
    }
}

TEST_F(RoutingTest, AReconnectRegistersAsTheClientItWasAndItsStatusLogsItIn)
{
    testsvc::ServiceClient game(testsvc::Prefix::U16);
    BoreaTestAccess::LogInRoute(*gBorea, 1, Connect(game), kRouteKey, false);
    // Client id 5 is set as the earlier identity of route 1, so registering must send a reconnect
    // under that id instead of a new registration.
    BoreaTestAccess::SetRouteClient(*gBorea, 1, 5, true);
    gBorea->HandleRoutingRegister(1);
    std::optional<std::vector<uint8_t>> wire = receive(game);
    ASSERT_TRUE(wire);
    const auto reconnect = testsvc::DecodeAs<MMsgRoutingReconnectClient>(opened(*wire, kRouteKey));
    EXPECT_EQ(5, reconnect.ClientId());
    // Sending the request does not log the route in; that takes the status reply of 0.
    EXPECT_FALSE(BoreaTestAccess::LoggedIn(*gBorea, 1));
    ASSERT_EQ(0, game.SendRaw(statusReply(0)));
    EXPECT_TRUE(pumpUntil([&] { return BoreaTestAccess::LoggedIn(*gBorea, 1); }));

    // Without a connection nothing registers.
    BoreaTestAccess::LogInRoute(*gBorea, 0, nullptr, kRouteKey);
    gBorea->RegisterRoutingServer();
    EXPECT_TRUE(LogHas("FAIL: No routing pipe with which to register. ;)"));
}

TEST_F(RoutingTest, TheStartProcessRequestGoesOutUnderTheFactorysSession)
{
    // Factories frame their messages behind 4-byte prefixes.
    testsvc::ServiceClient factory(testsvc::Prefix::U32);
    SocketPipe* pipe = Connect(factory);
    // With a null key the request must not go out at all, and the same pipe is then used again
    // with a key.
    BoreaTestAccess::LogInFactory(*gBorea, pipe, nullptr, 0);
    gBorea->FactHandleStartProcess();
    EXPECT_TRUE(LogHas("FAIL: Don't have session key."));

    BoreaTestAccess::LogInFactory(*gBorea, pipe, kRouteKey, 0x1234);
    gBorea->FactHandleStartProcess();
    std::optional<std::vector<uint8_t>> wire = receive(factory);
    ASSERT_TRUE(wire);
    ASSERT_GE(wire->size(), 3u);
    EXPECT_EQ(6, (*wire)[0]);
    // The session id 0x1234 follows the first byte unencrypted, low byte first. Only what comes
    // after these three bytes is encrypted.
    EXPECT_EQ(0x34, (*wire)[1]);
    EXPECT_EQ(0x12, (*wire)[2]);
    // Behind the session id: the factory service's start-process request.
    QORCrypt::BFSymmetricKey key(8, kRouteKey);
    const QORCrypt::ByteBlock text = key.Decrypt(wire->data() + 3, uint32_t(wire->size() - 3));
    ASSERT_GE(text.length, 4u);
    // The decrypted text begins with the service type, also low byte first; the length check above
    // covers this read.
    EXPECT_EQ(SMsgFactStartProcessUnicode::kServiceType, text.data[0] | text.data[1] << 8);
}

TEST(RoutingListing, AGameObjectIsListedWithAtMost31UnitsOfItsName)
{
    std::string type = "OV";
    for (int i = 0; i < 40; ++i) {
        // Forty units are more than the listing can take. Unit 30 is 'A' + 4, or 'E', and is the
        // last one kept; index 31 must hold the terminating zero.
        type += char('A' + i % 26);
        type += '\0';
    }
    GameAdvert advert{};
    advert.numPlayers = 3;
    const std::string data(reinterpret_cast<const char*>(&advert), 59);
    GameListing listing;
    ASSERT_TRUE(boreaGameListing(type, data, listing));
    EXPECT_EQ('A' + 30 % 26, listing.gameName[30]);
    EXPECT_EQ(0, listing.gameName[31]);
    EXPECT_EQ(3, listing.advert.numPlayers);
    // A type that does not begin with "OV" gives no listing.
    EXPECT_FALSE(boreaGameListing("XYF\0", data, listing));
}

} // namespace
