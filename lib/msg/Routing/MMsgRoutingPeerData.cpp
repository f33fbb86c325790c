#include "lib/msg/Routing/MMsgRoutingPeerData.h"

#include "lib/msg/MsgFields.h"

namespace QORMsg {

MMsgRoutingPeerData::MMsgRoutingPeerData() : RoutingServerMessage(kMessageType) {}

MMsgRoutingPeerData::MMsgRoutingPeerData(uint8_t messageType) : RoutingServerMessage(messageType) {}

MMsgRoutingPeerData::MMsgRoutingPeerData(const MiniMessage& received, bool decode) : RoutingServerMessage(received)
{
    if (decode) {
        MMsgRoutingPeerData::Decode();
    }
}

MMsgRoutingPeerData::~MMsgRoutingPeerData() = default;

std::unique_ptr<TRawMsg> MMsgRoutingPeerData::Clone() const
{
    return std::make_unique<MMsgRoutingPeerData>(*this);
}

void MMsgRoutingPeerData::Decode()
{
    BeginDecode(kMessageType, "Not a RoutingPeerData message.", "lib\\msg\\Routing\\MMsgRoutingPeerData", 99);
    mSender = ReadClientId();
    ReadRestOfMessage(*this, mData);
}

const uint8_t* MMsgRoutingPeerData::Encode()
{
    BeginEncode(kMessageType);
    WriteClientId(mSender);
    WriteRestOfMessage(*this, mData);
    return Bytes();
}

void MMsgRoutingPeerData::DumpSenderAndData(std::ostream& out) const
{
    MiniMessage::Dump(out);
    out << "  Sender: " << mSender << std::endl;
    out << "  Data: ";
    DumpBytes(out, mData);
    out << std::endl;
}

void MMsgRoutingPeerData::Dump(std::ostream& out) const
{
    DumpSenderAndData(out);
}

} // namespace QORMsg
