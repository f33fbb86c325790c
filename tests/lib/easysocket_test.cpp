#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include <arpa/inet.h>

#include "lib/socket/EasySocket.h"
#include "tests/lib/socket_support.h"

using namespace QORMisc;

namespace {

TEST(EasySocket, NamesEveryResultCode)
{
    struct Case {
        int32_t code;
        const char* name;
    } cases[] = {
        {0, "ES_NO_ERROR"},
        {-111, "ES_TIMED_OUT"},
        {10061, "ES_WSAECONNREFUSED"},
        {10101, "ES_WSAEDISCON"},
        {-115, "ES_UNKNOWN_ERROR"},
        {12345, "ES_UNKNOWN_ERROR"},
        {-122, "ES_NEED_CERTIFICATE"},
        {-1, "ES_StatusCommonFailure"},
        {-15, "ES_StatusCommon_InvalidSequenceNumber"},
        {-1510, "ES_StatusAuthFailureEnd"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(c.name, EasySocket::ErrorName(c.code)) << c.code;
    }
    EXPECT_EQ(10054, EasySocket::TranslateError(10054));
    EXPECT_EQ(0, EasySocket::TranslateError(0));
    EXPECT_EQ(-115, EasySocket::TranslateError(10090));
    EXPECT_EQ(-115, EasySocket::TranslateError(65536 + 5));
}

TEST(EasySocket, OperationsRefusedByTypeOrState)
{
    EasySocket udp(SOCKET_UDP);
    EXPECT_EQ(ES_INVALID_SOCKET, udp.Listen(1));
    EXPECT_EQ(ES_INVALID_SOCKET, udp.Shutdown(2));
    int32_t got = 0;
    char buffer[4];
    EXPECT_EQ(ES_INVALID_SOCKET, udp.Recv(buffer, 4, got, 0));
    EasySocket::SetBindAddress(loopbackAddress());
    ASSERT_EQ(ES_NO_ERROR, udp.Bind(0, false));
    EXPECT_EQ(ES_DATAGRAM_NOT_ALLOWED, udp.Listen(1));
    SocketAddress sender;
    EXPECT_EQ(ES_WSAEINVAL, udp.SendTo(buffer, -1, loopback(9), 0));
    EXPECT_EQ(ES_WSAEINVAL, udp.RecvFrom(buffer, -1, sender, got, 0));
    EXPECT_EQ(ES_WSAEINVAL, udp.Recv(buffer, -4, got, 0));
    int32_t sent = 0;
    EXPECT_EQ(ES_WSAEINVAL, udp.Send(buffer, -4, sent, 0));

    EasySocket tcp(SOCKET_TCP);
    EXPECT_EQ(ES_ERROR_STREAM_NOT_ALLOWED, tcp.Broadcast("x", 1, 2000, 0));
    EXPECT_EQ(ES_ERROR_STREAM_NOT_ALLOWED, tcp.SendTo("x", 1, loopback(9), 0));
    SocketAddress from;
    EXPECT_EQ(ES_ERROR_STREAM_NOT_ALLOWED, tcp.RecvFrom(buffer, 4, from, got, 0));
    EXPECT_EQ("", tcp.RemoteAddressText());
    EXPECT_EQ(0, tcp.RemotePort());
    EXPECT_EQ(0, tcp.LocalPort());

    EasySocket none;
    EXPECT_EQ(ES_ERROR_NO_TYPE, none.Create());
}

TEST(EasySocket, IpxAndSpxAreUnavailable)
{
    for (int32_t type : {SOCKET_IPX, SOCKET_SPX}) {
        EasySocket socket(type);
        EXPECT_EQ(ES_WSAEAFNOSUPPORT, socket.Create());
        EXPECT_EQ(ES_WSAEAFNOSUPPORT, socket.Bind(0, false));
        EXPECT_EQ(ES_INVALID_ADDR, socket.ConnectHost("127.0.0.1", 80, 0, 1));
        EXPECT_TRUE(socket.IsInvalid());
    }
    EasySocket ipx(SOCKET_IPX);
    EXPECT_EQ(ES_WSAEAFNOSUPPORT, ipx.SendTo("x", 1, SocketAddress{}, 0));
    EXPECT_EQ(ES_WSAEAFNOSUPPORT, ipx.Broadcast("x", 1, 5, 0));
}

TEST(EasySocket, AddressFormsAndNodeIds)
{
    SocketAddress address;
    EasySocket::MakeIpxAddress(address, NodeIdBytes{0x0A, 0x00, 0xFF, 0x01, 0x02, 0x03}, 0x1234);
    SocketAddress ipx = {6, 0, 0, 0, 0, 0, 0x0A, 0x00, 0xFF, 0x01, 0x02, 0x03, 0x12, 0x34, 0, 0};
    EXPECT_EQ(ipx, address);
    EasySocket::MakeIpxBroadcast(address, 5);
    SocketAddress ipxAll = {6, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0, 5, 0, 0};
    EXPECT_EQ(ipxAll, address);
    EasySocket::MakeInetBroadcast(address, 0x0102);
    SocketAddress inetAll = {2, 0, 1, 2, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(inetAll, address);
    ASSERT_EQ(ES_NO_ERROR, EasySocket::MakeInetAddress(address, "10.1.2.3", 2500));
    SocketAddress inet = {2, 0, 0x09, 0xC4, 10, 1, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(inet, address);
    EXPECT_EQ(ES_UNKNOWN_ERROR, EasySocket::MakeInetAddress(address, "", 1));

    EXPECT_EQ("A0FF123", EasySocket::NodeIdText(NodeIdBytes{0x0A, 0x00, 0xFF, 0x01, 0x02, 0x03}));
    EXPECT_EQ("000000", EasySocket::NodeIdText(NodeIdBytes{}));
    EXPECT_EQ(NodeIdBytes{}, EasySocket(SOCKET_UDP).NodeId());
    EXPECT_EQ(NodeIdBytes{}, EasySocket(SOCKET_TCP).NodeId());
    EasySocket spx(SOCKET_SPX);
    EXPECT_NE(spx.NodeId(), spx.NodeId());
}

TEST(EasySocket, TcpConnectSendReceiveOnLoopback)
{
    EasySocket listener;
    listenOnLoopback(listener);
    EasySocket client, server;
    connectPair(listener, client, server);
    EXPECT_EQ("127.0.0.1", server.RemoteAddressText());
    EXPECT_EQ(client.LocalPort(), server.RemotePort());
    EXPECT_EQ(listener.LocalPort(), client.RemotePort());
    EXPECT_EQ(server.Type(), SOCKET_TCP);

    char buffer[10] = {};
    int32_t got = -1;
    EXPECT_EQ(ES_TIMED_OUT, server.Recv(buffer, 10, got, 0));
    EXPECT_EQ(0, got);
    EXPECT_EQ(ES_TIMED_OUT, server.Recv(buffer, 10, got, 50));

    int32_t sent = 0;
    ASSERT_EQ(ES_NO_ERROR, client.Send("hello", 5, sent, 1000));
    EXPECT_EQ(5, sent);
    ASSERT_TRUE(server.WaitReadable(5000));
    EXPECT_EQ(ES_INCOMPLETE_RECV, server.Recv(buffer, 10, got, 0));
    EXPECT_EQ(5, got);
    EXPECT_EQ(0, std::memcmp(buffer, "hello", 5));

    // A receive waits for the rest within its time.
    std::thread later([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        int32_t n = 0;
        client.Send("abcd", 4, n, 1000);
    });
    EXPECT_EQ(ES_NO_ERROR, server.Recv(buffer, 4, got, 5000));
    later.join();
    EXPECT_EQ(4, got);
    EXPECT_EQ(0, std::memcmp(buffer, "abcd", 4));

    // The peer closes: what was sent is still read, then the close shows.
    ASSERT_EQ(ES_NO_ERROR, client.Send("xy", 2, sent, 1000));
    client.Close();
    ASSERT_TRUE(server.WaitReadable(5000));
    EXPECT_EQ(ES_INCOMPLETE_RECV, server.Recv(buffer, 10, got, 0));
    EXPECT_EQ(2, got);
    EXPECT_EQ(ES_SHUTDOWN, server.Recv(buffer, 10, got, 0));
    EXPECT_EQ(0, got);
}

TEST(EasySocket, ASendTheSystemTakesInPartReportsTheCount)
{
    EasySocket listener;
    listenOnLoopback(listener);
    EasySocket client, server;
    connectPair(listener, client, server);
    std::vector<char> big(16u << 20, 'p');
    int32_t sent = 0;
    EXPECT_EQ(ES_INCOMPLETE_SEND, client.Send(big.data(), int32_t(big.size()), sent, 0));
    EXPECT_GT(sent, 0);
    EXPECT_LT(sent, int32_t(big.size()));
}

TEST(EasySocket, SendingToAClosedPeerFailsWithoutASignal)
{
    EasySocket listener;
    listenOnLoopback(listener);
    EasySocket client, server;
    connectPair(listener, client, server);
    server.CloseLinger(true, 0);
    std::vector<char> block(4096, 'z');
    int32_t rc = ES_NO_ERROR;
    for (int i = 0; i < 200 && rc == ES_NO_ERROR; ++i) {
        int32_t sent = 0;
        rc = client.Send(block.data(), int32_t(block.size()), sent, 10);
    }
    EXPECT_TRUE(rc == 10054 || rc == 10053 || rc == 10058) << rc;
}

TEST(EasySocket, RefusedConnectionsAndRetries)
{
    EasySocket probe;
    uint16_t port = listenOnLoopback(probe);
    probe.Close();
    EasySocket client(SOCKET_TCP);
    EXPECT_EQ(ES_WSAECONNREFUSED, client.ConnectTry(loopback(port), 5000));
    EXPECT_EQ(ES_WSAECONNREFUSED, client.ConnectRetry(loopback(port), 100, 2));
    EXPECT_EQ(ES_WSAECONNREFUSED, client.ConnectHost("127.0.0.1", port, 100, 1));
}

TEST(EasySocket, UdpDatagramsOnLoopback)
{
    EasySocket::SetBindAddress(loopbackAddress());
    EasySocket a(SOCKET_UDP), b(SOCKET_UDP);
    ASSERT_EQ(ES_NO_ERROR, a.Bind(0, false));
    ASSERT_EQ(ES_NO_ERROR, b.Bind(0, false));
    uint16_t portB = b.LocalPort();

    char buffer[64];
    SocketAddress from{};
    int32_t length = -1;
    EXPECT_EQ(ES_TIMED_OUT, b.RecvFrom(buffer, 64, from, length, 0));

    ASSERT_EQ(ES_NO_ERROR, a.SendTo("datagram", 8, loopback(portB), 0));
    ASSERT_EQ(ES_NO_ERROR, b.RecvFrom(buffer, 64, from, length, 5000));
    EXPECT_EQ(8, length);
    EXPECT_EQ(0, std::memcmp(buffer, "datagram", 8));
    EXPECT_EQ(loopback(a.LocalPort()), from);

    // A datagram larger than the buffer fills it and reports its size.
    std::vector<char> big(100, 'q');
    ASSERT_EQ(ES_NO_ERROR, a.SendTo(big.data(), 100, loopback(portB), 0));
    EXPECT_EQ(ES_WSAEMSGSIZE, b.RecvFrom(buffer, 10, from, length, 5000));
    EXPECT_EQ(10, length);

    // Connected datagram sockets: Recv takes one datagram, Disconnect keeps the socket.
    ASSERT_EQ(ES_NO_ERROR, a.ConnectTry(loopback(portB), 0));
    int32_t sent = 0;
    ASSERT_EQ(ES_NO_ERROR, a.Send("one", 3, sent, 1000));
    int32_t got = 0;
    EXPECT_EQ(ES_NO_ERROR, b.Recv(buffer, 64, got, 5000));
    EXPECT_EQ(3, got);
    a.Disconnect();
    EXPECT_FALSE(a.IsInvalid());
    EXPECT_FALSE(a.Connected());
}

} // namespace
