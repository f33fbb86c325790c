#include "lib/msg/Routing/MMsgRoutingDisconnectClient.h"

namespace QORMsg {

MMsgRoutingDisconnectClient::MMsgRoutingDisconnectClient() : RoutingServerMessage(kMessageType) {}

MMsgRoutingDisconnectClient::MMsgRoutingDisconnectClient(const MiniMessage& received)
    : RoutingServerMessage(received)
{
    MMsgRoutingDisconnectClient::Decode();
}

MMsgRoutingDisconnectClient::~MMsgRoutingDisconnectClient() = default;

std::unique_ptr<TRawMsg> MMsgRoutingDisconnectClient::Clone() const
{
    return std::make_unique<MMsgRoutingDisconnectClient>(*this);
}

void MMsgRoutingDisconnectClient::Decode()
{
    BeginDecode(kMessageType, "Not a RoutingDisconnectClient message.",
                "lib\\msg\\Routing\\MMsgRoutingDisconnectClient", 77);
    mPermanent = ReadU8() != 0;
}

const uint8_t* MMsgRoutingDisconnectClient::Encode()
{
    BeginEncode(kMessageType);
    WriteU8(mPermanent ? 1 : 0);
    return Bytes();
}

void MMsgRoutingDisconnectClient::Dump(std::ostream& out) const
{
    MiniMessage::Dump(out);
    out << "  Permanent: " << (mPermanent ? "true" : "false") << std::endl;
}

} // namespace QORMsg
