#include <gtest/gtest.h>

#include <chrono>

#include "lib/msg/Comm/SMsgCommRegisterRequest.h"
#include "lib/msg/Comm/SMsgCommStatusReply.h"
#include "lib/msg/Routing/MMsgRoutingCreateDataObject.h"
#include "lib/msg/Routing/MMsgRoutingDisconnectClient.h"
#include "lib/msg/Routing/MMsgRoutingGetClientList.h"
#include "lib/msg/Routing/MMsgRoutingGroupChange.h"
#include "lib/msg/Routing/MMsgRoutingPeerChat.h"
#include "lib/msg/Routing/MMsgRoutingReadDataObjectReply.h"
#include "lib/msg/Routing/MMsgRoutingReconnectClient.h"
#include "lib/msg/Routing/MMsgRoutingRegisterClient.h"
#include "lib/msg/Routing/MMsgRoutingReplaceDataObject.h"
#include "lib/msg/Routing/MMsgRoutingSendChat.h"
#include "lib/msg/Routing/MMsgRoutingSendDataBroadcast.h"
#include "lib/msg/Routing/MMsgRoutingSubscribeDataObject.h"
#include "lib/socket/EasySocket.h"
#include "tests/lib/msg_support.h"
#include "tests/service/routing_server.h"

using namespace QORMsg;
using testsvc::DecodeAs;
using testsvc::Fault;
using testsvc::Prefix;
using testsvc::RoutingServer;
using testsvc::ServiceClient;
using Bytes = std::vector<uint8_t>;

namespace {

// A routing server with a room and clients that connect to it.
class RoutingRoom : public ::testing::Test {
protected:
    void SetUp() override
    {
        mServer.SetRoom("host", u"welcome", u"");
        mPort = mServer.Start();
        ASSERT_NE(0, mPort);
    }

    std::unique_ptr<ServiceClient> Connect()
    {
        auto client = std::make_unique<ServiceClient>(Prefix::U16);
        EXPECT_EQ(0, client->Connect(mPort));
        return client;
    }

    template <typename T>
    T Next(ServiceClient& client)
    {
        std::optional<Bytes> bytes = client.Receive();
        if (!bytes) {
            ADD_FAILURE() << "nothing received";
            return T();
        }
        return DecodeAs<T>(*bytes);
    }

    // Registers under name; returns the client id.
    uint16_t Register(ServiceClient& client, const std::string& name, const std::u16string& password = u"")
    {
        MMsgRoutingRegisterClient reg;
        reg.SetClientName(name);
        reg.SetPassword(password);
        reg.SetSetupChat(true);
        EXPECT_EQ(0, client.Send(reg));
        MMsgRoutingRegisterClientReply reply = Next<MMsgRoutingRegisterClientReply>(client);
        EXPECT_EQ(0, reply.Status());
        EXPECT_EQ("host", reply.HostName());
        EXPECT_EQ(u"welcome", reply.HostComment());
        return reply.ClientId();
    }

    RoutingServer mServer;
    uint16_t mPort = 0;
};

TEST_F(RoutingRoom, ClientsRegisterAndHearOfEachOther)
{
    auto a = Connect();
    auto b = Connect();
    uint16_t idA = Register(*a, "alice");
    uint16_t idB = Register(*b, "bob");
    EXPECT_NE(idA, idB);

    MMsgRoutingGroupChange joined = Next<MMsgRoutingGroupChange>(*a);
    EXPECT_EQ(4, joined.GroupId());
    EXPECT_EQ(idB, joined.ClientId());
    EXPECT_TRUE(joined.IsArrival());

    MMsgRoutingGetClientList list;
    ASSERT_EQ(0, a->Send(list));
    MMsgRoutingGetClientListReply reply = Next<MMsgRoutingGetClientListReply>(*a);
    ASSERT_EQ(2u, reply.ClientList().size());
    EXPECT_EQ("alice", reply.ClientList()[0].clientName);
    EXPECT_EQ(0x0100007Fu, reply.ClientList()[1].ipAddress);
    EXPECT_EQ(idB, reply.ClientList()[1].userId);
    EXPECT_TRUE(reply.AuthInfoIncluded());

    MMsgRoutingGetClientInfo info;
    info.SetClientId(idB);
    info.SetGetAuthInfo(false);
    ASSERT_EQ(0, a->Send(info));
    MMsgRoutingGetClientListReply one = Next<MMsgRoutingGetClientListReply>(*a);
    ASSERT_EQ(1u, one.ClientList().size());
    EXPECT_EQ("bob", one.ClientList()[0].clientName);
    EXPECT_FALSE(one.AuthInfoIncluded());

    // Leaving for good, and a connection that drops.
    auto c = Connect();
    uint16_t idC = Register(*c, "carol");
    Next<MMsgRoutingGroupChange>(*a);
    MMsgRoutingDisconnectClient bye;
    ASSERT_EQ(0, b->Send(bye));
    EXPECT_TRUE(b->WaitClosed());
    MMsgRoutingGroupChange left = Next<MMsgRoutingGroupChange>(*a);
    EXPECT_EQ(idB, left.ClientId());
    EXPECT_EQ(MMsgRoutingClientChange::kReasonVoluntary, left.Reason());
    c.reset();
    MMsgRoutingGroupChange dropped = Next<MMsgRoutingGroupChange>(*a);
    EXPECT_EQ(idC, dropped.ClientId());
    EXPECT_EQ(MMsgRoutingClientChange::kReasonConnectionFailure, dropped.Reason());
}

TEST_F(RoutingRoom, ExtendedGroupChangesCarryNameAndAddress)
{
    mServer.Stop();
    mServer.SetGroupChanges(4, true);
    mPort = mServer.Start();
    auto a = Connect();
    auto b = Connect();
    Register(*a, "alice");
    uint16_t idB = Register(*b, "bob");
    MMsgRoutingGroupChangeEx joined = Next<MMsgRoutingGroupChangeEx>(*a);
    EXPECT_EQ(idB, joined.ClientId());
    EXPECT_EQ("bob", joined.ClientName());
    EXPECT_TRUE(joined.AddressPresent());
    EXPECT_FALSE(joined.AuthInfoPresent());
    EXPECT_EQ(0x0100007Fu, joined.IpAddress());
}

TEST_F(RoutingRoom, RegistrationsThatFail)
{
    mServer.Stop();
    mServer.SetRoom("host", u"", u"sesame");
    mServer.SetMaxClients(2);
    mPort = mServer.Start();
    struct Case {
        const char* name;
        std::u16string password;
        int16_t status;
    } cases[] = {
        {"wrong password", u"open", RoutingServer::kStatusBadPassword},
        {"first", u"sesame", 0},
        {"first", u"sesame", RoutingServer::kStatusUserExists},
        {"second", u"sesame", 0},
        {"third", u"sesame", RoutingServer::kStatusRoomFull},
    };
    std::vector<std::unique_ptr<ServiceClient>> clients;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clients.push_back(Connect());
        MMsgRoutingRegisterClient reg;
        reg.SetClientName(c.name);
        reg.SetPassword(c.password);
        ASSERT_EQ(0, clients.back()->Send(reg));
        MMsgRoutingRegisterClientReply reply = Next<MMsgRoutingRegisterClientReply>(*clients.back());
        EXPECT_EQ(c.status, reply.Status());
        EXPECT_EQ(c.status == 0, reply.ClientId() != 0);
    }
    // A scripted status answers in place of the room's own.
    mServer.ScriptStatus(-2023);
    auto late = Connect();
    MMsgRoutingRegisterClient reg;
    reg.SetClientName("late");
    reg.SetPassword(u"sesame");
    ASSERT_EQ(0, late->Send(reg));
    EXPECT_EQ(-2023, Next<MMsgRoutingRegisterClientReply>(*late).Status());
}

TEST_F(RoutingRoom, DataBroadcastsAndChatReachTheirAddressees)
{
    auto a = Connect();
    auto b = Connect();
    auto c = Connect();
    uint16_t idA = Register(*a, "a");
    uint16_t idB = Register(*b, "b");
    Register(*c, "c");
    Next<MMsgRoutingGroupChange>(*a);
    Next<MMsgRoutingGroupChange>(*a);
    Next<MMsgRoutingGroupChange>(*b);

    // Private data to b, asking for a status.
    MMsgRoutingSendData data;
    data.SetData("\x01\x02");
    data.AddAddressee(idB);
    ASSERT_EQ(0, a->Send(data));
    EXPECT_EQ(0, Next<MMsgRoutingStatusReply>(*a).Status());
    MMsgRoutingPeerData atB = Next<MMsgRoutingPeerData>(*b);
    EXPECT_EQ(idA, atB.Sender());
    EXPECT_EQ("\x01\x02", atB.Data());

    // A broadcast reaches the others.
    MMsgRoutingSendDataBroadcast broadcast;
    broadcast.SetSendReply(false);
    broadcast.SetData("all");
    ASSERT_EQ(0, a->Send(broadcast));
    EXPECT_EQ("all", Next<MMsgRoutingPeerData>(*b).Data());
    EXPECT_EQ("all", Next<MMsgRoutingPeerData>(*c).Data());

    // Chat to the room but b: an exclude list.
    MMsgRoutingSendChat chat;
    chat.SetSendReply(false);
    chat.SetIncludeFlag(false);
    chat.AddAddressee(idB);
    chat.SetChatType(3);
    chat.SetData("hi");
    ASSERT_EQ(0, a->Send(chat));
    MMsgRoutingPeerChat atC = Next<MMsgRoutingPeerChat>(*c);
    EXPECT_EQ(idA, atC.Sender());
    EXPECT_EQ("hi", atC.Data());
    EXPECT_EQ(3, atC.ChatType());
    EXPECT_FALSE(atC.IncludeFlag());
    EXPECT_EQ(std::vector<uint16_t>({idB}), atC.Addressees());
    // b heard nothing but the broadcast before.
    EXPECT_FALSE(b->Receive(200));
}

TEST_F(RoutingRoom, DataObjectsAreKeptAndTheirChangesTold)
{
    auto a = Connect();
    auto b = Connect();
    uint16_t idA = Register(*a, "a");
    Register(*b, "b");
    Next<MMsgRoutingGroupChange>(*a);

    MMsgRoutingSubscribeDataObject subscribe;
    subscribe.SetDataType("OV");
    subscribe.SetExact(false);
    ASSERT_EQ(0, b->Send(subscribe));
    EXPECT_TRUE(Next<MMsgRoutingReadDataObjectReply>(*b).DataObjects().empty());

    MMsgRoutingCreateDataObject create;
    create.SetDataType("OVgame");
    create.SetData("advert");
    ASSERT_EQ(0, a->Send(create));
    EXPECT_EQ(0, Next<MMsgRoutingStatusReply>(*a).Status());
    MMsgRoutingCreateDataObject told = Next<MMsgRoutingCreateDataObject>(*b);
    EXPECT_EQ("OVgame", told.DataType());
    EXPECT_EQ(idA, told.OwnerId());

    // The same name again is taken.
    ASSERT_EQ(0, a->Send(create));
    EXPECT_EQ(RoutingServer::kStatusGameExists, Next<MMsgRoutingStatusReply>(*a).Status());

    MMsgRoutingReplaceDataObject replace;
    replace.SetDataType("OVgame");
    replace.SetNewData("new advert");
    ASSERT_EQ(0, a->Send(replace));
    EXPECT_EQ(0, Next<MMsgRoutingStatusReply>(*a).Status());
    EXPECT_EQ("new advert", Next<MMsgRoutingReplaceDataObject>(*b).NewData());

    // A late subscriber reads the objects as they are now.
    auto c = Connect();
    Register(*c, "c");
    ASSERT_EQ(0, c->Send(subscribe));
    MMsgRoutingReadDataObjectReply read = Next<MMsgRoutingReadDataObjectReply>(*c);
    ASSERT_EQ(1u, read.DataObjects().size());
    EXPECT_EQ("new advert", read.DataObjects().begin()->Data());
    EXPECT_EQ(idA, read.DataObjects().begin()->OwnerId());
}

TEST_F(RoutingRoom, ReconnectAndRoomRegistration)
{
    auto a = Connect();
    uint16_t id = Register(*a, "a");
    a.reset();
    ASSERT_TRUE(mServer.WaitForClosed(1));

    auto back = Connect();
    MMsgRoutingReconnectClient reconnect;
    reconnect.SetClientId(id);
    ASSERT_EQ(0, back->Send(reconnect));
    EXPECT_EQ(0, Next<MMsgRoutingStatusReply>(*back).Status());
    ASSERT_TRUE(mServer.WaitForRecords(2));
    EXPECT_EQ(id, mServer.ClientIdOf(mServer.OpenConnections().back()));

    // A second connection cannot take the same id.
    auto twin = Connect();
    ASSERT_EQ(0, twin->Send(reconnect));
    EXPECT_EQ(-1, Next<MMsgRoutingStatusReply>(*twin).Status());

    // A room creator lists the room; the status comes back as 1/15.
    SMsgCommRegisterRequest room(true);
    room.AddPath("127.0.0.1:1");
    room.SetDisplayName(u"room");
    ASSERT_EQ(0, back->Send(room));
    std::optional<Bytes> status = back->Receive();
    ASSERT_TRUE(status);
    EXPECT_EQ(0, DecodeAs<SMsgCommStatusReply>(*status).Status());
}

// ---------------------------------------------------------------- hostile answers

TEST_F(RoutingRoom, HostileAnswersAreRefusedByTheReaders)
{
    struct Case {
        const char* name;
        Fault fault;
        const char* text;
    } cases[] = {
        {"short body", Fault::Truncate(3 + 3), "Attempt to read past end of message!"},
        {"wrong type", Fault::MessageType(40), "Not a RoutingRegisterClientReply message."},
        {"count beyond the bytes", Fault::Replace(miniBytes(2, 32, {0, 0, 0xFF, 0xFF, 'x'})),
         "Attempt to read past end of message!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mServer.Script(c.fault);
        auto client = Connect();
        MMsgRoutingRegisterClient reg;
        reg.SetClientName(c.name);
        ASSERT_EQ(0, client->Send(reg));
        std::optional<Bytes> bytes = client->Receive();
        ASSERT_TRUE(bytes);
        std::string text = badMessageText([&] { DecodeAs<MMsgRoutingRegisterClientReply>(*bytes); });
        EXPECT_TRUE(contains(text, c.text)) << text;
    }
}

TEST_F(RoutingRoom, OddAddresseesFromTheServerThrowAfterTheWholeIds)
{
    auto a = Connect();
    auto b = Connect();
    Register(*a, "a");
    uint16_t idB = Register(*b, "b");
    Next<MMsgRoutingGroupChange>(*a);
    ASSERT_TRUE(mServer.WaitForRecords(2));
    MMsgRoutingPeerChat chat;
    chat.SetData("x");
    chat.AddAddressee(idB);
    chat.Encode();
    Bytes odd = testsvc::BytesOf(chat);
    odd.push_back(0x01);
    mServer.PushRaw(mServer.OpenConnections()[1], testsvc::Frame(Prefix::U16, odd));
    std::optional<Bytes> bytes = b->Receive();
    ASSERT_TRUE(bytes);
    MMsgRoutingPeerChat received;
    static_cast<MiniMessage&>(received) = MiniMessage(uint32_t(bytes->size()), bytes->data());
    std::string text = badMessageText([&] { received.Decode(); });
    EXPECT_TRUE(contains(text, "Odd number of bytes passed as Addressee List!")) << text;
    EXPECT_EQ(std::vector<uint16_t>({idB}), received.Addressees());
}

TEST_F(RoutingRoom, FalsePrefixesClosingAndDelays)
{
    // A prefix shorter than itself: the engine refuses the message and ends
    // the connection with -106.
    mServer.Script(Fault::Prefix(1));
    auto a = Connect();
    MMsgRoutingRegisterClient reg;
    reg.SetClientName("a");
    ASSERT_EQ(0, a->Send(reg));
    EXPECT_FALSE(a->Receive());
    EXPECT_EQ(QORMisc::ES_TMSG_TOO_LARGE, a->LastError());

    // A close in place of the answer.
    mServer.Script(Fault::Close());
    auto b = Connect();
    reg.SetClientName("b");
    ASSERT_EQ(0, b->Send(reg));
    EXPECT_TRUE(b->WaitClosed());

    // A delayed answer comes late but whole, and what follows waits behind it.
    mServer.Script(Fault::Delay(300));
    auto c = Connect();
    reg.SetClientName("c");
    auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(0, c->Send(reg));
    EXPECT_FALSE(c->Receive(100));
    MMsgRoutingRegisterClientReply reply = Next<MMsgRoutingRegisterClientReply>(*c);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
    EXPECT_EQ(0, reply.Status());
}

} // namespace
