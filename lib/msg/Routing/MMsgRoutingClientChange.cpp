#include "lib/msg/Routing/MMsgRoutingClientChange.h"

#include "lib/msg/Routing/ClientInfoBlocks.h"

namespace QORMsg {

static const char* const kSourceFile = "lib\\msg\\Routing\\MMsgRoutingClientChange";

static const char* reasonText(uint8_t reason)
{
    switch (reason) {
    case MMsgRoutingClientChange::kReasonVoluntary: return "voluntary disconnect";
    case MMsgRoutingClientChange::kReasonConnectionFailure: return "connection failure/dead client timeout";
    case MMsgRoutingClientChange::kReasonNewClient: return "new client";
    default: return "";
    }
}

// ---------------------------------------------------------------- 7

MMsgRoutingClientChange::MMsgRoutingClientChange() : RoutingServerMessage(kMessageType) {}

MMsgRoutingClientChange::MMsgRoutingClientChange(uint8_t messageType) : RoutingServerMessage(messageType) {}

MMsgRoutingClientChange::MMsgRoutingClientChange(const MiniMessage& received, bool decode)
    : RoutingServerMessage(received)
{
    if (decode) {
        MMsgRoutingClientChange::Decode();
    }
}

MMsgRoutingClientChange::~MMsgRoutingClientChange() = default;

std::unique_ptr<TRawMsg> MMsgRoutingClientChange::Clone() const
{
    return std::make_unique<MMsgRoutingClientChange>(*this);
}

void MMsgRoutingClientChange::Decode()
{
    BeginDecode(kMessageType, "Not a RoutingClientChange message.", kSourceFile, 105);
    MMsgRoutingClientChange::DecodeBody();
}

const uint8_t* MMsgRoutingClientChange::Encode()
{
    BeginEncode(kMessageType);
    MMsgRoutingClientChange::EncodeBody();
    return Bytes();
}

void MMsgRoutingClientChange::EncodeBody()
{
    WriteClientId(mClientId);
    WriteU8(mReason);
}

void MMsgRoutingClientChange::DecodeBody()
{
    mClientId = ReadClientId();
    mReason = ReadU8();
}

void MMsgRoutingClientChange::Dump(std::ostream& out) const
{
    MiniMessage::Dump(out);
    out << "  Client Id" << mClientId << std::endl;
    out << "  Reason: " << reasonText(mReason) << std::endl;
}

// ---------------------------------------------------------------- 23

MMsgRoutingClientChangeEx::MMsgRoutingClientChangeEx() : MMsgRoutingClientChange(kMessageType) {}

MMsgRoutingClientChangeEx::MMsgRoutingClientChangeEx(uint8_t messageType) : MMsgRoutingClientChange(messageType) {}

MMsgRoutingClientChangeEx::MMsgRoutingClientChangeEx(const MiniMessage& received, bool decode)
    : MMsgRoutingClientChange(received, false)
{
    if (decode) {
        MMsgRoutingClientChangeEx::Decode();
    }
}

MMsgRoutingClientChangeEx::~MMsgRoutingClientChangeEx() = default;

std::unique_ptr<TRawMsg> MMsgRoutingClientChangeEx::Clone() const
{
    return std::make_unique<MMsgRoutingClientChangeEx>(*this);
}

void MMsgRoutingClientChangeEx::Decode()
{
    BeginDecode(kMessageType, "Not a RoutingClientChangeEx message.", kSourceFile, 240);
    MMsgRoutingClientChangeEx::DecodeBody();
}

const uint8_t* MMsgRoutingClientChangeEx::Encode()
{
    BeginEncode(kMessageType);
    MMsgRoutingClientChangeEx::EncodeBody();
    return Bytes();
}

void MMsgRoutingClientChangeEx::EncodeBody()
{
    MMsgRoutingClientChange::EncodeBody();
    WriteClientName(mClientName);
    WriteClientInfoTable(*this, mAddressPresent, mAuthInfoPresent);
    ClientInfoValues values{mIpAddress, mUserId, mCommunityId, mTrustLevel};
    WriteClientInfoBodies(*this, values, mAddressPresent, mAuthInfoPresent);
}

void MMsgRoutingClientChangeEx::DecodeBody()
{
    MMsgRoutingClientChange::DecodeBody();
    ReadClientName(mClientName);
    mAddressPresent = false;
    mAuthInfoPresent = false;
    std::vector<ClientInfoBlockHeader> table = ReadClientInfoTable(*this);
    ClientInfoValues values{mIpAddress, mUserId, mCommunityId, mTrustLevel};
    ReadClientInfoBodies(*this, table, values, mAddressPresent, mAuthInfoPresent);
    mIpAddress = values.ipAddress;
    mUserId = values.userId;
    mCommunityId = values.communityId;
    mTrustLevel = values.trustLevel;
}

void MMsgRoutingClientChangeEx::Dump(std::ostream& out) const
{
    MMsgRoutingClientChange::Dump(out);
    out << "  ClientName: ";
    DumpBytes(out, mClientName);
    out << std::endl;
    out << "  Contents: " << ClientInfoContents(mAddressPresent, mAuthInfoPresent) << std::endl;
    out << "  IPAddress" << mIpAddress << std::endl;
    out << "  QORUserId" << mUserId << std::endl;
    out << "  CommunityId" << mCommunityId << std::endl;
    out << "  TrustLevel" << mTrustLevel << std::endl;
}

} // namespace QORMsg
