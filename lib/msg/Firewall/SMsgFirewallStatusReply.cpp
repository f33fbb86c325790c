#include "lib/msg/Firewall/SMsgFirewallStatusReply.h"

#include "lib/msg/MsgFields.h"

namespace QORMsg {

SMsgFirewallStatusReply::SMsgFirewallStatusReply()
{
    SetServiceType(kServiceType);
    SetMessageType(kMessageType);
}

SMsgFirewallStatusReply::SMsgFirewallStatusReply(const SmallMessage& received) : SmallMessage(received)
{
    SMsgFirewallStatusReply::Decode();
}

SMsgFirewallStatusReply::~SMsgFirewallStatusReply() = default;

std::unique_ptr<TRawMsg> SMsgFirewallStatusReply::Clone() const
{
    return std::make_unique<SMsgFirewallStatusReply>(*this);
}

void SMsgFirewallStatusReply::Decode()
{
    DecodeHeader(*this, kServiceType, kMessageType, "Not a FirewallStatusReply message.",
                 "lib\\msg\\Firewall\\SMsgFirewallStatusReply", 96);
    mStatus = int16_t(ReadU16());
}

const uint8_t* SMsgFirewallStatusReply::Encode()
{
    EncodeHeader(*this, kServiceType, kMessageType);
    WriteU16(uint16_t(mStatus));
    return Bytes();
}

} // namespace QORMsg
