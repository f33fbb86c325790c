/*
 * Holds a signed status and gives derived replies a common place to store and print it. Those
 * replies decode their own full body and store the status through the setter.
 */
#include "lib/msg/Routing/MMsgRoutingStatusReply.h"

namespace QORMsg {

MMsgRoutingStatusReply::MMsgRoutingStatusReply() : RoutingServerMessage(kMessageType) {}

MMsgRoutingStatusReply::MMsgRoutingStatusReply(uint8_t messageType) : RoutingServerMessage(messageType) {}

MMsgRoutingStatusReply::MMsgRoutingStatusReply(const MiniMessage& received, bool decode)
    : RoutingServerMessage(received)
{
    // Derived replies pass false, because this Decode checks for this class's own message type.
    if (decode) {
        MMsgRoutingStatusReply::Decode();
    }
}

MMsgRoutingStatusReply::~MMsgRoutingStatusReply() = default;

std::unique_ptr<TRawMsg> MMsgRoutingStatusReply::Clone() const
{
    return std::make_unique<MMsgRoutingStatusReply>(*this);
}

void MMsgRoutingStatusReply::Decode()
{
    BeginDecode(kMessageType, "Not a RoutingStatusReply message.", "lib\\msg\\Routing\\MMsgRoutingStatusReply", 78);
    // The wire value is read unsigned and reinterpreted as signed: 65534 becomes -2, and Encode
    // turns -2 back into 65534.
    mStatus = int16_t(ReadU16());
}

const uint8_t* MMsgRoutingStatusReply::Encode()
{
    BeginEncode(kMessageType);
    WriteU16(uint16_t(mStatus));
    return Bytes();
}

void MMsgRoutingStatusReply::DumpStatus(std::ostream& out) const
{
    MiniMessage::Dump(out);
    out << "  Status: " << mStatus << std::endl;
}

void MMsgRoutingStatusReply::Dump(std::ostream& out) const
{
    DumpStatus(out);
}

} // namespace QORMsg
