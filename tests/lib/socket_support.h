// Loopback helpers for the socket tests.
#pragma once
#include <cstdint>

#include "lib/socket/EasySocket.h"

// 127.0.0.1 in network byte order.
uint32_t loopbackAddress();
QORMisc::SocketAddress loopback(uint16_t port);
// A listening TCP socket on 127.0.0.1; returns its port.
uint16_t listenOnLoopback(QORMisc::EasySocket& listener, int backlog = 8);
// A connected pair: client connects to listener, server takes the accepted end.
void connectPair(QORMisc::EasySocket& listener, QORMisc::EasySocket& client, QORMisc::EasySocket& server);
