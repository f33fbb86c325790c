// The bases of the directory queries (small messages of service 2).
//
// Key (SMsgDirG2KeyedBase): key type 1 names a service, any other value a
// directory.  Packed as the wide path; for a service key then the wide name,
// a u8 net address length and the net address bytes.  Unpacking drops one
// trailing slash from a path of two or more characters ("/" stays "/").
//
// Extended queries (SMsgDirG2QueryExtendBase) end with the data-object types
// they ask for: a u16 count, then per type a u8 length and the bytes.
//
// Get queries (SMsgDirG2QueryGetBase) carry u32 get-flags (DirEntity.h).
// Encode adds the type bit 0x10 whenever a type-specific field is asked for;
// Decode of a query that is not extended clears 0x800 and 0x1000.
#pragma once
#include <cstdint>
#include <string>

#include "lib/msg/Dir/DirEntity.h"
#include "lib/msg/tmessage.h"

namespace QORMsg {

class SMsgDirG2KeyedBase {
public:
    static constexpr int32_t kServiceKey = 1;

    explicit SMsgDirG2KeyedBase(int32_t keyType) : mKeyType(keyType) {}
    SMsgDirG2KeyedBase(const SMsgDirG2KeyedBase& other) = default;
    SMsgDirG2KeyedBase& operator=(const SMsgDirG2KeyedBase& other) = default;
    virtual ~SMsgDirG2KeyedBase();

    virtual void PackKey(BaseMessage& message) const;
    virtual void UnpackKey(BaseMessage& message);

    int32_t KeyType() const { return mKeyType; }
    bool IsServiceKey() const { return mKeyType == kServiceKey; }
    const std::u16string& Path() const { return mPath; }
    void SetPath(const std::u16string& path) { mPath = path; }
    const std::u16string& Name() const { return mName; }
    void SetName(const std::u16string& name) { mName = name; }
    // At most 255 bytes.
    const std::string& NetAddress() const { return mNetAddress; }
    void SetNetAddress(const std::string& address) { mNetAddress = address; }

protected:
    void SetKeyType(int32_t keyType) { mKeyType = keyType; }

private:
    int32_t mKeyType;
    std::u16string mPath;
    std::u16string mName;
    std::string mNetAddress;
};

class SMsgDirG2QueryBase : public SmallMessage, public SMsgDirG2KeyedBase {
public:
    ~SMsgDirG2QueryBase() override;

protected:
    explicit SMsgDirG2QueryBase(int32_t keyType);
    SMsgDirG2QueryBase(int32_t keyType, const SmallMessage& received);
    SMsgDirG2QueryBase(const SMsgDirG2QueryBase& other) = default;
    SMsgDirG2QueryBase& operator=(const SMsgDirG2QueryBase& other) = default;
};

class SMsgDirG2QueryExtendBase : public SMsgDirG2QueryBase {
public:
    ~SMsgDirG2QueryExtendBase() override;

    // The requested types, when extended.
    virtual void EncodeExtended();
    // Empties the set, then, when extended, reads the types: an empty type is
    // skipped and equal types collapse into one.
    virtual void DecodeExtended();

    bool Extended() const { return mExtended; }
    const DirEntity::TypeSet& RequestedTypes() const { return mRequested; }
    void AddRequestedType(const std::string& type) { mRequested.insert(QORCommon::DataObject(type)); }
    void ClearRequestedTypes() { mRequested.clear(); }

protected:
    SMsgDirG2QueryExtendBase(int32_t keyType, bool extended);
    SMsgDirG2QueryExtendBase(int32_t keyType, bool extended, const SmallMessage& received);
    SMsgDirG2QueryExtendBase(const SMsgDirG2QueryExtendBase& other) = default;
    SMsgDirG2QueryExtendBase& operator=(const SMsgDirG2QueryExtendBase& other) = default;
    void SetExtended(bool extended) { mExtended = extended; }

private:
    bool mExtended;
    DirEntity::TypeSet mRequested;
};

class SMsgDirG2QueryGetBase : public SMsgDirG2QueryExtendBase {
public:
    ~SMsgDirG2QueryGetBase() override;

    uint32_t GetFlags() const { return mGetFlags; }
    void SetGetFlags(uint32_t flags) { mGetFlags = flags; }
    uint16_t DirParam() const { return mDirParam; }
    void SetDirParam(uint16_t value) { mDirParam = value; }

protected:
    SMsgDirG2QueryGetBase(int32_t keyType, bool extended);
    SMsgDirG2QueryGetBase(int32_t keyType, bool extended, const SmallMessage& received);
    SMsgDirG2QueryGetBase(const SMsgDirG2QueryGetBase& other) = default;
    SMsgDirG2QueryGetBase& operator=(const SMsgDirG2QueryGetBase& other) = default;

    void WriteGetFlags();
    void ReadGetFlags();

private:
    uint32_t mGetFlags = 0;
    uint16_t mDirParam = 0;
};

} // namespace QORMsg
