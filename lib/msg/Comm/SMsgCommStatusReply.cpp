#include "lib/msg/Comm/SMsgCommStatusReply.h"

#include "lib/msg/MsgFields.h"

namespace QORMsg {

SMsgCommStatusReply::SMsgCommStatusReply()
{
    SetServiceType(kServiceType);
    SetMessageType(kMessageType);
}

SMsgCommStatusReply::SMsgCommStatusReply(const SmallMessage& received) : SmallMessage(received)
{
    SMsgCommStatusReply::Decode();
}

SMsgCommStatusReply::~SMsgCommStatusReply() = default;

std::unique_ptr<TRawMsg> SMsgCommStatusReply::Clone() const
{
    return std::make_unique<SMsgCommStatusReply>(*this);
}

void SMsgCommStatusReply::Decode()
{
    DecodeHeader(*this, kServiceType, kMessageType, "Not a CommStatusReply message.",
                 "lib\\msg\\Comm\\SMsgCommStatusReply", 96);
    mStatus = int16_t(ReadU16());
}

const uint8_t* SMsgCommStatusReply::Encode()
{
    EncodeHeader(*this, kServiceType, kMessageType);
    WriteU16(uint16_t(mStatus));
    return Bytes();
}

} // namespace QORMsg
