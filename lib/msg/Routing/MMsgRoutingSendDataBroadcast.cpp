/*
 * Carries data without an addressee list. Since no list follows the data, the data can run to the
 * end of the message and needs no length of its own.
 */
#include "lib/msg/Routing/MMsgRoutingSendDataBroadcast.h"

#include "lib/msg/MsgFields.h"

namespace QORMsg {

MMsgRoutingSendDataBroadcast::MMsgRoutingSendDataBroadcast() : RoutingServerMessage(kMessageType) {}

MMsgRoutingSendDataBroadcast::MMsgRoutingSendDataBroadcast(const MiniMessage& received)
    : RoutingServerMessage(received)
{
    MMsgRoutingSendDataBroadcast::Decode();
}

MMsgRoutingSendDataBroadcast::~MMsgRoutingSendDataBroadcast() = default;

std::unique_ptr<TRawMsg> MMsgRoutingSendDataBroadcast::Clone() const
{
    return std::make_unique<MMsgRoutingSendDataBroadcast>(*this);
}

void MMsgRoutingSendDataBroadcast::Decode()
{
    BeginDecode(kMessageType, "Not a RoutingSendDataBroadcast message.",
                "lib\\msg\\Routing\\MMsgRoutingSendDataBroadcast", 86);
    // Just bit 0 is looked at: a flags byte of 3 reads as true, 2 as false.
    mSendReply = (ReadU8() & 1) != 0;
    // Has to be the last read, as it takes whatever remains. A message that ends after the flags
    // byte gives empty data.
    ReadRestOfMessage(*this, mData);
}

const uint8_t* MMsgRoutingSendDataBroadcast::Encode()
{
    BeginEncode(kMessageType);
    WriteU8(mSendReply ? 1 : 0);
    WriteRestOfMessage(*this, mData);
    return Bytes();
}

void MMsgRoutingSendDataBroadcast::Dump(std::ostream& out) const
{
    MiniMessage::Dump(out);
    out << "  SendReply?:" << (mSendReply ? "yes" : "no") << std::endl;
    out << "  Data: ";
    DumpBytes(out, mData);
    out << std::endl;
}

} // namespace QORMsg
