// Helpers of the game transport's tests: transport messages as a player's
// machine sends them, the glue's encrypted ones opened, and rows of a
// description.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

#include "Win32/boreapacketmsg.h"
#include "net/netglue.h"
#include "tests/service/service_link.h"

constexpr uint8_t kLanKey[8] = {0x5e, 0x0c, 0x31, 0xb8, 0xa4, 0xf0, 0x2d, 0x96};
constexpr uint8_t kRouteKey[8] = {1, 2, 3, 4, 5, 6, 7, 8};

std::vector<uint8_t> bytesOf(const QORMsg::TRawMsg& message);
BoreaPacketMsg decoded(const std::vector<uint8_t>& bytes);
// The plain form of an encrypted mini message (header 4, no session id).
std::vector<uint8_t> opened(const std::vector<uint8_t>& wire, const uint8_t key[8]);
inline NetAddress at(uint32_t ip, uint16_t port)
{
    return netAddressMake(ip, port);
}
void setRows(GameDescription& description, std::initializer_list<NetAddress> rows);
// A plain transport message behind its prefix, as a player's machine sends
// it on a direct pipe.
std::vector<uint8_t> peerMessage(uint8_t type, const std::u16string& name, const std::vector<uint8_t>& payload);
// This machine takes part in the game "Nebula"; and no longer, with the
// description emptied.
void enterNebula();
void leaveNebula();
// The next message a client gets while the glue's pipes are serviced.
std::optional<std::vector<uint8_t>> receive(testsvc::ServiceClient& client, int timeoutMs = 5000);
// The transport message a client gets next, opened with key.
std::optional<BoreaPacketMsg> receivePacket(testsvc::ServiceClient& client, const uint8_t key[8], int timeoutMs = 5000);
