/*
 * Checks the game transport from its message bytes up to whole sends and receipts. The first tests
 * compare encoded messages with exact wire bytes and decode them back. The fixture's tests run a
 * started glue against service peers on loopback: messages that leave are caught by the peer,
 * opened with the LAN or route key and decoded, while messages that arrive are written raw into a
 * pipe and judged by the log and a packet counter. The start state and the routing flag, set
 * through BoreaTestAccess, decide who a send reaches, so each test sets them before it sends.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "Win32/borea.h"
#include "Win32/boreapacketmsg.h"
#include "lib/msg/Routing/MMsgRoutingSendData.h"
#include "lib/msg/Routing/MMsgRoutingSendDataBroadcast.h"
#include "net/netcmd.h"
#include "tests/glue/glue_support.h"
#include "tests/glue/transport_support.h"
#include "tests/service/service_server.h"

using namespace QORMisc;
using namespace QORMsg;
using Role = BoreaTestAccess::Role;

namespace {

// Each wire row reads: a 3, then 227 for a peer message or 226 for a routed one, then the type.
// Next come a 16-bit little-endian count of UTF-16 units and the name, then the payload with no
// length of its own. "Ab" thus becomes 2, 0, 'A', 0, 'b', 0. An empty name still writes its count,
// 0, 0. A game packet has no name field at all, so its payload starts at the fourth byte and the
// name set on it is lost.
TEST(BoreaPacketMsg, TheNameTravelsWithEveryTypeButTheGamePacket)
{
    const std::vector<uint8_t> payload = {9, 8, 7};
    struct Case {
        uint8_t type;
        bool peer;
        std::u16string name;
        std::vector<uint8_t> payload;
        std::vector<uint8_t> wire;
    } cases[] = {
        {BOREA_GAME_PACKET, true, u"Ignored", payload, {3, 227, 96, 9, 8, 7}},
        {BOREA_GAME_DESCRIPTION, false, u"Ab", payload, {3, 226, 32, 2, 0, 'A', 0, 'b', 0, 9, 8, 7}},
        {BOREA_JOIN_CONFIRM, true, u"", {}, {3, 227, 17, 0, 0}},
        {BOREA_KICKED, true, u"Ab", {}, {3, 227, 208, 2, 0, 'A', 0, 'b', 0}},
    };
    for (const Case& c : cases) {
        BoreaPacketMsg message(c.type, c.peer);
        message.SetGameName(c.name);
        message.SetPayload(c.payload.data(), uint32_t(c.payload.size()));
        message.Encode();
        EXPECT_EQ(c.wire, bytesOf(message)) << int(c.type);

        const BoreaPacketMsg back = decoded(c.wire);
        EXPECT_EQ(c.type, back.TransportType());
        EXPECT_EQ(c.type != BOREA_GAME_PACKET, back.HasName());
        EXPECT_EQ(c.type == BOREA_GAME_PACKET ? u"" : c.name, back.GameName());
        EXPECT_EQ(c.payload, std::vector<uint8_t>(back.Payload(), back.Payload() + back.PayloadLength()));
        // A copy shares the decoded payload.
        const auto copy = back.Clone();
        EXPECT_EQ(c.wire, bytesOf(*copy));
    }
}

// The first case has 2 where 226 or 227 belongs. The second ends where the name count should
// begin. The third announces 3 units, 6 bytes, and brings only 2, so the count must be checked
// against the bytes left before the name is read.
TEST(BoreaPacketMsg, BrokenMessagesAreRefused)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> wire;
        const char* text;
    } cases[] = {
        {"routing service", {3, 2, 32, 0, 0}, "Not a BoreaPacketMsg message."},
        {"no name count", {3, 227, 32}, "Attempt to read past end of message!"},
        {"name past the end", {3, 227, 32, 3, 0, 'A', 0}, "Attempt to read past end of message!"},
    };
    for (const Case& c : cases) {
        try {
            decoded(c.wire);
            // Reached only when decoding did not throw; without it a broken message that is
            // accepted would pass the test unnoticed.
            ADD_FAILURE() << c.name;
        } catch (const BadMsgException& failure) {
            EXPECT_NE(std::string::npos, std::string(failure.what()).find(c.text)) << c.name << ": " << failure.what();
        }
    }
}

class TransportTest : public GlueTest {
protected:
    // The address is replaced only after the ports are open. Broadcasts skip the row equal to
    // netglueMyAddress, so it must differ from the loopback addresses that the peers use.
    void SetUp() override
    {
        GlueTest::SetUp();
        ASSERT_EQ(1, boreaStartup(1, 1));
        ASSERT_TRUE(WaitPortsOpen());
        // This machine is elsewhere, so that the test's peers on loopback are others.
        netglueMyAddress = at(ipv4(10, 0, 0, 1), netglueGamePort);
        enterNebula();
    }
    void TearDown() override
    {
        GlueTest::TearDown();
        leaveNebula();
    }

    // The transport messages a peer received, opened with the LAN key.
    std::vector<BoreaPacketMsg> Received(testsvc::ServiceServer& peer, size_t count)
    {
        // The peer keeps its records from the start, so count is a running total and not the
        // number of new messages. The result holds everything received so far and may be longer
        // than count; callers that need the exact number compare its size.
        EXPECT_TRUE(pumpUntil([&] { return peer.Records().size() >= count; }));
        std::vector<BoreaPacketMsg> messages;
        for (const testsvc::Record& record : peer.Records()) {
            messages.push_back(decoded(opened(record.bytes, kLanKey)));
        }
        return messages;
    }
};

// The first call opens the pipe and the second finds it again by address, hence one peer after two
// sends. Both messages must open with the LAN key, and the name "Nebula" comes from the game
// entered in SetUp, since no caller passes it.
TEST_F(TransportTest, APlayerGetsTheMessageEncryptedWithTheGameKeyAndStampedWithTheGame)
{
    testsvc::ServiceServer peer("peer", testsvc::Prefix::U16);
    const NetAddress address = at(ipv4(127, 0, 0, 1), peer.Start());
    const std::vector<uint8_t> payload(36, 0x42);
    EXPECT_EQ(1, boreaConnectAndSendPacket(address, BOREA_JOIN_REQUEST, payload.data(), uint32_t(payload.size())));
    const uint8_t packet[24] = {1};
    EXPECT_EQ(1, boreaSendPacketToPlayer(address, BOREA_GAME_PACKET, packet, sizeof packet));
    EXPECT_EQ(1u, BoreaTestAccess::PeerCount(*gBorea));

    const std::vector<BoreaPacketMsg> got = Received(peer, 2);
    ASSERT_EQ(2u, got.size());
    EXPECT_EQ(BOREA_SERVICE_PEER, got[0].ServiceType());
    EXPECT_EQ(BOREA_JOIN_REQUEST, got[0].TransportType());
    EXPECT_EQ(u"Nebula", got[0].GameName());
    EXPECT_EQ(payload, std::vector<uint8_t>(got[0].Payload(), got[0].Payload() + got[0].PayloadLength()));
    EXPECT_EQ(BOREA_GAME_PACKET, got[1].TransportType());
    EXPECT_EQ(sizeof packet, got[1].PayloadLength());
    EXPECT_TRUE(WaitForLog("BoreaInterface::threadProcess Payload delay = "));

    // A machine without a pipe gets nothing.
    EXPECT_EQ(0, boreaSendPacketToPlayer(at(ipv4(127, 0, 0, 9), 7), BOREA_GAME_PACKET, packet, sizeof packet));
    EXPECT_TRUE(LogHas("BoreaInterface::SendPacketTo unknown client 127.0.0.9:7"));
}

// The counts follow three broadcasts. The first goes to A, B and C; the second, with the start
// waiting, to the frozen A and B; the third, once started, to the live A and C. Totals end at 3
// for A, 2 for B and 2 for C.
TEST_F(TransportTest, ABroadcastGoesToTheRowsOfItsStateButNeverToThisMachine)
{
    testsvc::ServiceServer a("a", testsvc::Prefix::U16), b("b", testsvc::Prefix::U16), c("c", testsvc::Prefix::U16);
    const uint32_t loop = ipv4(127, 0, 0, 1);
    const NetAddress rowA = at(loop, a.Start()), rowB = at(loop, b.Start()), rowC = at(loop, c.Start());
    setRows(gameDescription, {netglueMyAddress, rowA, rowB, rowC});
    const uint8_t none = 0;
    boreaSendPacketToAllOthers(BOREA_GAME_PACKET, &none, 1);
    ASSERT_EQ(1u, Received(a, 1).size());
    ASSERT_EQ(1u, Received(b, 1).size());
    ASSERT_EQ(1u, Received(c, 1).size());
    // Four rows but three pipes: no connection was opened to this machine's own row.
    EXPECT_EQ(3u, BoreaTestAccess::PeerCount(*gBorea));

    // While the start handshake waits, the frozen rows count: B left the
    // live list after the freeze and C joined it, yet B still gets it.
    setRows(BoreaTestAccess::StartDescription(*gBorea), {netglueMyAddress, rowA, rowB});
    setRows(gameDescription, {netglueMyAddress, rowA, rowC});
    BoreaTestAccess::SetStart(*gBorea, 1, false);
    const std::vector<uint8_t> payload = {5, 5};
    boreaBroadcastPacket(BOREA_GAME_DESCRIPTION, payload.data(), uint32_t(payload.size()));
    EXPECT_EQ(2u, Received(a, 2).size());
    EXPECT_EQ(2u, Received(b, 2).size());

    // Started, direct: the live rows again.
    BoreaTestAccess::SetStart(*gBorea, 2, false);
    boreaBroadcastPacket(BOREA_GAME_DESCRIPTION, payload.data(), uint32_t(payload.size()));
    EXPECT_EQ(3u, Received(a, 3).size());
    const std::vector<BoreaPacketMsg> atC = Received(c, 2);
    ASSERT_EQ(2u, atC.size());
    EXPECT_EQ(BOREA_GAME_DESCRIPTION, atC[1].TransportType());
    // The condition is never true, so this just services the pipes for 100 ms and gives a stray
    // message to B time to arrive before its count is checked.
    pumpUntil([] { return false; }, 100);
    EXPECT_EQ(2u, b.Records().size());
}

// Route 0 leads to the room's server and route 1 to the game's. With routing on, start state 0
// sends through the first and state 2 through the second, so the pipe a message turns up on shows
// which was chosen.
TEST_F(TransportTest, RoutedMessagesGoToTheClientIdOrTheWholeServerOfTheStartState)
{
    testsvc::ServiceClient room(testsvc::Prefix::U16), game(testsvc::Prefix::U16);
    BoreaTestAccess::LogInRoute(*gBorea, 0, Connect(room), kRouteKey);
    BoreaTestAccess::LogInRoute(*gBorea, 1, Connect(game), kRouteKey);
    BoreaTestAccess::SetStart(*gBorea, 0, true);

    // To one client id, though no direct pipe to it exists.
    NetAddress client{};
    // For a routed player the address bytes carry a client id instead of an IP and port; the 17
    // set here comes back below as the only addressee.
    client.bytes[0] = client.bytes[8] = 17;
    const uint8_t options[36] = {3};
    EXPECT_EQ(1, boreaSendPacketToPlayer(client, BOREA_PLAYER_OPTIONS, options, sizeof options));
    std::optional<std::vector<uint8_t>> wire = receive(room);
    ASSERT_TRUE(wire);
    const auto direct = testsvc::DecodeAs<MMsgRoutingSendData>(opened(*wire, kRouteKey));
    EXPECT_EQ(std::vector<uint16_t>{17}, direct.Addressees());
    EXPECT_TRUE(direct.IncludeFlag());
    EXPECT_FALSE(direct.SendReply());
    // The transport message lies inside the routing message. Only the outer one is encrypted, with
    // the route's key, so the inner bytes are decoded without being opened again.
    const std::vector<uint8_t> inner(direct.Data().begin(), direct.Data().end());
    const BoreaPacketMsg carried = decoded(inner);
    EXPECT_EQ(BOREA_SERVICE_ROUTED, carried.ServiceType());
    EXPECT_EQ(u"Nebula", carried.GameName());
    EXPECT_EQ(sizeof options, carried.PayloadLength());
    EXPECT_EQ(0u, BoreaTestAccess::PeerCount(*gBorea));

    // A started routed game broadcasts once, on the game's server.
    BoreaTestAccess::SetStart(*gBorea, 2, true);
    const uint8_t packet[24] = {7};
    boreaBroadcastPacket(BOREA_GAME_PACKET, packet, sizeof packet);
    wire = receive(game);
    ASSERT_TRUE(wire);
    const auto everybody = testsvc::DecodeAs<MMsgRoutingSendDataBroadcast>(opened(*wire, kRouteKey));
    const std::vector<uint8_t> packetMsg(everybody.Data().begin(), everybody.Data().end());
    EXPECT_EQ(BOREA_GAME_PACKET, decoded(packetMsg).TransportType());
    // The room's pipe is still logged in but must stay quiet; 200 ms without a message is taken as
    // proof.
    EXPECT_FALSE(receive(room, 200));

    // Without a registration nothing leaves.
    BoreaTestAccess::LogInRoute(*gBorea, 1, nullptr, kRouteKey);
    EXPECT_EQ(0, boreaSendPacketToPlayer(client, BOREA_GAME_PACKET, packet, sizeof packet));
    EXPECT_TRUE(LogHas("BoreaInterface::RoutingSendData No connection."));
}

// Both messages use one pipe in this order, so when the second one's log line appears the first
// has been dealt with. The counts of 1 then prove that the message for "Other" left no line at
// all.
TEST_F(TransportTest, ReceivedMessagesOfAnotherGameAreIgnoredSilently)
{
    testsvc::ServiceClient peer(testsvc::Prefix::U16);
    ASSERT_NE(nullptr, Connect(peer));
    const std::vector<uint8_t> options(36, 0);
    ASSERT_EQ(0, peer.SendRaw(peerMessage(BOREA_PLAYER_OPTIONS, u"Other", options)));
    ASSERT_EQ(0, peer.SendRaw(peerMessage(BOREA_PLAYER_OPTIONS, u"Nebula", options)));
    ASSERT_TRUE(WaitForLog("netglueUpdatePlayer: options of 36 bytes from a machine without a row ignored"));
    EXPECT_EQ(1u, LogCount("BoreaInterface::HandlePeerMsg Got message type 128"));
    EXPECT_EQ(1u, LogCount("netglueUpdatePlayer"));

    ASSERT_EQ(0, peer.SendRaw(peerMessage(81, u"Nebula", {})));
    EXPECT_TRUE(WaitForLog("BoreaInterface::HandlePeerMsg Got Unknown borea message, bad Ostravine message type!"));
    // A known type sent after the unknown one shows that the pipe still works and that the count
    // of bad types stays at 1.
    ASSERT_EQ(0, peer.SendRaw(peerMessage(BOREA_REQUEST_PACKETS, u"Nebula", std::vector<uint8_t>(8, 0))));
    EXPECT_TRUE(WaitForLog("BoreaInterface::HandlePeerMsg Got message type 176"));
    EXPECT_EQ(1u, LogCount("bad Ostravine message type!"));
}

TEST_F(TransportTest, GamePacketsReachTheLockstepLayerOnlyFromTheGamesMachines)
{
    testsvc::ServiceClient peer(testsvc::Prefix::U16);
    ASSERT_NE(nullptr, Connect(peer));
    const std::vector<uint8_t> packet(24, 0);
    // The counter is global and may have been raised earlier, so the test compares with its value
    // at the start.
    const int32_t before = netcmdPacketsBeforeStart;

    // Nobody on loopback plays yet.
    setRows(gameDescription, {netglueMyAddress});
    ASSERT_EQ(0, peer.SendRaw(peerMessage(BOREA_GAME_PACKET, u"", packet)));
    EXPECT_TRUE(WaitForLog("BoreaInterface::HandleGameMsg Game packet from 127.0.0.1:" +
                           std::to_string(netglueGamePort) + ", who has no row in the game, dropped."));
    EXPECT_EQ(before, netcmdPacketsBeforeStart);

    // A game packet names no game; one from a player's machine goes on.
    setRows(gameDescription, {at(ipv4(127, 0, 0, 1), 1), netglueMyAddress});
    ASSERT_EQ(0, peer.SendRaw(peerMessage(BOREA_GAME_PACKET, u"", packet)));
    EXPECT_TRUE(pumpUntil([&] { return netcmdPacketsBeforeStart > before; }));

    // The name count says 9 units and none follow, so decoding throws. The handler must catch and
    // log that itself, and the pipe must stay open.
    ASSERT_EQ(0, peer.SendRaw(testsvc::Frame(testsvc::Prefix::U16, {3, 227, 32, 9, 0})));
    EXPECT_TRUE(WaitForLog("EXCEPTION: BoreaInterface::HandlePeerMsg: "));
    EXPECT_FALSE(peer.Closed());
}

} // namespace
