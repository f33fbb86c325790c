#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "lib/common/TickCount.h"
#include "lib/msg/Comm/MMsgCommPing.h"
#include "lib/msg/Comm/SMsgCommRegisterRequest.h"
#include "lib/msg/Comm/SMsgCommStatusReply.h"
#include "lib/msg/Fact/SMsgFactStartProcessUnicode.h"
#include "lib/msg/Fact/SMsgFactStatusReply.h"
#include "lib/msg/Firewall/SMsgFirewallDetect.h"
#include "lib/msg/Firewall/SMsgFirewallStatusReply.h"
#include "lib/msg/MsgCatalogue.h"
#include "lib/msg/Routing/MMsgRoutingRegisterClient.h"
#include "tests/lib/msg_support.h"
#include "tests/lib/socket_support.h"
#include "tests/service/factory_server.h"
#include "tests/service/firewall_server.h"

using namespace QORMsg;
using testsvc::BodyOf;
using testsvc::BytesOf;
using testsvc::DecodeAs;
using testsvc::Prefix;
using testsvc::ServiceClient;
using Bytes = std::vector<uint8_t>;

namespace {

uint32_t sFakeTick = 0;
uint32_t fakeTick()
{
    return sFakeTick;
}

// The library's clock held at a value of the test's.
class FakeTicks {
public:
    explicit FakeTicks(uint32_t start)
    {
        sFakeTick = start;
        QORCommon::SetTickSource(fakeTick);
    }
    ~FakeTicks() { QORCommon::SetTickSource(nullptr); }
    void Set(uint32_t tick) { sFakeTick = tick; }
};

struct VectorCase {
    const char* name;
    std::function<std::unique_ptr<BaseMessage>()> make;
    Bytes header;
    Bytes body;
};

std::vector<VectorCase> commonVectors()
{
    return {
        {"ping at tick 0x01020304", [] { return std::make_unique<MMsgCommPing>(); }, {3, 1, 5}, {4, 3, 2, 1, 0}},
        {"extended ping", [] { return std::make_unique<MMsgCommPing>(true); }, {3, 1, 5}, {4, 3, 2, 1, 1}},
        {"plain ping reply",
         [] {
             auto m = std::make_unique<MMsgCommPingReply>();
             m->SetStartTick(1000);
             return m;
         },
         {3, 1, 6},
         {0xE8, 0x03, 0, 0}},
        {"extended ping reply as the caller set it",
         [] {
             auto m = std::make_unique<MMsgCommPingReply>(true);
             m->SetStartTick(1);
             m->SetText(1, "a");
             m->SetFileTime(2);
             m->SetProcessId(3);
             m->SetFlag(true);
             m->SetText(5, "e");
             return m;
         },
         {3, 1, 6},
         {1, 0, 0, 0, 1, 0, 'a', 0, 0, 2, 0, 0, 0, 0, 0, 3, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 'e'}},
        {"status reply -2",
         [] {
             auto m = std::make_unique<SMsgCommStatusReply>();
             m->SetStatus(-2);
             return m;
         },
         {5, 1, 0, 15, 0},
         {0xFE, 0xFF}},
        {"register request",
         [] {
             auto m = std::make_unique<SMsgCommRegisterRequest>();
             m->SetRequireUnique(true);
             m->AddPath("a");
             m->SetDisplayName(u"D");
             return m;
         },
         {5, 1, 0, 1, 0},
         {1, 1, 1, 0, 'a', 1, 0, 'D', 0, 0, 0}},
        {"extended register request",
         [] {
             auto m = std::make_unique<SMsgCommRegisterRequest>(true);
             m->SetSecondName(u"/O");
             m->SetDataObjects({QORCommon::DataObject("T", "d")});
             return m;
         },
         {5, 1, 0, 2, 0},
         {0, 0, 0, 0, 2, 0, '/', 0, 'O', 0, 1, 0, 1, 'T', 1, 0, 'd'}},
        {"firewall detect on 2500",
         [] {
             auto m = std::make_unique<SMsgFirewallDetect>();
             m->SetPort(2500);
             return m;
         },
         {5, 3, 0, 1, 0},
         {0xC4, 0x09, 0, 0, 0, 0, 0}},
        {"firewall detect with flag and value",
         [] {
             auto m = std::make_unique<SMsgFirewallDetect>();
             m->SetFlag(true);
             m->SetValue(0xA1B2C3D4);
             return m;
         },
         {5, 3, 0, 1, 0},
         {0, 0, 1, 0xD4, 0xC3, 0xB2, 0xA1}},
        {"firewall status -1",
         [] {
             auto m = std::make_unique<SMsgFirewallStatusReply>();
             m->SetStatus(-1);
             return m;
         },
         {5, 3, 0, 2, 0},
         {0xFF, 0xFF}},
        {"factory status with ports 5 and 3",
         [] {
             auto m = std::make_unique<SMsgFactStatusReply>();
             m->SetProcessPortSet({5, 3});
             return m;
         },
         {5, 5, 0, 3, 0},
         {0, 0, 2, 3, 0, 5, 0}},
        {"start process",
         [] {
             auto m = std::make_unique<SMsgFactStartProcessUnicode>();
             m->SetProcessName("R");
             m->SetCommandLine(u"-P");
             m->SetSecondFlag(7);
             m->AddPort(9);
             m->AddText("t");
             return m;
         },
         {5, 5, 0, 14, 0},
         {1, 0, 'R', 1, 2, 0, '-', 0, 'P', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 7, 1, 9, 0, 1, 0, 1, 0, 't'}},
    };
}

// Each message goes to the test service and back; the service decodes it
// with its class and encodes it again.
TEST(CommonMessages, ByteVectorsGoThroughTheTestServiceAndBack)
{
    FakeTicks ticks(0x01020304);
    EchoLink link(Prefix::U32);
    for (const VectorCase& c : commonVectors()) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<BaseMessage> message = c.make();
        message->Encode();
        Bytes first = BytesOf(*message);
        message->Encode();
        EXPECT_EQ(first, BytesOf(*message));
        Bytes expected = c.header;
        expected.insert(expected.end(), c.body.begin(), c.body.end());
        EXPECT_EQ(expected, first);

        EXPECT_EQ(first, link.RoundTrip(*message));
    }
    for (const testsvc::Record& record : link.Server().Records()) {
        EXPECT_TRUE(record.message) << record.error;
    }
}

TEST(CommonMessages, WrongTypesAreRefusedWithTheClassText)
{
    expectRefusals({
        {"a reply as a ping", [] { DecodeAs<MMsgCommPing>(miniBytes(1, 6, {0, 0, 0, 0, 0})); },
         "Not a MiniCommPing message.  File=lib\\msg\\Comm\\MMsgCommPing  Line=115"},
        {"a routing message as a reply", [] { DecodeAs<MMsgCommPingReply>(miniBytes(2, 6, {0, 0, 0, 0})); },
         "Not a MiniCommPingReply message."},
        {"type 16 as status", [] { DecodeAs<SMsgCommStatusReply>(smallBytes(1, 16, {0, 0})); },
         "Not a CommStatusReply message."},
        {"type 3 as register", [] { DecodeAs<SMsgCommRegisterRequest>(smallBytes(1, 3, {0, 0, 0, 0, 0, 0})); },
         "Not a SMsgCommRegisterRequest(Ex) message."},
        {"a reply as detect, no text", [] { DecodeAs<SMsgFirewallDetect>(smallBytes(3, 2, {0, 0, 0, 0, 0, 0, 0})); },
         "DataLength=12  File=lib\\msg\\Firewall\\SMsgFirewallDetect  Line=95"},
        {"detect as reply", [] { DecodeAs<SMsgFirewallStatusReply>(smallBytes(3, 1, {0, 0})); },
         "Not a FirewallStatusReply message."},
        {"start as factory status", [] { DecodeAs<SMsgFactStatusReply>(smallBytes(5, 14, {0, 0, 0})); },
         "Not a SmallFactStatusReply message."},
        {"ping of 4 bytes", [] { DecodeAs<MMsgCommPing>(miniBytes(1, 5, {0, 0, 0, 0})); },
         "Attempt to read past end of message!"},
        {"three ports of which one follows", [] { DecodeAs<SMsgFactStatusReply>(smallBytes(5, 3, {0, 0, 3, 1, 0})); },
         "Attempt to read past end of message!"},
    });
}

TEST(CommonMessages, PingRoundTripsOverTheFactoryServer)
{
    FakeTicks ticks(1000);
    testsvc::FactoryServer factory;
    ServiceClient client(Prefix::U32);
    ASSERT_EQ(0, client.Connect(factory.Start()));
    MMsgCommPing ping;
    ASSERT_EQ(0, client.Send(ping));
    std::optional<Bytes> back = client.Receive();
    ASSERT_TRUE(back);
    ticks.Set(1250);
    MMsgCommPingReply reply = DecodeAs<MMsgCommPingReply>(*back);
    EXPECT_EQ(1000u, reply.StartTick());
    EXPECT_EQ(250u, reply.RoundTripTime());
    EXPECT_FALSE(reply.Extended());

    // Decoded after the tick count wrapped.
    ticks.Set(100);
    EXPECT_EQ(uint32_t(100 - 1000 - 1), DecodeAs<MMsgCommPingReply>(*back).RoundTripTime());
    EXPECT_EQ(355u, MMsgCommPingReply::RoundTrip(0xFFFFFF00u, 100));
    EXPECT_EQ(0u, MMsgCommPingReply::RoundTrip(7, 7));
}

TEST(CommonMessages, PingRepliesPlainExtendedAndCut)
{
    MMsgCommPingReply plain = DecodeAs<MMsgCommPingReply>(miniBytes(1, 6, {1, 0, 0, 0}));
    EXPECT_FALSE(plain.Extended());
    EXPECT_EQ("", plain.ProgramPath());
    EXPECT_EQ(0u, plain.ProcessId());

    // An extended reply that ends after its flag.
    Bytes body = {1, 0, 0, 0, 1, 0, 'a', 1, 0, 'b', 9, 0, 0, 0, 2, 0, '/', 'x', 42, 0, 0, 0, 1, 0, 'c', 1};
    MMsgCommPingReply cut = DecodeAs<MMsgCommPingReply>(miniBytes(1, 6, body));
    EXPECT_TRUE(cut.Extended());
    EXPECT_EQ("a", cut.Text(1));
    EXPECT_EQ("b", cut.Text(2));
    EXPECT_EQ(9u, cut.FileTime());
    EXPECT_EQ("/x", cut.ProgramPath());
    EXPECT_EQ(42u, cut.ProcessId());
    EXPECT_EQ("c", cut.Text(3));
    EXPECT_TRUE(cut.Flag());
    EXPECT_EQ("", cut.Text(4));
    EXPECT_EQ("", cut.Text(5));

    // This client's own reply never tells its program or process.
    MMsgCommPingReply own(true);
    own.Encode();
    MMsgCommPingReply read = DecodeAs<MMsgCommPingReply>(BytesOf(own));
    EXPECT_EQ("", read.ProgramPath());
    EXPECT_EQ(0u, read.ProcessId());
    EXPECT_EQ(0u, read.FileTime());
}

TEST(CommonMessages, RegisterRequestFormsAndDuplicateTypes)
{
    Bytes plainBody = {0, 0, 0, 0, 0, 0};
    Bytes extendedBody = {1, 1, 1, 0, 'p', 0, 0, 0, 0, 2, 0, 1, 'T', 1, 0, 'a', 1, 'T', 1, 0, 'b'};
    SMsgCommRegisterRequest plain = DecodeAs<SMsgCommRegisterRequest>(smallBytes(1, 1, plainBody));
    EXPECT_FALSE(plain.Extended());
    EXPECT_TRUE(plain.DataObjects().empty());

    SMsgCommRegisterRequest extended = DecodeAs<SMsgCommRegisterRequest>(smallBytes(1, 2, extendedBody));
    EXPECT_TRUE(extended.Extended());
    EXPECT_TRUE(extended.RequireUnique());
    EXPECT_EQ(std::vector<std::string>({"p"}), extended.Paths());
    ASSERT_EQ(1u, extended.DataObjects().size());
    EXPECT_EQ("a", extended.DataObjects().begin()->Data());

    std::string text = badMessageText([&] { DecodeAs<SMsgCommRegisterRequest>(smallBytes(1, 3, plainBody)); });
    EXPECT_TRUE(contains(text, "Not a SMsgCommRegisterRequest(Ex) message.")) << text;
    EXPECT_EQ(2u, extended.AddPath("q"));
}

TEST(CommonMessages, FactoryAndFirewallReplies)
{
    SMsgFactStatusReply ports = DecodeAs<SMsgFactStatusReply>(smallBytes(5, 3, {0, 0, 3, 5, 0, 3, 0, 5, 0}));
    EXPECT_EQ(std::set<uint16_t>({3, 5}), ports.ProcessPortSet());
    EXPECT_EQ(-1, DecodeAs<SMsgFirewallStatusReply>(smallBytes(3, 2, {0xFF, 0xFF})).Status());
    EXPECT_EQ(-1, DecodeAs<SMsgCommStatusReply>(smallBytes(1, 15, {0xFF, 0xFF})).Status());

    SMsgFirewallDetect detect;
    detect.SetValue(0xDEADBEEF);
    SMsgFirewallDetect copy(detect);
    EXPECT_EQ(0xDEADBEEFu, copy.Value());
    EXPECT_EQ(0xDEADBEEFu, static_cast<SMsgFirewallDetect*>(detect.Clone().get())->Value());
}

Bytes startProcessBody(const std::vector<std::string>& texts)
{
    SMsgFactStartProcessUnicode message;
    for (const std::string& text : texts) {
        message.AddText(text);
    }
    message.Encode();
    return BodyOf(message);
}

TEST(CommonMessages, StartProcessTextsAreCutAtTheirFirstColon)
{
    struct Case {
        const char* text;
        const char* decoded;
    } cases[] = {{"10.0.0.1:2500", "10.0.0.1"}, {"plain", "plain"}, {":80", ""}, {"a:b:c", "a"}};
    for (const Case& c : cases) {
        SMsgFactStartProcessUnicode message =
            DecodeAs<SMsgFactStartProcessUnicode>(smallBytes(5, 14, startProcessBody({c.text})));
        EXPECT_EQ(std::set<std::string>({c.decoded}), message.Texts()) << c.text;
        EXPECT_TRUE(message.NarrowTextEmpty());
        EXPECT_TRUE(message.CommandLineFlag());
    }
    // The body is read before the types are checked.
    Bytes body = startProcessBody({"x"});
    std::string wrong = badMessageText([&] { DecodeAs<SMsgFactStartProcessUnicode>(smallBytes(5, 13, body)); });
    EXPECT_TRUE(contains(wrong, "Not a FactStartProcessUnicode message.")) << wrong;
    Bytes cut(body.begin(), body.begin() + 5);
    std::string shortOne = badMessageText([&] { DecodeAs<SMsgFactStartProcessUnicode>(smallBytes(5, 13, cut)); });
    EXPECT_TRUE(contains(shortOne, "Attempt to read past end of message!")) << shortOne;
}

TEST(CommonMessages, CountsLongerThanTheirFieldsAreNotEncoded)
{
    expectRefusals({
        {"256 paths",
         [] {
             SMsgCommRegisterRequest m;
             for (int i = 0; i < 256; ++i) {
                 m.AddPath("p");
             }
             m.Encode();
         }, kTooLong},
        {"256 factory ports",
         [] {
             SMsgFactStatusReply m;
             std::set<uint16_t> ports;
             for (uint16_t i = 0; i < 256; ++i) {
                 ports.insert(i);
             }
             m.SetProcessPortSet(ports);
             m.Encode();
         }, kTooLong},
        {"256 start ports",
         [] {
             SMsgFactStartProcessUnicode m;
             for (uint16_t i = 0; i < 256; ++i) {
                 m.AddPort(i);
             }
             m.Encode();
         }, kTooLong},
        {"a data type of 256 bytes",
         [] {
             SMsgCommRegisterRequest m(true);
             m.SetDataObjects({QORCommon::DataObject(std::string(256, 't'), "")});
             m.Encode();
         }, kTooLong},
        {"a display name of 65536 units",
         [] {
             SMsgCommRegisterRequest m;
             m.SetDisplayName(std::u16string(65536, u'n'));
             m.Encode();
         }, kTooLong},
    });
}

TEST(CommonMessages, ThePasswordOfAStartRequestKeepsItsDumpPrivate)
{
    EXPECT_TRUE(SMsgFactStartProcessUnicode().DumpIsPrivate());
    EXPECT_FALSE(SMsgFactStatusReply().DumpIsPrivate());
    EXPECT_FALSE(MMsgCommPing().DumpIsPrivate());
}

// ---------------------------------------------------------------- the servers

TEST(CommonMessages, TheFactoryStartsARoutingServerAndNamesItsPort)
{
    testsvc::FactoryServer factory;
    ServiceClient client(Prefix::U32);
    ASSERT_EQ(0, client.Connect(factory.Start()));
    SMsgFactStartProcessUnicode start;
    start.SetProcessName("RoutingServOVChat");
    ASSERT_EQ(0, client.Send(start));
    std::optional<Bytes> back = client.Receive();
    ASSERT_TRUE(back);
    SMsgFactStatusReply reply = DecodeAs<SMsgFactStatusReply>(*back);
    EXPECT_EQ(0, reply.Status());
    ASSERT_EQ(1u, reply.ProcessPortSet().size());
    ASSERT_EQ(1u, factory.StartedCount());
    EXPECT_EQ(factory.Started(0).Port(), *reply.ProcessPortSet().begin());

    ServiceClient routed(Prefix::U16);
    ASSERT_EQ(0, routed.Connect(*reply.ProcessPortSet().begin()));
    MMsgRoutingRegisterClient reg;
    ASSERT_EQ(0, routed.Send(reg));
    std::optional<Bytes> registered = routed.Receive();
    ASSERT_TRUE(registered);
    EXPECT_EQ(1, DecodeAs<MMsgRoutingRegisterClientReply>(*registered).ClientId());

    // A prefix that declares more than 128,000 body bytes ends the connection.
    factory.Script(testsvc::Fault::Prefix(128005));
    ASSERT_EQ(0, client.Send(start));
    EXPECT_FALSE(client.Receive());
    EXPECT_EQ(QORMisc::ES_TMSG_TOO_LARGE, client.LastError());
    ASSERT_EQ(2u, factory.StartedCount());

    // A failing start names no port.
    ServiceClient again(Prefix::U32);
    ASSERT_EQ(0, again.Connect(factory.Port()));
    factory.ScriptStatus(-10);
    ASSERT_EQ(0, again.Send(start));
    back = again.Receive();
    ASSERT_TRUE(back);
    reply = DecodeAs<SMsgFactStatusReply>(*back);
    EXPECT_EQ(-10, reply.Status());
    EXPECT_TRUE(reply.ProcessPortSet().empty());
    EXPECT_EQ(2u, factory.StartedCount());
}

TEST(CommonMessages, TheFirewallDetectorConnectsBackWhenItCan)
{
    QORMisc::EasySocket listener;
    uint16_t gamePort = listenOnLoopback(listener);
    testsvc::FirewallServer detector;
    ServiceClient client(Prefix::U16);
    ASSERT_EQ(0, client.Connect(detector.Start()));

    SMsgFirewallDetect detect;
    detect.SetPort(gamePort);
    ASSERT_EQ(0, client.Send(detect));
    std::optional<Bytes> back = client.Receive();
    ASSERT_TRUE(back);
    EXPECT_EQ(0, DecodeAs<SMsgFirewallStatusReply>(*back).Status());
    EXPECT_EQ(std::vector<int32_t>({0}), detector.ConnectBackResults());

    QORMisc::EasySocket reached;
    ASSERT_EQ(0, listener.Accept(reached, 5000));
    uint8_t framed[9] = {};
    int32_t got = 0;
    ASSERT_EQ(0, reached.Recv(framed, 9, got, 5000));
    EXPECT_EQ(Bytes({9, 0, 5, 3, 0, 2, 0, 0, 0}), Bytes(framed, framed + got));

    // Behind a firewall: no connection back, a failing status.
    detector.SetConnectBack(false);
    detector.ScriptStatus(-1);
    ASSERT_EQ(0, client.Send(detect));
    back = client.Receive();
    ASSERT_TRUE(back);
    EXPECT_EQ(-1, DecodeAs<SMsgFirewallStatusReply>(*back).Status());
    EXPECT_EQ(1u, detector.ConnectBackResults().size());
}

} // namespace
