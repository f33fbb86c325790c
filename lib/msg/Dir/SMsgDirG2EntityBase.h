// The bases of the directory replies that carry entities (small messages
// of service 2).  Entities are packed with the reply's get-flags and its set
// of requested data-object types (DirEntity.h).
//
// An entity list (SMsgDirG2EntityListBase) is a sequence byte (bits 0-6 the
// sequence number, bit 7 set on the last reply of a series) and the
// entities: a u16 count, then each entity packed.  Data objects without
// types or data (neither 0x200 nor 0x400) take no bytes, so a list could
// declare billions of them in a few bytes per entity: a list holds at most
// kMaxBodylessObjects of them in all, or its reading is refused.
#pragma once
#include <vector>

#include "lib/msg/Dir/DirEntity.h"
#include "lib/msg/tmessage.h"

namespace QORMsg {

class SMsgDirG2EntityBase : public SmallMessage {
public:
    ~SMsgDirG2EntityBase() override;

    // The get-flags by which the entities are packed.
    virtual uint32_t GetFlags() const = 0;
    virtual void PackEntity(const DirEntity& entity);
    virtual void UnpackEntity(DirEntity& entity);

    const DirEntity::TypeSet& RequestedTypes() const { return mRequested; }
    void SetRequestedTypes(const DirEntity::TypeSet& types) { mRequested = types; }

protected:
    SMsgDirG2EntityBase() = default;
    explicit SMsgDirG2EntityBase(const SmallMessage& received);
    SMsgDirG2EntityBase(const SMsgDirG2EntityBase& other) = default;
    SMsgDirG2EntityBase& operator=(const SMsgDirG2EntityBase& other) = default;

private:
    DirEntity::TypeSet mRequested;
};

class SMsgDirG2EntityListBase : public SMsgDirG2EntityBase {
public:
    static constexpr uint32_t kMaxBodylessObjects = 0xFFFF;

    ~SMsgDirG2EntityListBase() override;

    // An estimate of the encoded length: the header, 3, and the packed
    // sizes of the entities.
    virtual uint32_t EstimatedSize() const;

    const std::vector<DirEntity>& Entities() const { return mEntities; }
    void AddEntity(const DirEntity& entity) { mEntities.push_back(entity); }
    void ClearEntities() { mEntities.clear(); }
    uint8_t Sequence() const { return mSequence; }
    // Keeps the low 7 bits.
    void SetSequence(uint8_t sequence) { mSequence = sequence & 0x7F; }
    bool Last() const { return mLast; }
    void SetLast(bool last) { mLast = last; }

protected:
    SMsgDirG2EntityListBase() = default;
    explicit SMsgDirG2EntityListBase(const SmallMessage& received);
    SMsgDirG2EntityListBase(const SMsgDirG2EntityListBase& other) = default;
    SMsgDirG2EntityListBase& operator=(const SMsgDirG2EntityListBase& other) = default;

    void WriteSequence();
    void ReadSequence();
    // The count and the packed entities (file names the derived class).
    void WriteEntities(const char* file);
    // Empties the list, then unpacks as many entities as the count says.
    void ReadEntities();

private:
    std::vector<DirEntity> mEntities;
    uint8_t mSequence = 0;
    bool mLast = false;
};

} // namespace QORMsg
