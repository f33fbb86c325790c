#include "lib/msg/Fact/SMsgFactStatusReply.h"

#include "lib/msg/MsgFields.h"

namespace QORMsg {

static const char* const kSourceFile = "lib\\msg\\Fact\\SMsgFactStatusReply";

SMsgFactStatusReply::SMsgFactStatusReply()
{
    SetServiceType(kServiceType);
    SetMessageType(kMessageType);
}

SMsgFactStatusReply::SMsgFactStatusReply(const SmallMessage& received) : SmallMessage(received)
{
    SMsgFactStatusReply::Decode();
}

SMsgFactStatusReply::~SMsgFactStatusReply() = default;

std::unique_ptr<TRawMsg> SMsgFactStatusReply::Clone() const
{
    return std::make_unique<SMsgFactStatusReply>(*this);
}

void SMsgFactStatusReply::SetStatus(int16_t status)
{
    mStatus = status;
}

void SMsgFactStatusReply::SetProcessPortSet(const std::set<uint16_t>& ports)
{
    mPorts = ports;
}

void SMsgFactStatusReply::Decode()
{
    DecodeHeader(*this, kServiceType, kMessageType, "Not a SmallFactStatusReply message.", kSourceFile, 84);
    mStatus = int16_t(ReadU16());
    uint8_t count = ReadU8();
    mPorts.clear();
    for (uint32_t i = 0; i < count; ++i) {
        mPorts.insert(ReadU16());
    }
}

const uint8_t* SMsgFactStatusReply::Encode()
{
    EncodeHeader(*this, kServiceType, kMessageType);
    WriteU16(uint16_t(mStatus));
    CheckLengthField(*this, mPorts.size(), 0xFF, kSourceFile, "Port list");
    WriteU8(uint8_t(mPorts.size()));
    for (uint16_t port : mPorts) {
        WriteU16(port);
    }
    return Bytes();
}

} // namespace QORMsg
