#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>

#include "lib/msg/MsgCatalogue.h"
#include "lib/msg/Routing/MMsgRoutingCreateDataObject.h"
#include "lib/msg/Routing/MMsgRoutingDeleteDataObject.h"
#include "lib/msg/Routing/MMsgRoutingDisconnectClient.h"
#include "lib/msg/Routing/MMsgRoutingGetClientList.h"
#include "lib/msg/Routing/MMsgRoutingGroupChange.h"
#include "lib/msg/Routing/MMsgRoutingPeerChat.h"
#include "lib/msg/Routing/MMsgRoutingPeerDataMultiple.h"
#include "lib/msg/Routing/MMsgRoutingReadDataObjectReply.h"
#include "lib/msg/Routing/MMsgRoutingReconnectClient.h"
#include "lib/msg/Routing/MMsgRoutingRegisterClient.h"
#include "lib/msg/Routing/MMsgRoutingRenewDataObject.h"
#include "lib/msg/Routing/MMsgRoutingReplaceDataObject.h"
#include "lib/msg/Routing/MMsgRoutingSendChat.h"
#include "lib/msg/Routing/MMsgRoutingSendDataBroadcast.h"
#include "lib/msg/Routing/MMsgRoutingSubscribeDataObject.h"
#include "tests/lib/msg_support.h"

using namespace QORMsg;
using testsvc::BodyOf;
using testsvc::BytesOf;
using testsvc::DecodeAs;
using Bytes = std::vector<uint8_t>;

namespace {

using ClientData = MMsgRoutingGetClientListReply::ClientData;
using DataObjectWithIds = MMsgRoutingReadDataObjectReply::DataObjectWithIds;

ClientData clientAB(uint32_t address)
{
    ClientData client;
    client.clientId = 5;
    client.clientName = "AB";
    client.ipAddress = address;
    return client;
}

DataObjectWithIds object(const std::string& type, uint16_t link, uint16_t owner, const std::string& data)
{
    DataObjectWithIds entry;
    entry.SetDataType(type);
    entry.SetLinkId(link);
    entry.SetOwnerId(owner);
    entry.SetData(data);
    return entry;
}

struct VectorCase {
    const char* name;
    std::function<std::unique_ptr<BaseMessage>()> make;
    Bytes body;
};

std::vector<VectorCase> routingVectors()
{
    return {
        {"register, name ab, setup chat",
         [] {
             auto m = std::make_unique<MMsgRoutingRegisterClient>();
             m->SetClientName("ab");
             m->SetSetupChat(true);
             return m;
         },
         {0x02, 0x00, 0x61, 0x62, 0x00, 0x00, 0x04}},
        {"register reply, status -1",
         [] {
             auto m = std::make_unique<MMsgRoutingRegisterClientReply>();
             m->SetStatus(-1);
             m->SetClientId(9);
             return m;
         },
         {0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00}},
        {"register reply, status 0, id 7",
         [] {
             auto m = std::make_unique<MMsgRoutingRegisterClientReply>();
             m->SetClientId(7);
             m->SetHostComment(u"h");
             return m;
         },
         {0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x68, 0x00, 0x07, 0x00}},
        {"reconnect by default", [] { return std::make_unique<MMsgRoutingReconnectClient>(); }, {0x00, 0x00, 0x01}},
        {"disconnect by default", [] { return std::make_unique<MMsgRoutingDisconnectClient>(); }, {0x01}},
        {"status reply -6",
         [] {
             auto m = std::make_unique<MMsgRoutingStatusReply>();
             m->SetStatus(-6);
             return m;
         },
         {0xFA, 0xFF}},
        {"get client list by default", [] { return std::make_unique<MMsgRoutingGetClientList>(); }, {0x01}},
        {"get client info of 9 without auth info",
         [] {
             auto m = std::make_unique<MMsgRoutingGetClientInfo>();
             m->SetClientId(9);
             m->SetGetAuthInfo(false);
             return m;
         },
         {0x09, 0x00, 0x00}},
        {"client list reply with the address block",
         [] {
             auto m = std::make_unique<MMsgRoutingGetClientListReply>();
             m->SetAddressesIncluded(true);
             m->AddClient(clientAB(0x0100000A));
             return m;
         },
         {0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x01, 0x04, 0x05, 0x00, 0x02, 0x00, 0x41, 0x42, 0x0A, 0x00, 0x00,
          0x01}},
        {"client list reply without blocks",
         [] {
             auto m = std::make_unique<MMsgRoutingGetClientListReply>();
             m->AddClient(clientAB(0x0100000A));
             return m;
         },
         {0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x05, 0x00, 0x02, 0x00, 0x41, 0x42}},
        {"client list reply, status -5",
         [] {
             auto m = std::make_unique<MMsgRoutingGetClientListReply>();
             m->SetStatus(-5);
             m->AddClient(clientAB(1));
             return m;
         },
         {0xFB, 0xFF}},
        {"client change",
         [] {
             auto m = std::make_unique<MMsgRoutingClientChange>();
             m->SetClientId(5);
             m->SetReason(1);
             return m;
         },
         {0x05, 0x00, 0x01}},
        {"client change ex with the auth block",
         [] {
             auto m = std::make_unique<MMsgRoutingClientChangeEx>();
             m->SetClientId(5);
             m->SetReason(128);
             m->SetClientName("A");
             m->SetAuthInfoPresent(true);
             m->SetUserId(0x01020304);
             m->SetCommunityId(2);
             m->SetTrustLevel(3);
             return m;
         },
         {0x05, 0x00, 0x80, 0x01, 0x00, 0x41, 0x01, 0x02, 0x0A, 0x04, 0x03, 0x02, 0x01, 0x02, 0x00, 0x00, 0x00, 0x03,
          0x00}},
        {"group change of group 4, client 9, arrival",
         [] {
             auto m = std::make_unique<MMsgRoutingGroupChange>();
             m->SetGroupId(4);
             m->SetClientId(9);
             m->SetReason(128);
             return m;
         },
         {0x04, 0x00, 0x09, 0x00, 0x80}},
        {"group change ex with the address block",
         [] {
             auto m = std::make_unique<MMsgRoutingGroupChangeEx>();
             m->SetGroupId(4);
             m->SetClientId(9);
             m->SetAddressPresent(true);
             m->SetIpAddress(0x0100007F);
             return m;
         },
         {0x04, 0x00, 0x09, 0x00, 0x00, 0x00, 0x00, 0x01, 0x01, 0x04, 0x7F, 0x00, 0x00, 0x01}},
        {"create data object",
         [] {
             auto m = std::make_unique<MMsgRoutingCreateDataObject>();
             m->SetOwnerId(3);
             m->SetDataType("AB");
             m->SetData("z");
             return m;
         },
         {0x00, 0x00, 0x03, 0x00, 0x00, 0x00, 0x02, 0x41, 0x42, 0x01, 0x00, 0x7A}},
        {"delete data object",
         [] {
             auto m = std::make_unique<MMsgRoutingDeleteDataObject>();
             m->SetDataType("AB");
             return m;
         },
         {0x00, 0x00, 0x02, 0x41, 0x42}},
        {"subscribe by default",
         [] {
             auto m = std::make_unique<MMsgRoutingSubscribeDataObject>();
             m->SetDataType("AB");
             return m;
         },
         {0x00, 0x00, 0x02, 0x41, 0x42, 0x03}},
        {"subscribe, recursive",
         [] {
             auto m = std::make_unique<MMsgRoutingSubscribeDataObject>();
             m->SetDataType("AB");
             m->SetExact(false);
             return m;
         },
         {0x00, 0x00, 0x02, 0x41, 0x42, 0x02}},
        {"renew for 300",
         [] {
             auto m = std::make_unique<MMsgRoutingRenewDataObject>();
             m->SetDataType("AB");
             m->SetLifespan(300);
             return m;
         },
         {0x00, 0x00, 0x02, 0x41, 0x42, 0x2C, 0x01}},
        {"replace data object",
         [] {
             auto m = std::make_unique<MMsgRoutingReplaceDataObject>();
             m->SetLinkId(1);
             m->SetDataType("AB");
             m->SetNewData("xy");
             return m;
         },
         {0x01, 0x00, 0x02, 0x41, 0x42, 0x02, 0x00, 0x78, 0x79}},
        {"read reply, status -1, no objects",
         [] {
             auto m = std::make_unique<MMsgRoutingReadDataObjectReply>();
             m->SetStatus(-1);
             return m;
         },
         {0xFF, 0xFF, 0x00, 0x00}},
        {"read reply, status -1, one object",
         [] {
             auto m = std::make_unique<MMsgRoutingReadDataObjectReply>();
             m->SetStatus(-1);
             m->AddDataObject(object("AB", 1, 5, "z"));
             return m;
         },
         {0xFF, 0xFF, 0x01, 0x00, 0x01, 0x00, 0x05, 0x00, 0x02, 0x41, 0x42, 0x01, 0x00, 0x7A}},
        {"send data to 7",
         [] {
             auto m = std::make_unique<MMsgRoutingSendData>();
             m->SetSendReply(false);
             m->SetData("\xAA\xBB");
             m->AddAddressee(7);
             return m;
         },
         {0x02, 0x02, 0x00, 0xAA, 0xBB, 0x07, 0x00}},
        {"send data by default", [] { return std::make_unique<MMsgRoutingSendData>(); }, {0x03, 0x00, 0x00}},
        {"chat to the whole room",
         [] {
             auto m = std::make_unique<MMsgRoutingSendChat>();
             m->SetIncludeFlag(false);
             m->SetSendReply(false);
             m->SetChatType(3);
             m->SetData("hi");
             return m;
         },
         {0x00, 0x03, 0x02, 0x00, 0x68, 0x69}},
        {"broadcast",
         [] {
             auto m = std::make_unique<MMsgRoutingSendDataBroadcast>();
             m->SetSendReply(false);
             m->SetData("\x01\x02");
             return m;
         },
         {0x00, 0x01, 0x02}},
        {"peer data of 5, empty",
         [] {
             auto m = std::make_unique<MMsgRoutingPeerData>();
             m->SetSender(5);
             return m;
         },
         {0x05, 0x00}},
        {"peer data multiple",
         [] {
             auto m = std::make_unique<MMsgRoutingPeerDataMultiple>();
             m->AddEntry(1, "\xFF");
             m->AddEntry(2, "");
             return m;
         },
         {0x02, 0x01, 0x00, 0x01, 0x00, 0xFF, 0x02, 0x00, 0x00, 0x00}},
        {"peer chat to 7",
         [] {
             auto m = std::make_unique<MMsgRoutingPeerChat>();
             m->SetSender(2);
             m->SetChatType(3);
             m->SetData("hi");
             m->AddAddressee(7);
             return m;
         },
         {0x02, 0x00, 0x02, 0x03, 0x02, 0x00, 0x68, 0x69, 0x07, 0x00}},
    };
}

// Each message goes to the test service, which decodes it with its class
// and sends it back encoded again: both ways give the expected body, and
// encoding twice gives equal bytes.
TEST(RoutingMessages, ByteVectorsGoThroughTheTestServiceAndBack)
{
    EchoLink link(testsvc::Prefix::U16);
    for (const VectorCase& c : routingVectors()) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<BaseMessage> message = c.make();
        message->Encode();
        Bytes first = BytesOf(*message);
        message->Encode();
        EXPECT_EQ(first, BytesOf(*message));
        EXPECT_EQ(c.body, BodyOf(*message));
        EXPECT_EQ(3u, first[0]);
        EXPECT_EQ(2u, first[1]);

        Bytes back = link.RoundTrip(*message);
        EXPECT_EQ(first, back);
        std::unique_ptr<BaseMessage> decoded = DecodeServiceMessage(back.data(), uint32_t(back.size()));
        ASSERT_NE(nullptr, decoded);
        EXPECT_EQ(typeid(*message), typeid(*decoded));
    }
    std::vector<testsvc::Record> records = link.Server().Records();
    ASSERT_EQ(routingVectors().size(), records.size());
    for (const testsvc::Record& record : records) {
        EXPECT_TRUE(record.message) << record.error;
    }
}

TEST(RoutingMessages, ReEncodingAfterAChangeLeavesNoTraceOfTheOldBody)
{
    MMsgRoutingRegisterClient reg;
    reg.SetClientName("a long client name");
    reg.SetPassword(u"secret");
    reg.Encode();
    reg.SetClientName("ab");
    reg.SetPassword(u"");
    reg.SetSetupChat(true);
    reg.Encode();
    EXPECT_EQ(Bytes({0x02, 0x00, 0x61, 0x62, 0x00, 0x00, 0x04}), BodyOf(reg));

    // A received message encoded again after a change.
    Bytes wire = miniBytes(2, 36, {0x02, 0x03, 0x00, 1, 2, 3, 7, 0, 8, 0});
    MMsgRoutingSendData data = DecodeAs<MMsgRoutingSendData>(wire);
    data.SetData("");
    data.ClearAddressees();
    data.Encode();
    EXPECT_EQ(Bytes({0x02, 0x00, 0x00}), BodyOf(data));
}

TEST(RoutingMessages, DecodedFieldsOfTheVectors)
{
    MMsgRoutingRegisterClientReply failed = DecodeAs<MMsgRoutingRegisterClientReply>(
        miniBytes(2, 32, {0xFF, 0xFF, 0x00, 0x00, 0x00, 0x00}));
    EXPECT_EQ(-1, failed.Status());
    EXPECT_EQ(0, failed.ClientId());

    MMsgRoutingRegisterClient flags = DecodeAs<MMsgRoutingRegisterClient>(miniBytes(2, 31, {0, 0, 0, 0, 0xFF}));
    EXPECT_TRUE(flags.BecomeHost() && flags.BecomeSpectator() && flags.SetupChat());

    MMsgRoutingGetClientListReply plain = DecodeAs<MMsgRoutingGetClientListReply>(
        miniBytes(2, 16, {0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x05, 0x00, 0x02, 0x00, 0x41, 0x42}));
    ASSERT_EQ(1u, plain.ClientList().size());
    const ClientData& client = plain.ClientList()[0];
    EXPECT_EQ(5, client.clientId);
    EXPECT_EQ("AB", client.clientName);
    EXPECT_EQ(0u, client.ipAddress + client.userId + client.communityId + client.trustLevel);
    EXPECT_FALSE(plain.AddressesIncluded() || plain.AuthInfoIncluded());

    MMsgRoutingGetClientListReply refused = DecodeAs<MMsgRoutingGetClientListReply>(miniBytes(2, 16, {0xFB, 0xFF}));
    EXPECT_EQ(-5, refused.Status());
    EXPECT_TRUE(refused.ClientList().empty());
    EXPECT_FALSE(refused.AddressesIncluded() || refused.AuthInfoIncluded());

    MMsgRoutingSendDataBroadcast broadcast = DecodeAs<MMsgRoutingSendDataBroadcast>(miniBytes(2, 37, {0x01}));
    EXPECT_TRUE(broadcast.SendReply());
    EXPECT_EQ("", broadcast.Data());

    MMsgRoutingPeerDataMultiple multiple = DecodeAs<MMsgRoutingPeerDataMultiple>(
        miniBytes(2, 27, {0x02, 0x01, 0x00, 0x01, 0x00, 0xFF, 0x02, 0x00, 0x00, 0x00}));
    ASSERT_EQ(2u, multiple.Entries().size());
    EXPECT_EQ(1, multiple.Entries()[0].sender);
    EXPECT_EQ("\xFF", multiple.Entries()[0].data);
    EXPECT_EQ(2, multiple.Entries()[1].sender);
    EXPECT_EQ("", multiple.Entries()[1].data);

    MMsgRoutingPeerChat chat = DecodeAs<MMsgRoutingPeerChat>(miniBytes(2, 54, {2, 0, 0x03, 0xFF, 0, 0, 9, 0, 9, 0}));
    EXPECT_TRUE(chat.IncludeFlag());
    EXPECT_EQ(255, chat.ChatType());
    EXPECT_EQ(std::vector<uint16_t>({9, 9}), chat.Addressees());

    MMsgRoutingSendChat sent = DecodeAs<MMsgRoutingSendChat>(miniBytes(2, 53, {0x00, 0x03, 0x02, 0x00, 0x68, 0x69}));
    EXPECT_FALSE(sent.IncludeFlag() || sent.SendReply());
    EXPECT_EQ(3, sent.ChatType());
    EXPECT_EQ("hi", sent.Data());
    EXPECT_TRUE(sent.Addressees().empty());

    MMsgRoutingSubscribeDataObject subscribe =
        DecodeAs<MMsgRoutingSubscribeDataObject>(miniBytes(2, 41, {0, 0, 1, 0x41, 0x02}));
    EXPECT_FALSE(subscribe.Exact());
    EXPECT_TRUE(subscribe.Group());
}

// ---------------------------------------------------------------- refusals

TEST(RoutingMessages, ShortBodiesAndWrongTypesAreRefused)
{
    expectRefusals({
        {"1-byte status body", [] { DecodeAs<MMsgRoutingStatusReply>(miniBytes(2, 40, {0x00})); },
         "Attempt to read past end of message!"},
        {"type 36 into peer data", [] { DecodeAs<MMsgRoutingPeerData>(miniBytes(2, 36, {0x00, 0x00})); },
         "Not a RoutingPeerData message."},
        {"service 1 into status reply", [] { DecodeAs<MMsgRoutingStatusReply>(miniBytes(1, 40, {0, 0})); },
         "Not a RoutingStatusReply message."},
        {"type 52 into group change ex, via the base",
         [] { DecodeAs<MMsgRoutingClientChangeEx>(miniBytes(2, 52, {0, 0, 0, 0, 0, 0, 0, 0})); },
         "Not a RoutingClientChangeEx message."},
        {"reply 32 with status 0 and no client id",
         [] { DecodeAs<MMsgRoutingRegisterClientReply>(miniBytes(2, 32, {0, 0, 0, 0, 0, 0})); },
         "Attempt to read past end of message!"},
        {"data count beyond the bytes",
         [] { DecodeAs<MMsgRoutingSendData>(miniBytes(2, 36, {0x00, 0x05, 0x00, 1, 2})); },
         "Attempt to read past end of message!"},
        {"peer data multiple counting more entries than follow",
         [] { DecodeAs<MMsgRoutingPeerDataMultiple>(miniBytes(2, 27, {0xFF, 1, 0, 0, 0})); },
         "Attempt to read past end of message!"},
        {"read reply counting 65535 objects",
         [] { DecodeAs<MMsgRoutingReadDataObjectReply>(miniBytes(2, 29, {0, 0, 0xFF, 0xFF, 0, 0})); },
         "Attempt to read past end of message!"},
        {"client list counting 65535 records",
         [] { DecodeAs<MMsgRoutingGetClientListReply>(miniBytes(2, 16, {0, 0, 0, 0, 0xFF, 0xFF, 0})); },
         "Attempt to read past end of message!"},
        {"data type longer than the message",
         [] { DecodeAs<MMsgRoutingDeleteDataObject>(miniBytes(2, 11, {0, 0, 0xFF, 0x41})); },
         "Attempt to read past end of message!"},
        {"block table longer than the message",
         [] { DecodeAs<MMsgRoutingClientChangeEx>(miniBytes(2, 23, {0, 0, 0, 0, 0, 0xFF, 1, 4})); },
         "Attempt to read past end of message!"},
        {"block of unknown type longer than the message",
         [] { DecodeAs<MMsgRoutingClientChangeEx>(miniBytes(2, 23, {0, 0, 0, 0, 0, 1, 7, 0, 0xFF, 0xFF})); },
         "Attempt to read past end of message!"},
        {"header shorter than 3 bytes", [] { DecodeAs<MMsgRoutingDisconnectClient>(Bytes{3, 2}); },
         "Attempt to read past end of message!"},
    });
    std::string wrong = badMessageText([] { DecodeAs<MMsgRoutingPeerData>(miniBytes(2, 36, {0x00, 0x00})); });
    EXPECT_TRUE(contains(wrong, "MessageClass=1  MessageType=36  ServiceType=2  DataLength=5")) << wrong;
    EXPECT_TRUE(contains(wrong, "lib\\msg\\Routing\\MMsgRoutingPeerData  Line=99")) << wrong;
}

TEST(RoutingMessages, OddAddresseeListsThrowAfterAppendingTheWholeIds)
{
    struct Case {
        Bytes tail;
        std::vector<uint16_t> appended;
    } cases[] = {{{7, 0, 8, 0, 9}, {7, 8}}, {{7, 0, 8}, {7}}, {{7}, {}}};
    for (const Case& c : cases) {
        Bytes body = {0x02, 0x00, 0x00};
        body.insert(body.end(), c.tail.begin(), c.tail.end());
        Bytes wire = miniBytes(2, 36, body);
        MMsgRoutingSendData message;
        static_cast<MiniMessage&>(message) = MiniMessage(uint32_t(wire.size()), wire.data());
        std::string text = badMessageText([&] { message.Decode(); });
        EXPECT_TRUE(contains(text, "Odd number of bytes passed as Addressee List!")) << text;
        EXPECT_TRUE(contains(text, "lib\\msg\\Routing\\AddresseeList  Line=55")) << text;
        EXPECT_EQ(c.appended, message.Addressees());
    }
}

TEST(RoutingMessages, ValuesLongerThanTheirLengthFieldsAreNotEncoded)
{
    expectRefusals({
        {"data type of 256 bytes",
         [] {
             MMsgRoutingDeleteDataObject m;
             m.SetDataType(std::string(256, 'x'));
             m.Encode();
         }, kTooLong},
        {"data of 65536 bytes",
         [] {
             MMsgRoutingCreateDataObject m;
             m.SetData(std::string(65536, 'x'));
             m.Encode();
         }, kTooLong},
        {"client name of 65536 bytes",
         [] {
             MMsgRoutingRegisterClient m;
             m.SetClientName(std::string(65536, 'x'));
             m.Encode();
         }, kTooLong},
        {"password of 65536 units",
         [] {
             MMsgRoutingRegisterClient m;
             m.SetPassword(std::u16string(65536, u'x'));
             m.Encode();
         }, kTooLong},
        {"256 peer data entries",
         [] {
             MMsgRoutingPeerDataMultiple m;
             for (int i = 0; i < 256; ++i) {
                 m.AddEntry(1, "");
             }
             m.Encode();
         }, kTooLong},
        {"chat text of 65536 bytes",
         [] {
             MMsgRoutingPeerChat m;
             m.SetData(std::string(65536, 'x'));
             m.Encode();
         }, kTooLong},
    });
    // At the limits everything is written and counted.
    MMsgRoutingDeleteDataObject longest;
    longest.SetDataType(std::string(255, 'x'));
    longest.Encode();
    EXPECT_EQ(3u + 2 + 1 + 255, longest.Length());
    EXPECT_EQ(0xFF, BodyOf(longest)[2]);
}

TEST(RoutingMessages, AClientListOfMoreThan65535RecordsBecomesStatusMinus6)
{
    MMsgRoutingGetClientListReply reply;
    reply.SetAddressesIncluded(true);
    for (uint32_t i = 0; i < 65536; ++i) {
        reply.AddClient(clientAB(i));
    }
    reply.Encode();
    EXPECT_EQ(Bytes({0xFA, 0xFF}), BodyOf(reply));
    EXPECT_EQ(-6, reply.Status());

    reply.ClearClients();
    reply.AddClient(clientAB(1));
    reply.SetStatus(0);
    reply.Encode();
    EXPECT_EQ(19u, BodyOf(reply).size());
}

TEST(RoutingMessages, BlockTablesOfUnknownAndOddBlocks)
{
    struct Case {
        const char* name;
        Bytes table;  // block count and headers
        Bytes blocks; // the record's block bodies, then what follows it
        uint32_t address;
        uint16_t nextId; // id of the second record
    } cases[] = {
        {"{7,3} skips three bytes", {2, 7, 3, 1, 4}, {0xEE, 0xEE, 0xEE, 10, 0, 0, 1}, 0x0100000A, 6},
        {"{7,0} skips a counted run", {2, 7, 0, 1, 4}, {2, 0, 0xEE, 0xEE, 10, 0, 0, 1}, 0x0100000A, 6},
        {"{1,6} reads four bytes and leaves two", {1, 1, 6}, {10, 0, 0, 1}, 0x0100000A, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Two records: id 5 "A" and id 6 "" with the same blocks.
        Bytes body = {0, 0, 0, 0, 2, 0};
        body.insert(body.end(), c.table.begin(), c.table.end());
        for (uint8_t id : {5, 6}) {
            body.insert(body.end(), {id, 0, uint8_t(id == 5 ? 1 : 0), 0});
            if (id == 5) {
                body.push_back('A');
            }
            body.insert(body.end(), c.blocks.begin(), c.blocks.end());
        }
        MMsgRoutingGetClientListReply reply = DecodeAs<MMsgRoutingGetClientListReply>(miniBytes(2, 16, body));
        ASSERT_EQ(2u, reply.ClientList().size());
        EXPECT_EQ(c.address, reply.ClientList()[0].ipAddress);
        EXPECT_EQ(c.nextId, reply.ClientList()[1].clientId);
        EXPECT_TRUE(reply.AddressesIncluded());
        EXPECT_FALSE(reply.AuthInfoIncluded());
    }
    // {1,6} from a server that meant six bytes: the two after the address
    // are taken as the start of the next record (its id).
    Bytes quirk = {0, 0, 0, 0, 2, 0, 1, 1, 6, 5, 0, 0, 0, 10, 0, 0, 1, 0xAA, 0xBB, 0, 0, 9, 9, 9, 9};
    MMsgRoutingGetClientListReply reply = DecodeAs<MMsgRoutingGetClientListReply>(miniBytes(2, 16, quirk));
    ASSERT_EQ(2u, reply.ClientList().size());
    EXPECT_EQ(0xBBAA, reply.ClientList()[1].clientId);
    EXPECT_EQ(0x09090909u, reply.ClientList()[1].ipAddress);
}

TEST(RoutingMessages, ReadRepliesKeepTheFirstOfEqualKeysInUnsignedOrder)
{
    MMsgRoutingReadDataObjectReply reply;
    reply.AddDataObject(object("AB", 1, 5, "first"));
    EXPECT_FALSE(reply.AddDataObject(object("AB", 1, 6, "second")));
    reply.AddDataObject(object("ABC", 0, 1, ""));
    reply.AddDataObject(object("A\x80", 0, 1, ""));
    reply.AddDataObject(object("A\x7F", 0, 1, ""));
    reply.AddDataObject(object("AB", 0x8000, 1, ""));
    reply.AddDataObject(object("AB", 2, 1, ""));
    reply.Encode();

    // The encoded set lists the duplicate's first entry only; a received
    // reply with both keeps the first read.
    Bytes body = BodyOf(reply);
    Bytes duplicated = {0, 0, 2, 0, 1, 0, 5, 0, 2, 'A', 'B', 0, 0, 1, 0, 6, 0, 2, 'A', 'B', 1, 0, 'x'};
    MMsgRoutingReadDataObjectReply received = DecodeAs<MMsgRoutingReadDataObjectReply>(miniBytes(2, 29, duplicated));
    ASSERT_EQ(1u, received.DataObjects().size());
    EXPECT_EQ(5, received.DataObjects().begin()->OwnerId());
    EXPECT_EQ("", received.DataObjects().begin()->Data());

    MMsgRoutingReadDataObjectReply sorted = DecodeAs<MMsgRoutingReadDataObjectReply>(miniBytes(2, 29, body));
    std::vector<std::pair<std::string, uint16_t>> order;
    for (const DataObjectWithIds& entry : sorted.DataObjects()) {
        order.emplace_back(entry.DataType(), entry.LinkId());
    }
    std::vector<std::pair<std::string, uint16_t>> expected = {
        {"AB", 1}, {"AB", 2}, {"AB", 0x8000}, {"ABC", 0}, {"A\x7F", 0}, {"A\x80", 0}};
    EXPECT_EQ(expected, order);
}

// ---------------------------------------------------------------- dumps

std::string dumpOf(const BaseMessage& message)
{
    std::ostringstream out;
    message.Dump(out);
    return out.str();
}

TEST(RoutingMessages, DumpsShowFieldsInTheirForms)
{
    std::ostringstream bytes;
    RoutingServerMessage::DumpBytes(bytes, "\x48\x69\x0A");
    RoutingServerMessage::DumpBytes(bytes, "");
    RoutingServerMessage::DumpBytes(bytes, "\x01\xFF");
    EXPECT_EQ("[48 69 a (Hi)][][1 ff]", bytes.str());
    bytes << 255;
    EXPECT_EQ("[48 69 a (Hi)][][1 ff]255", bytes.str());

    MMsgRoutingStatusReply status;
    status.SetStatus(-6);
    status.Encode();
    EXPECT_EQ("MiniMessage Dump:\n  Data Size: 5\n  HeaderType: 3\n  ServiceType: 2\n  MessageType: 40\n"
              "  Status: -6\n",
              dumpOf(status));

    MMsgRoutingClientChange change;
    change.SetClientId(9);
    change.SetReason(2);
    EXPECT_TRUE(contains(dumpOf(change), "  Client Id9\n  Reason: \n")) << dumpOf(change);
    change.SetReason(128);
    EXPECT_TRUE(contains(dumpOf(change), "  Reason: new client\n"));

    MMsgRoutingSendChat chat;
    chat.AddAddressee(3);
    chat.AddAddressee(17);
    chat.SetChatType(-2);
    chat.SetData("Hi");
    EXPECT_EQ("  Include/Exclude: include[3,17]\n  SendReply?:yes\n  Data: [48 69 (Hi)]\n  ChatType:-2\n",
              dumpOf(chat));

    MMsgRoutingGetClientListReply list;
    list.SetAddressesIncluded(true);
    list.AddClient(clientAB(0x0100000A));
    list.Encode();
    EXPECT_TRUE(contains(dumpOf(list), "  Contents: IPs \n  ClientList:  * 5,[41 42 (AB)],10.0.0.1,0,0,0\n"))
        << dumpOf(list);

    MMsgRoutingReadDataObjectReply read;
    read.AddDataObject(object("A", 1, 5, ""));
    EXPECT_TRUE(contains(dumpOf(read), "  Data Object List:  * Link: 1, Owner: 5, Type: [41 (A)], Data: []"));
}

TEST(RoutingMessages, ThePasswordDumpsAsAMaskOfOneLength)
{
    MMsgRoutingRegisterClient shortOne;
    shortOne.SetPassword(u"pw");
    MMsgRoutingRegisterClient longOne;
    longOne.SetPassword(u"a much longer password");
    std::string a = dumpOf(shortOne);
    std::string b = dumpOf(longOne);
    EXPECT_EQ(a, b);
    EXPECT_TRUE(contains(a, "  Password: ********\n")) << a;
    EXPECT_FALSE(contains(b, "password"));
}

TEST(RoutingMessages, DumpsThatCarryAdvertsChatOrPasswordsArePrivate)
{
    struct Case {
        std::unique_ptr<BaseMessage> message;
        bool isPrivate;
    };
    std::vector<Case> cases;
    cases.push_back({std::make_unique<MMsgRoutingRegisterClient>(), true});
    cases.push_back({std::make_unique<MMsgRoutingCreateDataObject>(), true});
    cases.push_back({std::make_unique<MMsgRoutingReplaceDataObject>(), true});
    cases.push_back({std::make_unique<MMsgRoutingReadDataObjectReply>(), true});
    cases.push_back({std::make_unique<MMsgRoutingPeerData>(), true});
    cases.push_back({std::make_unique<MMsgRoutingPeerChat>(), true});
    cases.push_back({std::make_unique<MMsgRoutingPeerDataMultiple>(), true});
    cases.push_back({std::make_unique<MMsgRoutingSendData>(), true});
    cases.push_back({std::make_unique<MMsgRoutingSendChat>(), true});
    cases.push_back({std::make_unique<MMsgRoutingSendDataBroadcast>(), true});
    cases.push_back({std::make_unique<MMsgRoutingDeleteDataObject>(), false});
    cases.push_back({std::make_unique<MMsgRoutingGroupChange>(), false});
    cases.push_back({std::make_unique<MMsgRoutingStatusReply>(), false});
    for (const Case& c : cases) {
        EXPECT_EQ(c.isPrivate, c.message->DumpIsPrivate()) << typeid(*c.message).name();
    }
}

TEST(RoutingMessages, CopiesShareTheBufferAndCopyTheFields)
{
    MMsgRoutingSendChat chat;
    chat.SetData("hi");
    chat.AddAddressee(4);
    chat.Encode();
    MMsgRoutingSendChat copy(chat);
    EXPECT_EQ(2, chat.ShareCount());
    copy.AddAddressee(5);
    copy.SetData("other");
    copy.Encode();
    EXPECT_EQ(std::vector<uint16_t>({4}), chat.Addressees());
    EXPECT_EQ(Bytes({0x03, 0x00, 0x02, 0x00, 'h', 'i', 4, 0}), BodyOf(chat));
    std::unique_ptr<TRawMsg> clone = copy.Clone();
    auto* cloned = dynamic_cast<MMsgRoutingSendChat*>(clone.get());
    ASSERT_NE(nullptr, cloned);
    EXPECT_EQ("other", cloned->Data());
}

} // namespace
