/*
 * Encodes and decodes the query for one directory or service. The message type itself carries the
 * key kind and the extended flag, so Decode derives both from it before reading the body, and
 * Encode computes the type again from them.
 */
#include "lib/msg/Dir/SMsgDirG2GetEntity.h"

#include "lib/msg/MsgFields.h"

namespace QORMsg {

uint16_t SMsgDirG2GetEntity::MessageTypeFor(bool serviceKey, bool extended)
{
    // A plain directory key gives 102, an extended service key 102 + 2 + 1 = 105.
    return uint16_t(kFirstMessageType + (serviceKey ? 2 : 0) + (extended ? 1 : 0));
}

SMsgDirG2GetEntity::SMsgDirG2GetEntity(int32_t keyType, bool extended) : SMsgDirG2QueryGetBase(keyType, extended)
{
    SetServiceType(kServiceType);
    SetMessageType(MessageTypeFor(IsServiceKey(), extended));
}

SMsgDirG2GetEntity::SMsgDirG2GetEntity(const SmallMessage& received) : SMsgDirG2QueryGetBase(0, false, received)
{
    SMsgDirG2GetEntity::Decode();
}

SMsgDirG2GetEntity::~SMsgDirG2GetEntity() = default;

std::unique_ptr<TRawMsg> SMsgDirG2GetEntity::Clone() const
{
    return std::make_unique<SMsgDirG2GetEntity>(*this);
}

void SMsgDirG2GetEntity::Decode()
{
    RewindToBody();
    uint32_t type = MessageType();
    bool known = type >= kFirstMessageType && type <= kLastMessageType;
    if (known) {
        // Type 104 gives a service key, since 104 >= 104, and is not extended, since 2 % 2 is 0.
        // This must precede ReadGetFlags, which masks bits by Extended(), and UnpackKey, which
        // reads by key type.
        SetKeyType(type >= kFirstMessageType + 2 ? kServiceKey : 0);
        SetExtended((type - kFirstMessageType) % 2 == 1);
    }
    ReadGetFlags();
    if (ServiceType() != kServiceType || !known) {
        throw BadMsgException(*this, 0, "lib\\msg\\Dir\\SMsgDirG2GetEntity", "Not a DirG2GetEntity(Ex) message.");
    }
    // A service key has no such field on the wire, so nothing is consumed and the value is reset
    // to 0.
    SetDirParam(IsServiceKey() ? 0 : ReadU16());
    UnpackKey(*this);
    DecodeExtended();
}

const uint8_t* SMsgDirG2GetEntity::Encode()
{
    EncodeHeader(*this, kServiceType, MessageTypeFor(IsServiceKey(), Extended()));
    WriteGetFlags();
    if (!IsServiceKey()) {
        WriteU16(DirParam());
    }
    PackKey(*this);
    EncodeExtended();
    return Bytes();
}

} // namespace QORMsg
