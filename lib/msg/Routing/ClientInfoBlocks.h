// The information blocks that client lists (16) and extended client and
// group changes (23, 52) carry about a client.
//
// A block table is a u8 count b, then b headers {u8 type, u8 length}; the
// bodies follow later, one per header in header order:
//   type 1, length 4:   u32 IPv4 address, the first octet first
//   type 2, length 10:  u32 user id, u32 community id, u16 trust level
//   other types:        length bytes; with length 0, a u16 count L, then L bytes
// Types 1 and 2 are read by their layout whatever their length byte says;
// other types are skipped.  Writers put the address block first and at
// most one block of each kind.
#pragma once
#include <cstdint>
#include <vector>

#include "lib/msg/tmessage.h"

namespace QORMsg {

struct ClientInfoBlockHeader {
    uint8_t type;
    uint8_t length;
};

// The values the blocks carry.  The address is the u32 as it travels: its
// low byte is the first octet.
struct ClientInfoValues {
    uint32_t ipAddress = 0;
    uint32_t userId = 0;
    uint32_t communityId = 0;
    uint16_t trustLevel = 0;
};

void WriteClientInfoTable(BaseMessage& message, bool address, bool authInfo);
// Every header is checked against the message before it is kept, so the
// table is never larger than the bytes that hold it.
std::vector<ClientInfoBlockHeader> ReadClientInfoTable(BaseMessage& message);
void WriteClientInfoBodies(BaseMessage& message, const ClientInfoValues& values, bool address, bool authInfo);
// Reads one body per header into values; sets address or authInfo when a
// block of type 1 or 2 was read (and leaves them as they are otherwise).
void ReadClientInfoBodies(BaseMessage& message, const std::vector<ClientInfoBlockHeader>& table,
                          ClientInfoValues& values, bool& address, bool& authInfo);
// "IPs " and "AuthInfo " as the blocks are present.
const char* ClientInfoContents(bool address, bool authInfo);

} // namespace QORMsg
