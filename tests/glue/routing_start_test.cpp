// Starting a chat room's routing server through a factory, listing the new
// room in the directory and joining it, each step behind its peer login.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "Win32/borea.h"
#include "lib/msg/Comm/SMsgCommRegisterRequest.h"
#include "lib/msg/Comm/SMsgCommStatusReply.h"
#include "lib/msg/Fact/SMsgFactStartProcessUnicode.h"
#include "lib/msg/Routing/MMsgRoutingRegisterClient.h"
#include "net/chatroom.h"
#include "net/mg.h"
#include "net/netglue.h"
#include "tests/glue/glue_support.h"
#include "tests/glue/transport_support.h"
#include "tests/service/auth_server.h"
#include "tests/service/factory_server.h"
#include "tests/service/peer_login.h"

using namespace QORMisc;
using namespace QORMsg;

namespace {

// The peer login hands this session id to the client, so it is fixed here rather than drawn anew.
constexpr uint16_t kFactorySession = 0x0BEE;
constexpr uint16_t kDirectoryPort = 4321;

// The last message of kind T a server received, or null.
template <typename T>
std::shared_ptr<const T> lastOf(testsvc::ServiceServer& server)
{
    std::shared_ptr<const T> found;
    // A later match overwrites an earlier one, so the newest remains. The shared pointer keeps
    // that message alive after the records are gone.
    for (const testsvc::Record& record : server.Records()) {
        if (record.As<T>()) {
            found = std::dynamic_pointer_cast<const T>(record.message);
        }
    }
    return found;
}

// A text's UTF-16 units as the bytes of a data object.
std::string unitBytes(const std::u16string& text)
{
    // The low byte comes first: 'T' is 0x54 and gives the bytes 54 00. No terminator is added, so
    // a text of four units gives eight bytes.
    std::string bytes;
    for (const char16_t unit : text) {
        bytes += char(unit & 0xFF);
        bytes += char(unit >> 8);
    }
    return bytes;
}

// The first object of the type wins. A missing object gives "(none)", which keeps it apart from an
// object that is there but empty.
std::string dataOf(const SMsgCommRegisterRequest& request, const std::string& type)
{
    for (const QORCommon::DataObject& object : request.DataObjects()) {
        if (object.DataType() == type) {
            return object.Data();
        }
    }
    return "(none)";
}

// A logged-in internet session with one factory server, whose routing
// servers log their clients in, and one directory server in the settings.
class RoutingStartTest : public OnlineGlueTest {
protected:
    void SetUp() override
    {
        OnlineGlueTest::SetUp();
        // The directory settings are process-wide globals. They are copied before being
        // overwritten and put back in TearDown, so other tests see their own values.
        mSavedCount = DIRSERVER_NUM;
        mSavedHosts = DIRSERVER_IPSTRINGS;
        mSavedPorts = DIRSERVER_PORTS;
        DIRSERVER_NUM = 1;
        std::snprintf(DIRSERVER_IPSTRINGS.hosts[0], NETGLUE_HOST_CAPACITY, "127.0.0.1");
        DIRSERVER_PORTS.ports[0] = kDirectoryPort;
        // Both login settings are made before Start, so the factory already has them when its
        // first connection comes in.
        mFactory.UsePeerLogin(std::make_unique<testsvc::PeerLoginServer>("factory", kFactorySession, false));
        mFactory.SetStartedPeerLogin(true);
        mFactoryPort = mFactory.Start();
        StartWithAuth(mAuth);
    }
    void TearDown() override
    {
        OnlineGlueTest::TearDown();
        // A test that fails halfway can leave a room creation under way, so the state is forced
        // back to idle for the next one.
        chatRoomState = CHAT_ROOM_IDLE;
        DIRSERVER_NUM = mSavedCount;
        DIRSERVER_IPSTRINGS = mSavedHosts;
        DIRSERVER_PORTS = mSavedPorts;
    }
    void LogIn()
    {
        // StartRoutingServer refuses to work without the certificate that this login brings, so
        // tests call this before asking for a server.
        boreaLogin("player", "pw");
        ASSERT_TRUE(WaitLoggedIn());
    }
    void AddFactory(const SocketAddress& address)
    {
        BoreaTestAccess::AddServer(*gBorea, BoreaTestAccess::ServerList::Factory, address);
    }
    // Pumps until the routing server started n-th (from 0) has the room's registration.
    std::shared_ptr<const SMsgCommRegisterRequest> RoomRegistration(size_t n)
    {
        std::shared_ptr<const SMsgCommRegisterRequest> found;
        pumpUntil([&] {
            // The count is tested first because the n-th server does not exist until the factory
            // has started it. A timeout leaves null, which callers must check.
            found = mFactory.StartedCount() > n ? lastOf<SMsgCommRegisterRequest>(mFactory.Started(n)) : nullptr;
            return found != nullptr;
        });
        return found;
    }

    testsvc::AuthServer mAuth;
    testsvc::FactoryServer mFactory;
    uint16_t mFactoryPort = 0;
    int32_t mSavedCount = 0;
    NetglueServerHosts mSavedHosts{};
    NetglueServerPorts mSavedPorts{};
};

// Follows the whole chain from one call: the factory starts a process, the room is registered with
// the directory through it, and the answer makes the session join as "player". The checks are in
// that order because each step is set off by the one before.
TEST_F(RoutingStartTest, ANewRoomIsStartedListedInTheDirectoryAndJoinedAsThePlayer)
{
    LogIn();
    AddFactory(loopbackAddress(mFactoryPort));
    const std::u16string name = u"Lounge", description = u"Talk";
    chatRoomCreate(reinterpret_cast<const uint16_t*>(name.c_str()),
                   reinterpret_cast<const uint16_t*>(description.c_str()));

    const auto room = RoomRegistration(0);
    ASSERT_TRUE(room);
    // The registration has already reached the started server, so the factory must have received
    // the start request and no further wait is needed.
    const auto start = lastOf<SMsgFactStartProcessUnicode>(mFactory);
    ASSERT_TRUE(start);
    EXPECT_EQ("RoutingServOVChat", start->ProcessName());
    EXPECT_TRUE(start->CommandLine().empty());
    EXPECT_TRUE(start->CommandLineFlag());
    EXPECT_EQ(1, start->SecondFlag());

    EXPECT_TRUE(room->Extended());
    EXPECT_EQ(name, room->DisplayName());
    EXPECT_EQ(u"/Ostravine", room->SecondName());
    EXPECT_TRUE(room->RequireUnique());
    EXPECT_EQ(std::vector<std::string>{"127.0.0.1:4321"}, room->Paths());
    EXPECT_EQ(unitBytes(description), dataOf(*room, "Description"));
    // An open room has all four flag bytes zero. The length is given explicitly because a plain
    // literal would end at its first zero.
    EXPECT_EQ(std::string(4, '\0'), dataOf(*room, "RoomFlags"));

    // The room's answer moves the chat-room connection on, which joins it.
    ASSERT_TRUE(pumpUntil([&] { return BoreaTestAccess::LoggedIn(*gBorea, 0); }));
    const auto client = lastOf<MMsgRoutingRegisterClient>(mFactory.Started(0));
    ASSERT_TRUE(client);
    EXPECT_EQ(unitBytes(u"player"), client->ClientName());
    EXPECT_TRUE(client->Password().empty());
    EXPECT_TRUE(client->SetupChat());
    // The idle state returns once the room has been joined, and by then a nonzero client id must
    // have been assigned.
    EXPECT_TRUE(pumpUntil([&] { return chatRoomState == CHAT_ROOM_IDLE; }));
    EXPECT_NE(0u, mgMyClientId);
    EXPECT_FALSE(LogHas("Failed to register chat server"));
}

TEST_F(RoutingStartTest, TheStartRequestNamesTheServerKindAndAProtectedRoomCarriesItsPassword)
{
    LogIn();
    AddFactory(loopbackAddress(mFactoryPort));
    // The empty text is passed by address, so it is told apart from a null password, yet both must
    // give an open room.
    const std::u16string secret = u"secret", empty;
    struct Case {
        const char* name;
        const std::u16string* password;
        bool game;
        const char* process;
        std::u16string commandLine;
        uint8_t flags;
    } cases[] = {
        {"open room", nullptr, false, "RoutingServOVChat", u"", 0},
        {"empty password", &empty, false, "RoutingServOVChat", u"", 0},
        {"protected room", &secret, false, "RoutingServOVChat", u" -Password secret", 1},
        {"game", &secret, true, "RoutingServOVGame", u" -Password secret", 1},
    };
    size_t started = 0;
    for (const Case& c : cases) {
        // The game flag alone picks the process name, while the password decides both the command
        // line and the room flag.
        ASSERT_EQ(1, gBorea->StartRoutingServer(u"Den", u"Quiet", c.password, c.game, nullptr)) << c.name;
        // Each case starts one more routing server, so the index has to advance with the loop;
        // otherwise the registration of an earlier case would be checked again.
        const auto room = RoomRegistration(started++);
        ASSERT_TRUE(room) << c.name;
        const auto start = lastOf<SMsgFactStartProcessUnicode>(mFactory);
        EXPECT_EQ(c.process, start->ProcessName()) << c.name;
        EXPECT_EQ(c.commandLine, start->CommandLine()) << c.name;
        // The protection flag sits in the second of the four bytes, so a room with a password
        // gives 0, 1, 0, 0.
        EXPECT_EQ(std::string({0, char(c.flags), 0, 0}), dataOf(*room, "RoomFlags")) << c.name;
    }
}

TEST_F(RoutingStartTest, NothingIsAskedWithoutACertificateOrAFactoryAndAChosenFactoryIsTheOneAsked)
{
    // The certificate is checked before the factory list: before login the call fails for that
    // reason, and after login it still returns 0 because the list is empty.
    EXPECT_EQ(0, gBorea->StartRoutingServer(u"Den", u"", nullptr, false, nullptr));
    EXPECT_TRUE(LogHas("FAIL: Don't have certificate."));
    LogIn();
    EXPECT_EQ(0, gBorea->StartRoutingServer(u"Den", u"", nullptr, false, nullptr));

    // The list's factory is gone; the player's choice is asked instead.
    AddFactory(loopbackAddress(freePort(SOCKET_TCP)));
    // The choice is six bytes, the port with its high byte first and then the IPv4 address. Port
    // 3000, or 0x0BB8, would give 0B B8 7F 00 00 01.
    const uint8_t chosen[6] = {uint8_t(mFactoryPort >> 8), uint8_t(mFactoryPort), 127, 0, 0, 1};
    ASSERT_EQ(1, gBorea->StartRoutingServer(u"Den", u"", nullptr, false, chosen));
    EXPECT_TRUE(RoomRegistration(0));
    // A fail-over entry would mean that the dead factory from the list had been tried before the
    // chosen one.
    EXPECT_FALSE(LogHas("FactFailOver"));
}

TEST_F(RoutingStartTest, AFactoryReplyWithoutPortsEndsInALostRoomConnection)
{
    LogIn();
    AddFactory(loopbackAddress(mFactoryPort));
    mFactory.SetReplyPorts({});
    // The call returns 1 because the request could be made. The useless reply arrives later, so
    // its effect shows only in the log: port 0 is dialled and the pipe closes.
    ASSERT_EQ(1, gBorea->StartRoutingServer(u"Den", u"", nullptr, false, nullptr));
    EXPECT_TRUE(WaitForLog("ConnectToRoutingServer Connecting to 127.0.0.1:0."));
    EXPECT_TRUE(WaitForLog("HandleCloseCmd RoutePipe closed unexpectedly!"));
    EXPECT_FALSE(BoreaTestAccess::LoggedIn(*gBorea, 0));
}

TEST_F(RoutingStartTest, TheRoomRegistrationsStatusIsLoggedWhenItFails)
{
    LogIn();
    ASSERT_TRUE(WaitPortsOpen());
    // This raw client plays the routing server, which lets the test send any status without a real
    // registration.
    testsvc::ServiceClient room(testsvc::Prefix::U16);
    SocketPipe* pipe = Connect(room);
    BoreaTestAccess::LogInRoute(*gBorea, 0, pipe, kRouteKey);
    struct Case {
        int16_t status;
        bool negative;
        bool failed;
    } cases[] = {{0, false, false}, {-5, true, true}, {7, false, true}};
    for (const Case& c : cases) {
        SMsgCommStatusReply reply;
        reply.SetStatus(c.status);
        reply.Encode();
        // Entries of earlier cases remain in the log, so the wait is for growth beyond this count,
        // not for the mere presence of an entry.
        const size_t before = LogCount("BoreaInterface::HandleRoutingRegisterReply");
        ASSERT_EQ(0, room.SendRaw(testsvc::Frame(testsvc::Prefix::U16, bytesOf(reply))));
        ASSERT_TRUE(pumpUntil([&] { return LogCount("BoreaInterface::HandleRoutingRegisterReply") > before; }));
        const std::string status = "HandleRoutingRegisterReply Status = " + std::to_string(c.status);
        const std::string failed = "Failed to register chat server with error " + std::to_string(c.status) +
                                   ".  Server will shutdown on its own.";
        // The status line is written for negative values only, but the failure line for every
        // nonzero one: 7 gives just the failure, -5 gives both and 0 neither. The number in each
        // text keeps the cases apart.
        EXPECT_EQ(c.negative, LogHas(status)) << c.status;
        EXPECT_EQ(c.failed, LogHas(failed)) << c.status;
    }
}

} // namespace
