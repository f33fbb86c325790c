#include "lib/msg/Auth/TMsgAuth1GetPubKeys.h"

#include "lib/msg/MsgFields.h"

namespace QORMsg {

static const char* const kSourceFile = "lib\\msg\\Auth\\TMsgAuth1GetPubKeys";

TMsgAuth1GetPubKeys::TMsgAuth1GetPubKeys(uint32_t serviceType)
{
    SetServiceType(serviceType);
    SetMessageType(kMessageType);
}

TMsgAuth1GetPubKeys::TMsgAuth1GetPubKeys(const TMessage& received) : TMessage(received)
{
    TMsgAuth1GetPubKeys::Decode();
}

std::unique_ptr<TRawMsg> TMsgAuth1GetPubKeys::Clone() const
{
    return std::make_unique<TMsgAuth1GetPubKeys>(*this);
}

void TMsgAuth1GetPubKeys::Decode()
{
    RewindToBody();
    if (MessageType() != kMessageType && MessageType() != kOldMessageType) {
        throw BadMsgException(*this, __LINE__, kSourceFile, "Not a Auth1GetPubKeys message.");
    }
}

const uint8_t* TMsgAuth1GetPubKeys::Encode()
{
    EncodeHeader(*this, ServiceType(), kMessageType);
    return Bytes();
}

TMsgAuth1GetPubKeysReply::TMsgAuth1GetPubKeysReply(uint32_t serviceType)
{
    SetServiceType(serviceType);
    SetMessageType(kMessageType);
}

TMsgAuth1GetPubKeysReply::TMsgAuth1GetPubKeysReply(const TMessage& received) : TMsgAuthRawBufferBase(received)
{
    TMsgAuth1GetPubKeysReply::Decode();
}

std::unique_ptr<TRawMsg> TMsgAuth1GetPubKeysReply::Clone() const
{
    return std::make_unique<TMsgAuth1GetPubKeysReply>(*this);
}

void TMsgAuth1GetPubKeysReply::Decode()
{
    RewindToBody();
    if (MessageType() != kMessageType && MessageType() != kOldMessageType) {
        throw BadMsgException(*this, __LINE__, kSourceFile, "Not a Auth1GetPubKeysReply message.");
    }
    mStatus = int16_t(ReadU16());
    UnpackRawBuffer();
}

const uint8_t* TMsgAuth1GetPubKeysReply::Encode()
{
    EncodeHeader(*this, ServiceType(), MessageType());
    WriteU16(uint16_t(mStatus));
    PackRawBuffer();
    return Bytes();
}

void TMsgAuth1GetPubKeysReply::Dump(std::ostream& out) const
{
    TMsgAuthRawBufferBase::Dump(out);
    out << "  Status=" << mStatus << std::endl;
}

} // namespace QORMsg
