/*
 * Carries a reconnect request between its two fields and the message bytes. Building from a
 * received message decodes at once, so the getters are filled when the constructor returns; Encode
 * writes the fields in the order Decode reads them.
 */
#include "lib/msg/Routing/MMsgRoutingReconnectClient.h"

namespace QORMsg {

MMsgRoutingReconnectClient::MMsgRoutingReconnectClient() : RoutingServerMessage(kMessageType) {}

MMsgRoutingReconnectClient::MMsgRoutingReconnectClient(const MiniMessage& received) : RoutingServerMessage(received)
{
    MMsgRoutingReconnectClient::Decode();
}

MMsgRoutingReconnectClient::~MMsgRoutingReconnectClient() = default;

std::unique_ptr<TRawMsg> MMsgRoutingReconnectClient::Clone() const
{
    return std::make_unique<MMsgRoutingReconnectClient>(*this);
}

void MMsgRoutingReconnectClient::Decode()
{
    BeginDecode(kMessageType, "Not a RoutingReconnectClient message.", "lib\\msg\\Routing\\MMsgRoutingReconnectClient",
                81);
    mClientId = ReadClientId();
    // Any nonzero byte counts as true: a received 2 reads as true and would be encoded again as 1.
    mGetMissedMessages = ReadU8() != 0;
}

const uint8_t* MMsgRoutingReconnectClient::Encode()
{
    BeginEncode(kMessageType);
    WriteClientId(mClientId);
    WriteU8(mGetMissedMessages ? 1 : 0);
    return Bytes();
}

void MMsgRoutingReconnectClient::Dump(std::ostream& out) const
{
    MiniMessage::Dump(out);
    out << "  ClientId: " << mClientId << std::endl;
    out << "  Get Missed Messages?: " << (mGetMissedMessages ? "yes" : "no") << std::endl;
}

} // namespace QORMsg
