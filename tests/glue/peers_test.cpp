/*
 * Drives a Borea session as captain or player against peers played by loopback clients and
 * servers, covering joins, game starts, moves, captain loss, leaving and pings. Start prepares the
 * session and the globals that describe the game; a test then forces a state through
 * BoreaTestAccess, sends framed peer messages and waits for a log entry, a state or a reply. Those
 * waits also pump the session, so one has to stand between a send and the check of its effect.
 * Start state 0 here means no start under way, 1 a start waiting for moves and 2 a started game.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Win32/borea.h"
#include "lib/msg/Comm/MMsgCommPing.h"
#include "lib/msg/Routing/MMsgRoutingSendData.h"
#include "net/net.h"
#include "tests/glue/glue_support.h"
#include "tests/glue/transport_support.h"
#include "tests/service/service_server.h"

using namespace QORMisc;
using namespace QORMsg;

namespace {

const uint32_t kLoop = ipv4(127, 0, 0, 1);

// The id goes into byte 0 and byte 8 and the other bytes stay zero, so client 2 can never equal a
// 10.x or 127.x address used for a real machine here.
NetAddress clientId(uint8_t id)
{
    NetAddress address{};
    address.bytes[0] = address.bytes[8] = id;
    return address;
}

// Payloads carry addresses as raw 12-byte blocks with no count or separator, so order and number
// matter: three addresses make exactly 36 bytes.
std::vector<uint8_t> addresses(std::initializer_list<NetAddress> list)
{
    std::vector<uint8_t> bytes;
    for (const NetAddress& address : list) {
        bytes.insert(bytes.end(), address.bytes, address.bytes + 12);
    }
    return bytes;
}

std::vector<uint8_t> payloadOf(const BoreaPacketMsg& message)
{
    return {message.Payload(), message.Payload() + message.PayloadLength()};
}

// A started session of the mode, this machine elsewhere than the test's
// loopback peers, in the game "Nebula" that it created.
class PeersTest : public GlueTest {
protected:
    void Start(bool lan)
    {
        ASSERT_EQ(1, boreaStartup(lan ? 1 : 0, 1));
        ASSERT_TRUE(WaitPortsOpen());
        netglueMyAddress = at(ipv4(10, 0, 0, 1), netglueGamePort);
        enterNebula();
        // The captain holds the first row alone, so a successful join is seen as numPlayers going
        // from 1 to 2.
        setRows(gameDescription, {netglueMyAddress});
        netIsCaptainBeforeStart = 1;
    }
    void TearDown() override
    {
        // The game globals outlive the fixture, so they are cleared here or the next test would
        // begin as captain of "Nebula".
        GlueTest::TearDown();
        leaveNebula();
        netIsCaptainBeforeStart = 0;
    }
    // The connected client asks to join "Nebula" as "Ann": the transport type
    // of the answer, 0 when none came.
    uint8_t JoinAnswer(testsvc::ServiceClient& client)
    {
        // The name takes bytes 18 to 20 and the zeros behind it end the text. A failed send also
        // gives 0, so callers compare with a definite answer type.
        std::vector<uint8_t> options(36, 0);
        std::memcpy(options.data() + 18, "Ann", 3);
        if (client.SendRaw(peerMessage(BOREA_JOIN_REQUEST, u"Nebula", options)) != 0) {
            return 0;
        }
        // The answer is opened with the LAN key, so this helper fits sessions started with lan
        // set.
        const std::optional<BoreaPacketMsg> answer = receivePacket(client, kLanKey);
        return answer ? answer->TransportType() : 0;
    }
};

TEST_F(PeersTest, ALanGameStartsWithoutAHandshake)
{
    Start(true);
    // A second player is present, yet the first check already answers true and the state goes
    // straight to 2, without the wait for moves that a direct start has.
    setRows(gameDescription, {netglueMyAddress, at(kLoop, 1)});
    EXPECT_TRUE(boreaCheckGameStart(nullptr));
    EXPECT_EQ(2, BoreaTestAccess::StartState(*gBorea));
}

TEST_F(PeersTest, TheCreatorAcceptsJoinsOnlyBeforeTheStartBegins)
{
    Start(true);
    testsvc::ServiceClient early(testsvc::Prefix::U16);
    ASSERT_NE(nullptr, Connect(early));
    // State 1 is forced to stand for a start that has begun; the rejected join must also leave the
    // player count at 1.
    BoreaTestAccess::SetStart(*gBorea, 1, false);
    EXPECT_EQ(BOREA_JOIN_REJECT, JoinAnswer(early));
    EXPECT_EQ(1, gameDescription.numPlayers);

    BoreaTestAccess::SetStart(*gBorea, 0, false);
    testsvc::ServiceClient joiner(testsvc::Prefix::U16);
    ASSERT_NE(nullptr, Connect(joiner));
    ASSERT_EQ(BOREA_JOIN_CONFIRM, JoinAnswer(joiner));
    // The description follows the confirm on the same connection, so it can be read only after
    // JoinAnswer has taken the confirm.
    const std::optional<BoreaPacketMsg> description = receivePacket(joiner, kLanKey);
    ASSERT_TRUE(description);
    EXPECT_EQ(BOREA_GAME_DESCRIPTION, description->TransportType());
    EXPECT_EQ(NETGLUE_DESCRIPTION_BYTES, description->PayloadLength());
    EXPECT_EQ(2, gameDescription.numPlayers);
    EXPECT_TRUE(LogHas("BoreaInterface::HandleJoinGame Sent join reject"));
    EXPECT_TRUE(LogHas("BoreaInterface::HandleJoinGame Sent join confirm"));
}

// Once a LAN game has ended (the glue's game reset), its captain's next game
// set-up takes joins again, and a later reset records no second game end.
TEST_F(PeersTest, ALanCaptainTakesJoinsAgainOnceItsGameHasEnded)
{
    Start(true);
    setRows(gameDescription, {netglueMyAddress, at(kLoop, 1)});
    ASSERT_TRUE(boreaCheckGameStart(nullptr));
    // The reset of a started game brings the state back to 0 and records one event. The second
    // reset finds no started game, so the count stays at 1.
    boreaResetGame();
    EXPECT_EQ(0, BoreaTestAccess::StartState(*gBorea));
    EXPECT_EQ(1u, LogCount("BoreaInterface::RecordEvent"));
    boreaResetGame();
    EXPECT_EQ(1u, LogCount("BoreaInterface::RecordEvent"));

    // Back to the captain's row alone, so that the final count of 2 can come only from the new
    // joiner.
    setRows(gameDescription, {netglueMyAddress});
    testsvc::ServiceClient joiner(testsvc::Prefix::U16);
    ASSERT_NE(nullptr, Connect(joiner));
    EXPECT_EQ(BOREA_JOIN_CONFIRM, JoinAnswer(joiner));
    EXPECT_EQ(2, gameDescription.numPlayers);
}

// The first check moves the state from 0 to 1 and tells the others the captain's outside address.
// Each of them must then report its own move, and with three players the second counted move
// brings state 2.
TEST_F(PeersTest, InADirectThreePlayerStartTheCaptainStartsAfterTheSecondMove)
{
    Start(false);
    testsvc::ServiceClient room(testsvc::Prefix::U16);
    BoreaTestAccess::LogInRoute(*gBorea, 0, Connect(room), kRouteKey);
    // In the chat room the players are client ids; the captain's own
    // address outside is 10.0.0.2.
    const NetAddress outside = at(ipv4(10, 0, 0, 2), netglueGamePort);
    netglueMyAddress = clientId(1);
    setRows(gameDescription, {clientId(1), clientId(2), clientId(3)});
    BoreaTestAccess::SetAddresses(*gBorea, outside, {}, {});

    EXPECT_FALSE(boreaCheckGameStart(nullptr));
    EXPECT_EQ(1, BoreaTestAccess::StartState(*gBorea));
    // Every other player hears through the room where the captain now is.
    for (uint16_t id : {2, 3}) {
        // One message per player is read, in row order, each with a single addressee.
        std::optional<std::vector<uint8_t>> wire = receive(room);
        ASSERT_TRUE(wire);
        const auto data = testsvc::DecodeAs<MMsgRoutingSendData>(opened(*wire, kRouteKey));
        EXPECT_EQ(std::vector<uint16_t>{id}, data.Addressees());
        const BoreaPacketMsg begin = decoded({data.Data().begin(), data.Data().end()});
        EXPECT_EQ(BOREA_BEGIN_START, begin.TransportType());
        // The middle address is the one the captain had in the room; the outside address stands on
        // both sides of it.
        EXPECT_EQ(addresses({outside, clientId(1), outside}), payloadOf(begin));
    }
    // By now the captain has switched its own row and netglueMyAddress from the client id to the
    // outside address.
    EXPECT_EQ(0, std::memcmp(outside.bytes, gameDescription.playerRows[0].address.bytes, 12));
    EXPECT_EQ(0, std::memcmp(outside.bytes, netglueMyAddress.bytes, 12));
    EXPECT_FALSE(boreaCheckGameStart(nullptr));

    testsvc::ServiceClient second(testsvc::Prefix::U16), third(testsvc::Prefix::U16);
    ASSERT_NE(nullptr, Connect(second));
    ASSERT_NE(nullptr, Connect(third));
    // Both new addresses lie on the host their senders connect from, which a move needs in order
    // to count.
    const NetAddress secondNew = at(kLoop, 5001), thirdNew = at(kLoop, 5002);
    // A move to a machine other than the sender's, and a repeated move, count for nothing.
    ASSERT_EQ(0, second.SendRaw(
                     peerMessage(BOREA_CHANGE_ADDRESS, u"Nebula", addresses({clientId(3), at(ipv4(10, 9, 9, 9), 1)}))));
    ASSERT_EQ(0, second.SendRaw(peerMessage(BOREA_CHANGE_ADDRESS, u"Nebula", addresses({clientId(2), secondNew}))));
    // Two moves are needed. If this repeat counted, the state would reach 2 without player 3.
    ASSERT_EQ(0, second.SendRaw(peerMessage(BOREA_CHANGE_ADDRESS, u"Nebula", addresses({clientId(2), secondNew}))));
    // Waiting for three log entries lets the messages be handled first; otherwise the checks that
    // nothing started could pass too early.
    ASSERT_TRUE(pumpUntil([&] { return LogCount("BoreaInterface::HandleChangeAddress") >= 3; }));
    EXPECT_TRUE(LogHas("BoreaInterface::HandleChangeAddress A move to another machine ignored."));
    EXPECT_EQ(1, BoreaTestAccess::StartState(*gBorea));
    EXPECT_EQ(0, std::memcmp(clientId(3).bytes, gameDescription.playerRows[2].address.bytes, 12));

    ASSERT_EQ(0, third.SendRaw(peerMessage(BOREA_CHANGE_ADDRESS, u"Nebula", addresses({clientId(3), thirdNew}))));
    EXPECT_TRUE(pumpUntil([&] { return BoreaTestAccess::StartState(*gBorea) == 2; }));
    EXPECT_TRUE(boreaCheckGameStart(nullptr));
    for (testsvc::ServiceClient* player : {&second, &third}) {
        // The description now arrives under the game key, while the moves before it went
        // unencrypted.
        std::optional<BoreaPacketMsg> description = receivePacket(*player, boreaGetGameKey());
        ASSERT_TRUE(description);
        EXPECT_EQ(BOREA_GAME_DESCRIPTION, description->TransportType());
    }
    EXPECT_EQ(0, std::memcmp(secondNew.bytes, gameDescription.playerRows[1].address.bytes, 12));
    EXPECT_EQ(0, std::memcmp(thirdNew.bytes, gameDescription.playerRows[2].address.bytes, 12));
}

TEST_F(PeersTest, APlayerFollowsOnlyItsCaptainsWholeBeginStart)
{
    Start(true);
    testsvc::ServiceServer captain("captain", testsvc::Prefix::U16);
    // A listening server stands at the captain's new address, so the player's answer to the
    // begin-start can be recorded there.
    const NetAddress moved = at(kLoop, captain.Start());
    const NetAddress mine = at(ipv4(10, 0, 0, 3), netglueGamePort);
    testsvc::ServiceClient creator(testsvc::Prefix::U16);
    ASSERT_NE(nullptr, Connect(creator));
    // Same layout as the captain sends: new address, earlier address, new address again.
    const std::vector<uint8_t> begin = addresses({moved, at(kLoop, 9), moved});

    // From a machine that leads nothing here.
    BoreaTestAccess::SetAddresses(*gBorea, mine, at(ipv4(10, 7, 7, 7), 1), {});
    ASSERT_EQ(0, creator.SendRaw(peerMessage(BOREA_BEGIN_START, u"Nebula", begin)));
    EXPECT_TRUE(WaitForLog("Message type 144 from 127.0.0.1:" + std::to_string(netglueGamePort) +
                           ", who leads no game here, dropped."));

    // The captain is now on the sender's host. Its port 1 differs from the sender's logged port,
    // so the host is what decides.
    BoreaTestAccess::SetAddresses(*gBorea, mine, at(kLoop, 1), {});
    // One byte short, 35 instead of 36: the handler runs and logs, but the state must stay 0.
    ASSERT_EQ(0, creator.SendRaw(peerMessage(BOREA_BEGIN_START, u"Nebula", {begin.begin(), begin.end() - 1})));
    ASSERT_TRUE(WaitForLog("BoreaInterface::HandleBeginStartGame"));
    EXPECT_EQ(0, BoreaTestAccess::StartState(*gBorea));

    // Kept because following the captain overwrites netglueMyAddress, and the change message must
    // name the old address first and the new one second.
    const NetAddress before = netglueMyAddress;
    ASSERT_EQ(0, creator.SendRaw(peerMessage(BOREA_BEGIN_START, u"Nebula", begin)));
    ASSERT_TRUE(pumpUntil([&] { return captain.Records().size() == 1; }));
    EXPECT_EQ(2, BoreaTestAccess::StartState(*gBorea));
    const BoreaPacketMsg change = decoded(opened(captain.Records()[0].bytes, kLanKey));
    EXPECT_EQ(BOREA_CHANGE_ADDRESS, change.TransportType());
    EXPECT_EQ(addresses({before, mine}), payloadOf(change));
    EXPECT_EQ(0, std::memcmp(mine.bytes, netglueMyAddress.bytes, 12));
}

TEST_F(PeersTest, TheFourthLossOfTheCaptainEndsTheGame)
{
    Start(true);
    // Nothing listens on this port, so each connection to the captain fails. One call is enough to
    // bring about all four closes that are counted below.
    const NetAddress captain = at(kLoop, freePort(SOCKET_TCP));
    BoreaTestAccess::SetStart(*gBorea, 2, false);
    BoreaTestAccess::SetAddresses(*gBorea, netglueMyAddress, captain, captain);
    boreaConnectToClient(captain);
    ASSERT_TRUE(WaitForLog("BoreaInterface::RecordEvent", 10000));
    EXPECT_EQ(4u, LogCount("BoreaInterface::HandleCloseCmd Client pipe closed!"));
    // The condition is never true, so this simply pumps on, giving a second game end the time to
    // show up if there were one.
    pumpUntil([] { return false; }, 200);
    EXPECT_EQ(1u, LogCount("BoreaInterface::RecordEvent"));
}

TEST_F(PeersTest, LeavingEndsTheSessionWhenTheLastPeerPipeCloses)
{
    Start(true);
    testsvc::ServiceServer other("other", testsvc::Prefix::U16);
    const NetAddress row = at(kLoop, other.Start());
    setRows(gameDescription, {netglueMyAddress, row});
    boreaConnectToClient(row);
    // The pipe must be open before leaving, or there would be no close to end the session and the
    // timeout path of the next test would be taken.
    ASSERT_TRUE(pumpUntil([&] { return other.OpenConnections().size() == 1; }));
    boreaLeaveGame(BOREA_PLAYER_LEAVING, nullptr, 0);
    boreaWaitShutdownReady();
    EXPECT_TRUE(LogHas("Borea ready to shut down...shutting down"));
    const std::vector<testsvc::Record> got = other.Records();
    ASSERT_EQ(1u, got.size());
    EXPECT_EQ(BOREA_PLAYER_LEAVING, decoded(opened(got[0].bytes, kLanKey)).TransportType());
}

TEST_F(PeersTest, LeavingWithoutPeerPipesWaitsOutTheShutdownTime)
{
    Start(true);
    boreaLeaveGame(BOREA_PLAYER_LEAVING, nullptr, 0);
    boreaWaitShutdownReady();
    EXPECT_TRUE(LogHas("Borea timed out waiting for shutdown ready...shutting down"));
}

TEST_F(PeersTest, PingsAreAnsweredWithTheirStartValue)
{
    Start(true);
    testsvc::ServiceClient peer(testsvc::Prefix::U16);
    ASSERT_NE(nullptr, Connect(peer));
    // The start value is sent low byte first: 4, 3, 2, 1 is read as 0x01020304, and the reply must
    // return it unchanged.
    ASSERT_EQ(0, peer.SendRaw(testsvc::Frame(testsvc::Prefix::U16, {3, 1, 5, 4, 3, 2, 1, 0})));
    std::optional<std::vector<uint8_t>> wire = receive(peer);
    ASSERT_TRUE(wire);
    EXPECT_EQ(0x01020304u, testsvc::DecodeAs<MMsgCommPingReply>(*wire).StartTick());

    // A ping of a host goes out on a pipe of its own, which its answer closes.
    const size_t closes = LogCount("Got closed pipe");
    // The ping goes to the session's own game port, so both ends of the pipe live in this process
    // and two closes are expected.
    boreaSendPing(at(kLoop, netglueGamePort), 2);
    EXPECT_TRUE(pumpUntil([&] { return LogCount("Got closed pipe") >= closes + 2; }));
}

} // namespace
