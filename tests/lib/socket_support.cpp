#include "tests/lib/socket_support.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>

using namespace QORMisc;

uint32_t loopbackAddress()
{
    return htonl(INADDR_LOOPBACK);
}

SocketAddress loopback(uint16_t port)
{
    SocketAddress address;
    EXPECT_EQ(ES_NO_ERROR, EasySocket::MakeInetAddress(address, "127.0.0.1", port));
    return address;
}

uint16_t listenOnLoopback(EasySocket& listener, int backlog)
{
    EasySocket::SetBindAddress(loopbackAddress());
    listener.SetType(SOCKET_TCP);
    EXPECT_EQ(ES_NO_ERROR, listener.Bind(0, true));
    EXPECT_EQ(ES_NO_ERROR, listener.Listen(backlog));
    uint16_t port = listener.LocalPort();
    EXPECT_NE(0, port);
    return port;
}

void connectPair(EasySocket& listener, EasySocket& client, EasySocket& server)
{
    uint16_t port = listener.LocalPort();
    client.SetType(SOCKET_TCP);
    ASSERT_EQ(ES_NO_ERROR, client.ConnectTry(loopback(port), 5000));
    ASSERT_EQ(ES_NO_ERROR, listener.Accept(server, 5000));
}
