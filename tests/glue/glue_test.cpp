/*
 * Drives a real glue from raw loopback clients and judges it mostly by what it writes to the
 * service log. A typical test starts a session, waits for the main loop's line, connects a client,
 * may give the accepted pipe a role, then sends bytes or closes the connection. Because the log
 * only grows during a test, cases that may repeat a line compare its count before and after.
 * Checks that something did not happen follow a later event that is known to have been handled.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>

#include "Win32/borea.h"
#include "lib/socket/EasySocket.h"
#include "net/lg.h"
#include "net/net.h"
#include "platform/time.h"
#include "tests/glue/glue_support.h"

using namespace QORMisc;
using Role = BoreaTestAccess::Role;

namespace {

// Bytes behind a 2-byte prefix, as a peer sends them.
std::vector<uint8_t> framed(const std::vector<uint8_t>& message)
{
    return testsvc::Frame(testsvc::Prefix::U16, message);
}

// The glue's answer to a ping: 7 bytes behind a 2-byte prefix.
const char kPingAnswered[] = "BoreaInterface::SendMsg Sending 9 bytes";

// Writes service and type as four bytes each, lowest first, then the body. tMessage(201, 4) starts
// C9 00 00 00 04 00 00 00; the "short T" case below is this message cut off after five bytes.
std::vector<uint8_t> tMessage(uint32_t service, uint32_t type, std::vector<uint8_t> body = {})
{
    std::vector<uint8_t> bytes;
    for (uint32_t value : {service, type}) {
        for (int i = 0; i < 4; ++i) {
            bytes.push_back(uint8_t(value >> (8 * i)));
        }
    }
    bytes.insert(bytes.end(), body.begin(), body.end());
    return bytes;
}

TEST_F(GlueTest, ALanSessionStartsOnceAndShutsDown)
{
    ASSERT_EQ(1, boreaStartup(1, 1));
    BoreaInterface* glue = gBorea;
    ASSERT_NE(nullptr, glue);
    EXPECT_TRUE(glue->LanMode());
    EXPECT_EQ(1, netMultiplayerGame);
    EXPECT_EQ(1, boreaPumpOn.load());
    ASSERT_TRUE(WaitForLog("BoreaInterface::threadProcess Staring Main Loop."));
    EXPECT_TRUE(WaitForLog("BoreaInterface::LAN myAddress 127.0.0.1:" + std::to_string(netglueGamePort)));
    // Position 0 means the log begins with this line.
    EXPECT_EQ(0, LogText().find("Todays date is: "));

    // Both values are disturbed on purpose, to show that a second startup sets them again although
    // it keeps the running object.
    netMultiplayerGame = 0;
    boreaShutdownReady = 1;
    EXPECT_EQ(1, boreaStartup(1, 1));
    EXPECT_EQ(glue, gBorea);
    EXPECT_EQ(1, netMultiplayerGame);
    EXPECT_EQ(0, boreaShutdownReady.load());
    // A single line proves that the second call did not start another glue.
    EXPECT_EQ(1u, LogCount("Starting up."));
    // The LAN key is the setting's.
    const uint8_t lanKey[8] = {0x5e, 0x0c, 0x31, 0xb8, 0xa4, 0xf0, 0x2d, 0x96};
    EXPECT_EQ(0, std::memcmp(lanKey, boreaGetGameKey(), 8));

    boreaShutdown();
    EXPECT_EQ(nullptr, gBorea);
    EXPECT_EQ(0, netMultiplayerGame);
    EXPECT_EQ(0, boreaPumpOn.load());
    // The log is a file and can still be read after the glue is gone.
    EXPECT_TRUE(LogHas("BoreaInterface::threadProcess Shutting down."));
    // Leaving a LAN session reports nothing, in contrast to the internet session in the next test.
    EXPECT_FALSE(LogHas("BoreaInterface::RecordEvent"));
    EXPECT_EQ(nullptr, boreaGetGameKey());
}

// Uses the plain fixture, which does not point the file base path at the built data folder, so the
// verifier key cannot be read. The session must start and reach its main loop all the same.
TEST_F(GlueTest, AnInternetSessionReadsTheVerifierKeyAsksTheDirectoryAndLogsOut)
{
    ASSERT_EQ(1, boreaStartup(0, 1));
    EXPECT_FALSE(gBorea->LanMode());
    EXPECT_TRUE(WaitForLog("BoreaInterface::threadProcess Staring Main Loop."));
    // Checked without waiting: the key has to have been tried by the time the main loop's line is
    // in the log.
    EXPECT_TRUE(LogHas("FAIL: Unable to read verifier key."));
    // No directory server is set: the directory fails over at once.
    EXPECT_TRUE(WaitForLog("BoreaInterface::DirFailOver FAILED all 1 dir servers."));
    EXPECT_FALSE(LogHas("LAN myAddress"));
    EXPECT_NE(nullptr, boreaGetGameKey());
    // Called here rather than left to TearDown because the logout's line is checked afterwards.
    boreaShutdown();
    // The logout's report: no event server is known, so nothing is sent.
    EXPECT_TRUE(LogHas("BoreaInterface::RecordEvent"));
}

TEST_F(GlueTest, IpxIsNotAvailableHere)
{
    EXPECT_EQ(0, boreaCheckProtocol(1, 0));
    EXPECT_EQ(1, boreaCheckProtocol(1, 1));
    EXPECT_EQ(0, boreaStartup(1, 0));
    EXPECT_EQ(nullptr, gBorea);
    // A refused startup creates no glue but still leaves its reason in the log.
    EXPECT_TRUE(LogHas("BoreaInterface::ProtocolAvailable IPX/SPX is not available here"));
    ASSERT_EQ(1, boreaStartup(1, 1));
    // The same question gave 1 above; with a glue running the answer is 0.
    EXPECT_EQ(0, boreaCheckProtocol(1, 1));
}

TEST_F(GlueTest, TheGameAndAdvertisementPortsListenOnTheConfiguredAddressOnly)
{
    ASSERT_EQ(1, boreaStartup(1, 1));
    ASSERT_TRUE(WaitForLog("LAN myAddress"));
    testsvc::ServiceClient near(testsvc::Prefix::U16);
    EXPECT_NE(nullptr, Connect(near));
    EasySocket other(SOCKET_TCP);
    SocketAddress elsewhere;
    ASSERT_EQ(0, EasySocket::MakeInetAddress(elsewhere, "127.0.0.2", netglueGamePort));
    EXPECT_NE(ES_NO_ERROR, other.ConnectTry(elsewhere, 500));

    // An advertisement to another loopback address never arrives; one to
    // the configured address that follows it does.
    EasySocket sender(SOCKET_UDP);
    SocketAddress away, here;
    ASSERT_EQ(0, EasySocket::MakeInetAddress(away, "127.0.0.2", netglueAdPort));
    ASSERT_EQ(0, EasySocket::MakeInetAddress(here, "127.0.0.1", netglueAdPort));
    const std::vector<uint8_t> advert(36, 0x01);
    const std::string arrived = "Unknown lan advertisement"; // the lobby's verdict on these bytes
    // The result is ignored, as nobody is expected to receive this one. It goes out before the
    // other, so had it been accepted, a second line would show up in the count below.
    sender.SendTo(advert.data(), int32_t(advert.size()), away, 1000);
    ASSERT_EQ(0, sender.SendTo(advert.data(), int32_t(advert.size()), here, 1000));
    EXPECT_TRUE(WaitForLog(arrived));
    // The condition never holds, so this simply services the pipes for 100 rounds and gives a
    // stray datagram time to be logged.
    pumpUntil([] { return false; }, 100);
    EXPECT_EQ(1u, LogCount(arrived));
}

TEST_F(GlueTest, WithoutAConfiguredAddressTheBroadcastEchoFindsIt)
{
    // SetUp has just set an address; clearing it must come before startup. The broadcast address
    // from SetUp stays within loopback, which is why the echo still yields 127.0.0.1.
    EasySocket::SetBindAddress(0);
    ASSERT_EQ(1, boreaStartup(1, 1));
    EXPECT_TRUE(WaitForLog("BoreaInterface::LAN myAddress 127.0.0.1:" + std::to_string(netglueGamePort)));
}

TEST_F(GlueTest, ReceivedMessagesGoByHeaderServiceAndThePipesRole)
{
    ASSERT_EQ(1, boreaStartup(1, 1));
    ASSERT_TRUE(WaitForLog("Staring Main Loop."));
    // A message's first byte selects its handling. After 3 come a one-byte service and type, so
    // {3, 9, 4} is service 9, message 4. After 5 both are two bytes, low byte first, so {5, 9, 0,
    // 1, 0} is service 9, type 1, and {5, 1, 0, 2} is one byte short. The messages from tMessage
    // have no such byte and begin with the service itself. An empty role leaves the pipe as a
    // plain accepted connection.
    struct Case {
        const char* name;
        std::vector<uint8_t> message;
        std::optional<Role> role;
        const char* logged;
    } cases[] = {
        {"header type 7", {7, 1, 2, 3}, {}, "Command discarded.  Message received with unused header type."},
        {"header type 8", {8, 0, 0, 0, 0}, {}, "Command discarded.  Message received with unused header type."},
        {"short mini", {3, 1}, {}, "HandleMiniMsg Corrupt MiniMessage discarded, bad length!"},
        {"short small", {5, 1, 0, 2}, {}, "HandleSmallMsg Corrupt MiniMessage discarded, bad length!"},
        {"short T", {0xC9, 0, 0, 0, 4}, {}, "HandleBoreaMsg Corrupt Borea Message discarded, bad length!"},
        {"encrypted T", tMessage(2, 4), {}, "DecryptTMessage FAIL: We no longer use encrypted TMessages!"},
        {"plain game message", {3, 226, 5}, {}, "HandleMiniMsg Unencrypted game msg dropped!"},
        {"plain game message 80", {3, 226, 80, 0, 0}, {}, "bad Ostravine message type!"},
        {"peer transport", {3, 227, 5, 0, 0}, {}, "bad Ostravine message type!"},
        {"ping", {3, 1, 5, 0, 0, 0, 0, 0}, {}, kPingAnswered},
        {"encrypted mini", {4, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8}, {}, "FAIL: Unable to decrypt non-Tmessage."},
        {"factory ping reply", {3, 1, 6, 0, 0, 0, 0}, Role::FactPing, "BoreaInterface::PingHandleReply "},
        {"mini common 9", {3, 1, 9}, {}, "bad Common message type 9!"},
        {"auth on a peer pipe", tMessage(201, 4), {}, "AuthServer msg on non-auth pipe discared!"},
        {"login reply", tMessage(201, 4), Role::Auth, "FAIL: AuthHandleLogin - Don't have public key block."},
        {"key block", tMessage(201, 2), Role::Auth, "AuthHandleGetPubKeysReply FAIL: Don't have verifier key."},
        {"challenge", tMessage(201, 32), Role::Auth, "FAIL: Don't have auth session key."},
        {"auth 99", tMessage(201, 99), Role::Auth, "bad Auth message type 99!"},
        {"peer login elsewhere", tMessage(203, 51), {}, "Auth1PeerToPeer msg on non dir/fact/route pipe discarded."},
        {"peer login challenge", tMessage(203, 51), Role::Fact, "FAIL: Don't have certificate."},
        {"peer login complete", tMessage(203, 53), Role::Route1, "FAIL: Don't have private key."},
        {"peer login 52", tMessage(203, 52), Role::Dir, "got unkonw Auth1PeerToPeer message."},
        {"common T elsewhere", tMessage(1, 15), {}, "unexpected CommonService message discarded."},
        {"directory restart", tMessage(1, 15), Role::Dir, "DirFailOver FAILED all 1 dir servers."},
        {"common T 5", tMessage(1, 5), {}, "bad CommonService message type 5!"},
        {"service 77", tMessage(77, 1), {}, "bad service type!"},
        {"directory reply elsewhere", {5, 2, 0, 3, 0}, {}, "DirServer msg on non-dir pipe discarded!"},
        {"directory reply", {5, 2, 0, 3, 0}, Role::Dir, "EXCEPTION: BoreaInterface::HandleDirMultiEntityReply: "},
        {"directory 4", {5, 2, 0, 4, 0}, Role::Dir, "bad DirServer message type 4!"},
        {"firewall reply", {5, 3, 0, 2, 0}, {}, "EXCEPTION: BoreaInterface::HandleFirewallResponse: "},
        {"factory reply elsewhere", {5, 5, 0, 3, 0}, {}, "FactoryServer msg on non-fact pipe discarded!"},
        {"factory reply", {5, 5, 0, 3, 0}, Role::Fact, "HandleStartRoutingReply Got FactoryStatusReply message"},
        {"room registered elsewhere", {5, 1, 0, 15, 0}, {}, "RegisterReply on non-room pipe discarded!"},
        {"room registered", {5, 1, 0, 15, 0}, Role::Route0, "Invalid SMsgCommStatusReply received."},
        {"small 9", {5, 9, 0, 1, 0}, {}, "Service type 9, Message type 1"},
        {"routing elsewhere", {3, 2, 40}, {}, "RoutingServer msg on non-route pipe discarded!"},
        {"routing status", {3, 2, 40, 0, 0}, Role::Route0, "Received unexpected StatusReply with status 0."},
        {"routing peer chat", {3, 2, 54}, Role::Route1, "EXCEPTION: BoreaInterface::HandleRoutingPeerData: "},
        {"routing 99", {3, 2, 99}, Role::Route0, "bad RoutingServer message type 99!"},
        {"mini 9", {3, 9, 4}, {}, "Got Unknown mini message! (service 9, message 4)"},
    };
    for (const Case& c : cases) {
        testsvc::ServiceClient peer(testsvc::Prefix::U16);
        SocketPipe* pipe = Connect(peer);
        ASSERT_NE(nullptr, pipe) << c.name;
        // The role can be given only now, since the pipe exists only once accepted, and must be in
        // place before the message is sent.
        if (c.role) {
            BoreaTestAccess::Assign(*gBorea, pipe, *c.role);
        }
        // Rows may share a line, as header types 7 and 8 do, so only a rise in the count shows
        // that this row's message was handled.
        size_t before = LogCount(c.logged);
        ASSERT_EQ(0, peer.SendRaw(framed(c.message))) << c.name;
        EXPECT_TRUE(pumpUntil([&] { return LogCount(c.logged) > before; })) << c.name;
        // The pipe stays: a ping that follows is handled.
        size_t pings = LogCount(kPingAnswered);
        // Also shows that a rejected message leaves the stream in step: the next prefix is still
        // found where it should be.
        ASSERT_EQ(0, peer.SendRaw(framed({3, 1, 5, 0, 0, 0, 0, 0})));
        EXPECT_TRUE(pumpUntil([&] { return LogCount(kPingAnswered) > pings; })) << c.name;
        EXPECT_FALSE(peer.Closed()) << c.name;
        if (c.role) {
            // The client closes at the end of this round. With the role still set, that close
            // would be handled as the role's own loss and could write lines that other rows count,
            // such as the directory's fail over.
            BoreaTestAccess::Assign(*gBorea, nullptr, *c.role);
        }
    }
    // Routing types 7 and 23 are taken silently.
    testsvc::ServiceClient route(testsvc::Prefix::U16);
    SocketPipe* pipe = Connect(route);
    BoreaTestAccess::Assign(*gBorea, pipe, Role::Route0);
    // The routing status row has already produced this line once, so the wait needs a starting
    // count.
    size_t statuses = LogCount("Received unexpected StatusReply");
    ASSERT_EQ(0, route.SendRaw(framed({3, 2, 7})));
    ASSERT_EQ(0, route.SendRaw(framed({3, 2, 23})));
    // Serves as a marker. One connection delivers in order, so once this message is logged the two
    // before it have been handled, and the missing lines below mean something.
    ASSERT_EQ(0, route.SendRaw(framed({3, 2, 40, 0, 0})));
    EXPECT_TRUE(pumpUntil([&] { return LogCount("Received unexpected StatusReply") > statuses; }));
    EXPECT_FALSE(LogHas("bad RoutingServer message type 7!"));
    EXPECT_FALSE(LogHas("bad RoutingServer message type 23!"));
}

TEST_F(GlueTest, ClosedPipesAreHandledByTheirRole)
{
    ASSERT_EQ(1, boreaStartup(1, 1));
    ASSERT_TRUE(WaitForLog("Staring Main Loop."));
    // Each row lists the lines its role's loss must write. The auth, factory and firewall lists
    // are empty here, so their fail over gives up at once with "all 0"; the directory counts one
    // server.
    struct Case {
        const char* name;
        std::optional<Role> role;
        std::vector<const char*> logged;
    } cases[] = {
        {"auth", Role::Auth, {"AuthPipe closed unexpectedly!", "AuthFailOver FAILED all 0 authservers."}},
        {"directory", Role::Dir, {"DirPipe closed unexpectedly!", "DirFailOver FAILED all 1 dir servers."}},
        {"event", Role::Event, {"EventPipe closed unexpectedly!"}},
        {"factory", Role::Fact, {"FactPipe closed unexpectedly!", "FactFailOver FactFailOver FAILED all 0 factory servers."}},
        {"firewall", Role::Firewall, {"FirewallPipe closed unexpectedly!", "FirewallFailOver FAILED all 0 firewall servers."}},
        {"factory ping", Role::FactPing, {"FactPingPipe closed unexpectedly!"}},
        {"chat room", Role::Route0, {"HandleCloseCmd RoutePipe closed unexpectedly!"}},
        {"peer", Role::Peer, {"Client pipe closed!"}},
        {"no role", {}, {"Got closed pipe with error ES_SHUTDOWN (127.0.0.1:"}},
    };
    for (const Case& c : cases) {
        // Held by pointer so that the connection can be closed at a chosen moment, after the
        // counts are taken.
        auto peer = std::make_unique<testsvc::ServiceClient>(testsvc::Prefix::U16);
        SocketPipe* pipe = Connect(*peer);
        ASSERT_NE(nullptr, pipe) << c.name;
        if (c.role) {
            BoreaTestAccess::Assign(*gBorea, pipe, *c.role);
        }
        std::vector<size_t> before;
        for (const char* line : c.logged) {
            before.push_back(LogCount(line));
        }
        peer.reset();
        EXPECT_TRUE(pumpUntil([&] {
            // Every line of the row must have risen, not just the first: for auth, both the close
            // and the fail over that follows it.
            for (size_t i = 0; i < before.size(); ++i) {
                if (LogCount(c.logged[i]) <= before[i]) {
                    return false;
                }
            }
            // The wait ends only when the pipe has also left the accepted set. Just its address is
            // compared, so it need not exist any more.
            return !BoreaTestAccess::Accepted(*gBorea).count(pipe);
        })) << c.name;
        if (c.role) {
            // A role still naming the pipe would leave the glue with a pointer to a connection it
            // has given up.
            EXPECT_FALSE(BoreaTestAccess::Holds(*gBorea, pipe, *c.role)) << c.name;
        }
    }
}

TEST_F(GlueTest, TheGameRoutePipeReconnectsThreeTimesThenTheGameEnds)
{
    ASSERT_EQ(1, boreaStartup(1, 1));
    ASSERT_TRUE(WaitForLog("Staring Main Loop."));
    for (int attempt = 1; attempt <= 4; ++attempt) {
        auto peer = std::make_unique<testsvc::ServiceClient>(testsvc::Prefix::U16);
        SocketPipe* pipe = Connect(*peer);
        // Every round hands the glue a fresh pipe as its game route, standing in for the
        // connection that the reconnect would have made.
        BoreaTestAccess::Assign(*gBorea, pipe, Role::Route1);
        peer.reset();
        // Equality, not a minimum, so a close reported twice would fail the test.
        ASSERT_TRUE(pumpUntil([&] { return LogCount("Game RoutePipe closed unexpectedly!") == size_t(attempt); }));
        EXPECT_TRUE(pumpUntil([&] { return !BoreaTestAccess::Accepted(*gBorea).count(pipe); }));
        // Closes 1, 2 and 3 each start one more attempt; the fourth starts none, so the totals run
        // 1, 2, 3, 3. Only that fourth close reports the game's end, which the next check expects
        // as 0, 0, 0, 1.
        EXPECT_EQ(std::min(attempt, 3), int(LogCount("BoreaInterface::ConnectToRoutingServer"))) << attempt;
        EXPECT_EQ(attempt == 4 ? 1u : 0u, LogCount("BoreaInterface::RecordEvent")) << attempt;
    }
}

// A receive error on a datagram socket concerns one datagram, not a connection. Although it is
// logged like a closed pipe, the socket must stay in use.
TEST_F(GlueTest, AnOversizeDatagramKeepsTheLanSocket)
{
    ASSERT_EQ(1, boreaStartup(1, 1));
    ASSERT_TRUE(WaitForLog("LAN myAddress"));
    ASSERT_TRUE(WaitPortsOpen());
    EasySocket sender(SOCKET_UDP);
    SocketAddress to;
    ASSERT_EQ(0, EasySocket::MakeInetAddress(to, "127.0.0.1", netglueAdPort));
    std::vector<uint8_t> big(1600, 0xAB), small(36, 0x01);
    ASSERT_EQ(0, sender.SendTo(big.data(), int32_t(big.size()), to, 1000));
    EXPECT_TRUE(WaitForLog("Got closed pipe with error ES_WSAEMSGSIZE"));
    SocketPipe* socket = BoreaTestAccess::AdSocket(*gBorea);
    ASSERT_NE(nullptr, socket);
    EXPECT_FALSE(socket->Killed());
    // An ordinary datagram that still reaches the lobby shows that the socket goes on receiving
    // after the error.
    ASSERT_EQ(0, sender.SendTo(small.data(), int32_t(small.size()), to, 1000));
    EXPECT_TRUE(WaitForLog("Unknown lan advertisement"));
    // The same pointer as before means that the socket was kept rather than replaced.
    EXPECT_EQ(socket, BoreaTestAccess::AdSocket(*gBorea));
    EXPECT_FALSE(LogHas("RoutingInfoPipe closed!"));
}

TEST_F(GlueTest, AcceptsBeyondTheCapAreClosed)
{
    ASSERT_EQ(1, boreaStartup(1, 1));
    ASSERT_TRUE(WaitForLog("Staring Main Loop."));
    ASSERT_TRUE(WaitPortsOpen());
    std::vector<std::unique_ptr<testsvc::ServiceClient>> flood;
    const char* refused = "connections already open, closing the one from 127.0.0.1";
    for (size_t i = 0; i < 20; ++i) {
        flood.push_back(std::make_unique<testsvc::ServiceClient>(testsvc::Prefix::U16));
        ASSERT_EQ(0, flood.back()->Connect(netglueGamePort));
        // The glue takes each one before the next comes (the backlog is short).
        ASSERT_TRUE(pumpUntil([&] { return BoreaTestAccess::Accepted(*gBorea).size() + LogCount(refused) == i + 1; }));
    }
    // With 20 clients and 8 refusals, 12 remain, which is the cap the next line checks.
    EXPECT_EQ(8u, LogCount(refused));
    EXPECT_EQ(BOREA_MAX_ACCEPTED_PIPES, BoreaTestAccess::Accepted(*gBorea).size());
    // The refused ones, the last eight, see their close; the kept ones stay open.
    auto closed = [&] {
        std::vector<bool> seen;
        for (auto& client : flood) {
            // A wait of 0 only asks for the present state, so one pass over all the clients does
            // not block.
            seen.push_back(client->WaitClosed(0));
        }
        return seen;
    };
    std::vector<bool> expected(flood.size(), false);
    // The first 12 clients stay false and the last 8 become true, as connections are refused in
    // order of arrival once the cap is reached.
    std::fill(expected.begin() + BOREA_MAX_ACCEPTED_PIPES, expected.end(), true);
    std::vector<bool> seen = closed();
    // The refusal is logged before the client necessarily sees its end close, so this allows up to
    // 5000 rounds. It sleeps without servicing the pipes, so the closes must arrive without that.
    for (int round = 0; round < 5000 && seen != expected; ++round) {
        platSleepMs(1);
        seen = closed();
    }
    ASSERT_EQ(expected, seen);
    // Watches for 200 more rounds, so that a kept connection which closes a little late is noticed
    // too.
    for (int round = 0; round < 200 && seen == expected; ++round) {
        platSleepMs(1);
        seen = closed();
    }
    EXPECT_EQ(expected, seen);
    // Closing a kept connection makes room for a new one.
    flood.front().reset();
    // The first client was among the kept ones. Its place must be seen to be free before the next
    // connect, which would otherwise be refused at the cap.
    EXPECT_TRUE(pumpUntil([&] { return BoreaTestAccess::Accepted(*gBorea).size() == BOREA_MAX_ACCEPTED_PIPES - 1; }));
    testsvc::ServiceClient late(testsvc::Prefix::U16);
    EXPECT_NE(nullptr, Connect(late));
}

TEST_F(GlueTest, APrefixShorterThanItselfEndsOnlyItsOwnConnection)
{
    ASSERT_EQ(1, boreaStartup(1, 1));
    ASSERT_TRUE(WaitForLog("Staring Main Loop."));
    testsvc::ServiceClient good(testsvc::Prefix::U16), bad(testsvc::Prefix::U16);
    Connect(good);
    SocketPipe* badPipe = Connect(bad);
    // The prefix is two bytes, low byte first, and counts itself. It says 1 here, less than its
    // own length, so no message boundary can follow from it.
    ASSERT_EQ(0, bad.SendRaw({1, 0, 3, 1, 5}));
    EXPECT_TRUE(WaitForLog("Got closed pipe with error ES_TMSG_TOO_LARGE"));
    EXPECT_TRUE(pumpUntil([&] { return !BoreaTestAccess::Accepted(*gBorea).count(badPipe); }));
    EXPECT_TRUE(bad.WaitClosed(2000));
    size_t pings = LogCount(kPingAnswered);
    // The other connection still gets its ping answered, so the error stayed with the pipe that
    // caused it.
    ASSERT_EQ(0, good.SendRaw(framed({3, 1, 5, 0, 0, 0, 0, 0})));
    EXPECT_TRUE(pumpUntil([&] { return LogCount(kPingAnswered) > pings; }));
    // A zero-length message counts as the peer closing.
    ASSERT_EQ(0, good.SendRaw({2, 0}));
    EXPECT_TRUE(WaitForLog("HandleRecvCmd Empty buffer, pipe closed!"));
    EXPECT_TRUE(good.WaitClosed(2000));
}

TEST_F(GlueTest, TheShutdownWaitEndsAfterAboutASecondWithoutPeers)
{
    ASSERT_EQ(1, boreaStartup(1, 1));
    // Started after boreaStartup, so the time spent starting does not count toward the second.
    auto start = std::chrono::steady_clock::now();
    boreaWaitShutdownReady();
    // Only a lower bound is checked, so a busy machine cannot fail the test by being slow.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000));
    EXPECT_EQ(nullptr, gBorea);
    EXPECT_TRUE(LogHas("Borea timed out waiting for shutdown ready...shutting down"));

    ASSERT_EQ(1, boreaStartup(1, 1));
    // Must follow the startup, which clears this flag. With it set, the wait leaves by its other
    // path and logs a different line; both paths shut the glue down.
    boreaShutdownReady = 1;
    boreaWaitShutdownReady();
    EXPECT_EQ(nullptr, gBorea);
    EXPECT_TRUE(LogHas("Borea ready to shut down...shutting down"));
}

} // namespace
