#include "lib/msg/Firewall/SMsgFirewallDetect.h"

#include "lib/msg/MsgFields.h"

namespace QORMsg {

SMsgFirewallDetect::SMsgFirewallDetect()
{
    SetServiceType(kServiceType);
    SetMessageType(kMessageType);
}

SMsgFirewallDetect::SMsgFirewallDetect(const SmallMessage& received) : SmallMessage(received)
{
    SMsgFirewallDetect::Decode();
}

SMsgFirewallDetect::~SMsgFirewallDetect() = default;

std::unique_ptr<TRawMsg> SMsgFirewallDetect::Clone() const
{
    return std::make_unique<SMsgFirewallDetect>(*this);
}

void SMsgFirewallDetect::Decode()
{
    DecodeHeader(*this, kServiceType, kMessageType, nullptr, "lib\\msg\\Firewall\\SMsgFirewallDetect", 95);
    mPort = ReadU16();
    mFlag = ReadU8() != 0;
    mValue = ReadU32();
}

const uint8_t* SMsgFirewallDetect::Encode()
{
    EncodeHeader(*this, kServiceType, kMessageType);
    WriteU16(mPort);
    WriteU8(mFlag ? 1 : 0);
    WriteU32(mValue);
    return Bytes();
}

} // namespace QORMsg
