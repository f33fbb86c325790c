/*
 * Gives directory replies their shared entity handling: each entity is packed or unpacked with the
 * flags that the derived class returns from GetFlags. The list base adds the sequence byte and the
 * counted entities, which derived classes place in their own layout. A derived Decode must have
 * stored its get-flags before it calls ReadEntities.
 */
#include "lib/msg/Dir/SMsgDirG2EntityBase.h"

#include "lib/msg/MsgFields.h"

namespace QORMsg {

SMsgDirG2EntityBase::SMsgDirG2EntityBase(const SmallMessage& received) : SmallMessage(received) {}

SMsgDirG2EntityBase::~SMsgDirG2EntityBase() = default;

void SMsgDirG2EntityBase::PackEntity(const DirEntity& entity)
{
    entity.Encode(*this, GetFlags(), mRequested);
}

void SMsgDirG2EntityBase::UnpackEntity(DirEntity& entity)
{
    entity.Decode(*this, GetFlags());
}

SMsgDirG2EntityListBase::SMsgDirG2EntityListBase(const SmallMessage& received) : SMsgDirG2EntityBase(received) {}

SMsgDirG2EntityListBase::~SMsgDirG2EntityListBase() = default;

uint32_t SMsgDirG2EntityListBase::EstimatedSize() const
{
    // The 3 bytes are the sequence byte and the u16 entity count.
    uint32_t size = HeaderLength() + 3;
    for (const DirEntity& entity : mEntities) {
        size += entity.PackedSize(GetFlags(), RequestedTypes());
    }
    return size;
}

void SMsgDirG2EntityListBase::WriteSequence()
{
    // Sequence 5 goes out as 0x05, or as 0x85 on the last reply.
    WriteU8(uint8_t(mSequence | (mLast ? 0x80 : 0)));
}

void SMsgDirG2EntityListBase::ReadSequence()
{
    uint8_t value = ReadU8();
    mSequence = value & 0x7F;
    mLast = (value & 0x80) != 0;
}

void SMsgDirG2EntityListBase::WriteEntities(const char* file)
{
    CheckLengthField(*this, mEntities.size(), 0xFFFF, file, "Entity list");
    WriteU16(uint16_t(mEntities.size()));
    for (const DirEntity& entity : mEntities) {
        PackEntity(entity);
    }
}

void SMsgDirG2EntityListBase::ReadEntities()
{
    mEntities.clear();
    uint16_t count = ReadU16();
    // With neither bit set, an object adds nothing to the message beyond its share of the count,
    // so the message length puts no bound on how many are declared.
    bool bodyless = !(GetFlags() & (DIR_GF_DATA_TYPES | DIR_GF_DATA));
    uint32_t bodylessObjects = 0;
    for (uint32_t i = 0; i < count; ++i) {
        // A fresh entity each time keeps fields from leaking between entries. Its type starts as
        // 0, so without the type bit no type-specific field is read.
        DirEntity entity;
        UnpackEntity(entity);
        // The sum is tested after each entity, and one entity adds at most 65535, so it cannot
        // wrap before the exception. Entities read earlier remain in the list then.
        if (bodyless && (bodylessObjects += uint32_t(entity.DataObjects().size())) > kMaxBodylessObjects) {
            throw BadMsgException(*this, 0, "lib\\msg\\Dir\\SMsgDirG2EntityBase",
                                  "Too many data objects without types or data!");
        }
        mEntities.push_back(std::move(entity));
    }
}

} // namespace QORMsg
