#include "lib/msg/Routing/MMsgRoutingGetClientList.h"

#include "lib/msg/Routing/ClientInfoBlocks.h"
#include "lib/socket/EasySocket.h"

namespace QORMsg {

static const char* const kSourceFile = "lib\\msg\\Routing\\MMsgRoutingGetClientList";

// ---------------------------------------------------------------- the requests

RoutingServerClientInfoMessage::RoutingServerClientInfoMessage(uint8_t messageType)
    : RoutingServerMessage(messageType)
{
}

RoutingServerClientInfoMessage::RoutingServerClientInfoMessage(const MiniMessage& received)
    : RoutingServerMessage(received)
{
}

RoutingServerClientInfoMessage::~RoutingServerClientInfoMessage() = default;

void RoutingServerClientInfoMessage::Dump(std::ostream& out) const
{
    MiniMessage::Dump(out);
    out << "  Get Auth Info? " << (mGetAuthInfo ? "yes" : "no") << std::endl;
}

MMsgRoutingGetClientInfo::MMsgRoutingGetClientInfo() : RoutingServerClientInfoMessage(kMessageType) {}

MMsgRoutingGetClientInfo::MMsgRoutingGetClientInfo(const MiniMessage& received)
    : RoutingServerClientInfoMessage(received)
{
    MMsgRoutingGetClientInfo::Decode();
}

MMsgRoutingGetClientInfo::~MMsgRoutingGetClientInfo() = default;

std::unique_ptr<TRawMsg> MMsgRoutingGetClientInfo::Clone() const
{
    return std::make_unique<MMsgRoutingGetClientInfo>(*this);
}

void MMsgRoutingGetClientInfo::Decode()
{
    BeginDecode(kMessageType, "Not a RoutingGetClientInfo message.", kSourceFile, 122);
    mClientId = ReadClientId();
    SetGetAuthInfo(ReadU8() != 0);
}

const uint8_t* MMsgRoutingGetClientInfo::Encode()
{
    BeginEncode(kMessageType);
    WriteClientId(mClientId);
    WriteU8(GetAuthInfo() ? 1 : 0);
    return Bytes();
}

void MMsgRoutingGetClientInfo::Dump(std::ostream& out) const
{
    RoutingServerClientInfoMessage::Dump(out);
    out << "  ClientId: " << mClientId << std::endl;
}

MMsgRoutingGetClientList::MMsgRoutingGetClientList() : RoutingServerClientInfoMessage(kMessageType) {}

MMsgRoutingGetClientList::MMsgRoutingGetClientList(const MiniMessage& received)
    : RoutingServerClientInfoMessage(received)
{
    MMsgRoutingGetClientList::Decode();
}

MMsgRoutingGetClientList::~MMsgRoutingGetClientList() = default;

std::unique_ptr<TRawMsg> MMsgRoutingGetClientList::Clone() const
{
    return std::make_unique<MMsgRoutingGetClientList>(*this);
}

void MMsgRoutingGetClientList::Decode()
{
    BeginDecode(kMessageType, "Not a RoutingGetClientList message.", kSourceFile, 188);
    SetGetAuthInfo(ReadU8() != 0);
}

const uint8_t* MMsgRoutingGetClientList::Encode()
{
    BeginEncode(kMessageType);
    WriteU8(GetAuthInfo() ? 1 : 0);
    return Bytes();
}

// ---------------------------------------------------------------- the reply

MMsgRoutingGetClientListReply::MMsgRoutingGetClientListReply() : MMsgRoutingStatusReply(kMessageType) {}

MMsgRoutingGetClientListReply::MMsgRoutingGetClientListReply(const MiniMessage& received)
    : MMsgRoutingStatusReply(received, false)
{
    MMsgRoutingGetClientListReply::Decode();
}

MMsgRoutingGetClientListReply::~MMsgRoutingGetClientListReply() = default;

std::unique_ptr<TRawMsg> MMsgRoutingGetClientListReply::Clone() const
{
    return std::make_unique<MMsgRoutingGetClientListReply>(*this);
}

void MMsgRoutingGetClientListReply::Decode()
{
    BeginDecode(kMessageType, "Not a RoutingGetClientListReply message.", kSourceFile, 397);
    mAddressesIncluded = false;
    mAuthInfoIncluded = false;
    SetStatus(int16_t(ReadU16()));
    if (Status() != 0) {
        return;
    }
    mNumSpectators = ReadU16();
    uint16_t count = ReadU16();
    std::vector<ClientInfoBlockHeader> table = ReadClientInfoTable(*this);
    mClients.clear();
    for (uint32_t i = 0; i < count; ++i) {
        ClientData client;
        client.clientId = ReadClientId();
        ReadClientName(client.clientName);
        ClientInfoValues values;
        ReadClientInfoBodies(*this, table, values, mAddressesIncluded, mAuthInfoIncluded);
        client.ipAddress = values.ipAddress;
        client.userId = values.userId;
        client.communityId = values.communityId;
        client.trustLevel = values.trustLevel;
        mClients.push_back(std::move(client));
    }
}

const uint8_t* MMsgRoutingGetClientListReply::Encode()
{
    BeginEncode(kMessageType);
    if (Status() == 0 && mClients.size() > 0xFFFF) {
        SetStatus(QORMisc::ES_StatusCommon_MessageExceedsMax);
    }
    WriteU16(uint16_t(Status()));
    if (Status() != 0) {
        return Bytes();
    }
    WriteU16(mNumSpectators);
    WriteU16(uint16_t(mClients.size()));
    WriteClientInfoTable(*this, mAddressesIncluded, mAuthInfoIncluded);
    for (const ClientData& client : mClients) {
        WriteClientId(client.clientId);
        WriteClientName(client.clientName);
        ClientInfoValues values{client.ipAddress, client.userId, client.communityId, client.trustLevel};
        WriteClientInfoBodies(*this, values, mAddressesIncluded, mAuthInfoIncluded);
    }
    return Bytes();
}

void MMsgRoutingGetClientListReply::Dump(std::ostream& out) const
{
    DumpStatus(out);
    if (Status() != 0) {
        return;
    }
    out << "  Num Spectators: " << mNumSpectators << std::endl;
    out << "  Contents: " << ClientInfoContents(mAddressesIncluded, mAuthInfoIncluded) << std::endl;
    out << "  ClientList: ";
    for (const ClientData& client : mClients) {
        out << " * " << client.clientId << ",";
        DumpBytes(out, client.clientName);
        out << "," << (client.ipAddress & 0xFF) << "." << ((client.ipAddress >> 8) & 0xFF) << "."
            << ((client.ipAddress >> 16) & 0xFF) << "." << (client.ipAddress >> 24) << "," << client.userId << ","
            << client.communityId << "," << client.trustLevel << std::endl;
    }
    if (mClients.empty()) {
        out << std::endl;
    }
}

} // namespace QORMsg
