// One entity of the directory server's tree: a directory ('D') or a service
// registered in one ('S'), with the fields that a query's get-flags select.
//
// Get-flags (u32):
//   0x1 0x2 0x4 0x8  query options for the server; no entity field
//   0x10        type byte              0x20       display name
//   0x40 0x80 0x100 0x2000             four u32 values passed through
//   0x200       data object types      0x400      data object data
//   0x800       all data objects       0x1000     a u16 after them (written 0)
//   0x10000     directory path         0x20000    directory name
//   0x40000     directory byte
//   0x1000000   service path           0x2000000  service name
//   0x4000000   service net address
//
// A packed entity holds, in this order and each only under its condition:
//   u8 type                              0x10
//   wide path                            'D' and 0x10000, or 'S' and 0x1000000
//   wide name                            'D' and 0x20000, or 'S' and 0x2000000
//   u8 directory byte                    'D' and 0x40000
//   u8 length a, a net address bytes     'S' and 0x4000000
//   wide display name                    0x20
//   u32 values of 0x100, 0x40, 0x80, 0x2000, in that order, each under its bit
//   data objects                         0x800, or, when packing, a non-empty
//                                        set of requested types
//   u16 0                                0x1000
// Data objects: a u16 count, then per object a u8 type length and the type
// (with 0x200) and a u16 data length and the data (with 0x400).  Without
// 0x200 each object read takes its index (4 little-endian bytes) as its
// type, so that the objects stay apart in the set.
#pragma once
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "lib/common/DataObject.h"
#include "lib/msg/tmessage.h"

namespace QORMsg {

enum : uint32_t {
    DIR_GF_TYPE = 0x10,
    DIR_GF_DISPLAY_NAME = 0x20,
    DIR_GF_VALUE_40 = 0x40,
    DIR_GF_VALUE_80 = 0x80,
    DIR_GF_VALUE_100 = 0x100,
    DIR_GF_DATA_TYPES = 0x200,
    DIR_GF_DATA = 0x400,
    DIR_GF_ALL_DATA_OBJECTS = 0x800,
    DIR_GF_TRAILER = 0x1000,
    DIR_GF_VALUE_2000 = 0x2000,
    DIR_GF_DIR_PATH = 0x10000,
    DIR_GF_DIR_NAME = 0x20000,
    DIR_GF_DIR_BYTE = 0x40000,
    DIR_GF_SERVICE_PATH = 0x1000000,
    DIR_GF_SERVICE_NAME = 0x2000000,
    DIR_GF_SERVICE_ADDRESS = 0x4000000,
};

class DirEntity {
public:
    static constexpr uint8_t kDirectory = 'D';
    static constexpr uint8_t kService = 'S';

    using DataObjectSet = std::set<QORCommon::DataObject, QORCommon::DataObjectLess>;
    // Requested data-object types: objects with empty data, ordered by type.
    using TypeSet = std::set<QORCommon::DataObject, QORCommon::DataObjectTypeLess>;

    // Appends the packed entity.  Without 0x800 and with requested types,
    // the data-object part holds the first object of each requested type
    // that the entity has, in type order.
    void Encode(BaseMessage& message, uint32_t getFlags, const TypeSet& requested) const;
    // Reads a packed entity.  Without 0x10 the entity's current type decides
    // which type-specific fields follow; data objects are read only with 0x800.
    void Decode(BaseMessage& message, uint32_t getFlags);
    // Exactly the number of bytes that Encode writes for the same arguments.
    uint32_t PackedSize(uint32_t getFlags, const TypeSet& requested) const;

    uint8_t Type() const { return mType; }
    void SetType(uint8_t type) { mType = type; }
    const std::u16string& Path() const { return mPath; }
    void SetPath(const std::u16string& path) { mPath = path; }
    const std::u16string& Name() const { return mName; }
    void SetName(const std::u16string& name) { mName = name; }
    const std::u16string& DisplayName() const { return mDisplayName; }
    void SetDisplayName(const std::u16string& name) { mDisplayName = name; }
    uint32_t Value40() const { return mValue40; }
    void SetValue40(uint32_t value) { mValue40 = value; }
    uint32_t Value80() const { return mValue80; }
    void SetValue80(uint32_t value) { mValue80 = value; }
    uint32_t Value100() const { return mValue100; }
    void SetValue100(uint32_t value) { mValue100 = value; }
    uint32_t Value2000() const { return mValue2000; }
    void SetValue2000(uint32_t value) { mValue2000 = value; }
    const DataObjectSet& DataObjects() const { return mDataObjects; }
    // False when an object of the same type and data is there already.
    bool AddDataObject(const QORCommon::DataObject& object) { return mDataObjects.insert(object).second; }
    void ClearDataObjects() { mDataObjects.clear(); }
    uint8_t DirectoryByte() const { return mDirectoryByte; }
    void SetDirectoryByte(uint8_t value) { mDirectoryByte = value; }
    // At most 255 bytes.
    const std::string& NetAddress() const { return mNetAddress; }
    void SetNetAddress(const std::string& address) { mNetAddress = address; }

private:
    bool HasPath(uint32_t getFlags) const;
    bool HasName(uint32_t getFlags) const;
    bool HasDirectoryByte(uint32_t getFlags) const;
    bool HasNetAddress(uint32_t getFlags) const;
    // Whether a data-object part is written, and which objects it holds.
    bool DataObjectsToWrite(uint32_t getFlags, const TypeSet& requested,
                            std::vector<const QORCommon::DataObject*>& objects) const;
    void WriteDataObjects(BaseMessage& message, uint32_t getFlags, const TypeSet& requested) const;
    void ReadDataObjects(BaseMessage& message, uint32_t getFlags);

    uint8_t mType = 0;
    std::u16string mPath;
    std::u16string mName;
    std::u16string mDisplayName;
    uint32_t mValue40 = 0;
    uint32_t mValue80 = 0;
    uint32_t mValue100 = 0;
    uint32_t mValue2000 = 0;
    DataObjectSet mDataObjects;
    uint8_t mDirectoryByte = 0;
    std::string mNetAddress;
};

} // namespace QORMsg
