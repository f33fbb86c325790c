/*
 * Carries a status and a run of entities, with the get-flags needed to unpack them. Decode stores
 * those flags before ReadEntities, which reaches them through GetFlags().
 */
#include "lib/msg/Dir/SMsgDirG2MultiEntityReply.h"

#include "lib/msg/MsgFields.h"

namespace QORMsg {

static const char* const kSourceFile = "lib\\msg\\Dir\\SMsgDirG2MultiEntityReply";

SMsgDirG2MultiEntityReply::SMsgDirG2MultiEntityReply()
{
    SetServiceType(kServiceType);
    SetMessageType(kMessageType);
}

SMsgDirG2MultiEntityReply::SMsgDirG2MultiEntityReply(const SmallMessage& received)
    : SMsgDirG2EntityListBase(received)
{
    SMsgDirG2MultiEntityReply::Decode();
}

SMsgDirG2MultiEntityReply::~SMsgDirG2MultiEntityReply() = default;

std::unique_ptr<TRawMsg> SMsgDirG2MultiEntityReply::Clone() const
{
    return std::make_unique<SMsgDirG2MultiEntityReply>(*this);
}

uint32_t SMsgDirG2MultiEntityReply::EstimatedSize() const
{
    return SMsgDirG2EntityListBase::EstimatedSize() + 8;
}

void SMsgDirG2MultiEntityReply::Decode()
{
    DecodeHeader(*this, kServiceType, kMessageType, "Not a DirG2MultiEntityReply message.", kSourceFile, 0);
    // The cast through int16_t restores the sign: 0xFFFF becomes -1, not 65535.
    mStatus = int16_t(ReadU16());
    ReadSequence();
    mGetFlags = ReadU32();
    ReadEntities();
}

const uint8_t* SMsgDirG2MultiEntityReply::Encode()
{
    EncodeHeader(*this, kServiceType, kMessageType);
    WriteU16(uint16_t(mStatus));
    WriteSequence();
    // The added bit tells the reader that data objects follow. It isn't stored in mGetFlags,
    // because PackEntity would then write all objects instead of the requested types.
    WriteU32(mGetFlags | (RequestedTypes().empty() ? 0u : uint32_t(DIR_GF_ALL_DATA_OBJECTS)));
    WriteEntities(kSourceFile);
    return Bytes();
}

} // namespace QORMsg
