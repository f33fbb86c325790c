#include "lib/msg/Routing/ClientInfoBlocks.h"

namespace QORMsg {

enum : uint8_t { kAddressBlock = 1, kAuthBlock = 2 };

void WriteClientInfoTable(BaseMessage& message, bool address, bool authInfo)
{
    message.WriteU8(uint8_t((address ? 1 : 0) + (authInfo ? 1 : 0)));
    if (address) {
        message.WriteU8(kAddressBlock);
        message.WriteU8(4);
    }
    if (authInfo) {
        message.WriteU8(kAuthBlock);
        message.WriteU8(10);
    }
}

std::vector<ClientInfoBlockHeader> ReadClientInfoTable(BaseMessage& message)
{
    uint8_t count = message.ReadU8();
    std::vector<ClientInfoBlockHeader> table;
    for (uint32_t i = 0; i < count; ++i) {
        ClientInfoBlockHeader header;
        header.type = message.ReadU8();
        header.length = message.ReadU8();
        table.push_back(header);
    }
    return table;
}

void WriteClientInfoBodies(BaseMessage& message, const ClientInfoValues& values, bool address, bool authInfo)
{
    if (address) {
        message.WriteU32(values.ipAddress);
    }
    if (authInfo) {
        message.WriteU32(values.userId);
        message.WriteU32(values.communityId);
        message.WriteU16(values.trustLevel);
    }
}

void ReadClientInfoBodies(BaseMessage& message, const std::vector<ClientInfoBlockHeader>& table,
                          ClientInfoValues& values, bool& address, bool& authInfo)
{
    for (const ClientInfoBlockHeader& header : table) {
        if (header.type == kAddressBlock) {
            address = true;
            values.ipAddress = message.ReadU32();
        } else if (header.type == kAuthBlock) {
            authInfo = true;
            values.userId = message.ReadU32();
            values.communityId = message.ReadU32();
            values.trustLevel = message.ReadU16();
        } else if (header.length != 0) {
            message.ReadBytes(header.length);
        } else {
            message.ReadBytes(message.ReadU16());
        }
    }
}

const char* ClientInfoContents(bool address, bool authInfo)
{
    if (address && authInfo) {
        return "IPs AuthInfo ";
    }
    return address ? "IPs " : authInfo ? "AuthInfo " : "";
}

} // namespace QORMsg
