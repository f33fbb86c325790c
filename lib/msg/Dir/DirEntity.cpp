/*
 * Packs, unpacks and measures one directory entity under a caller's get-flags. Encode, Decode and
 * PackedSize share the predicates for the type-specific fields, and Encode and PackedSize also
 * share the choice of data objects, so a change to one field's layout has to be made in all three.
 * The wire holds no field tags: a reader stays aligned only when it uses the writer's get-flags
 * and the same entity type.
 */
#include "lib/msg/Dir/DirEntity.h"

#include "lib/msg/MsgFields.h"

namespace QORMsg {

static const char* const kSourceFile = "lib\\msg\\Dir\\DirEntity";

// The directory and service bits are separate, so one flag word can ask for the path of one type
// and not of the other. An entity of any other type, such as the initial 0, has no path on the
// wire at all.
bool DirEntity::HasPath(uint32_t getFlags) const
{
    return (mType == kDirectory && (getFlags & DIR_GF_DIR_PATH)) ||
           (mType == kService && (getFlags & DIR_GF_SERVICE_PATH));
}

bool DirEntity::HasName(uint32_t getFlags) const
{
    return (mType == kDirectory && (getFlags & DIR_GF_DIR_NAME)) ||
           (mType == kService && (getFlags & DIR_GF_SERVICE_NAME));
}

bool DirEntity::HasDirectoryByte(uint32_t getFlags) const
{
    return mType == kDirectory && (getFlags & DIR_GF_DIR_BYTE);
}

bool DirEntity::HasNetAddress(uint32_t getFlags) const
{
    return mType == kService && (getFlags & DIR_GF_SERVICE_ADDRESS);
}

// Returns whether the count is written at all, which differs from having objects to write:
// requested types that match nothing give true with an empty list, hence a count of 0. The
// pointers refer into mDataObjects and hold only while those objects stay in the set.
bool DirEntity::DataObjectsToWrite(uint32_t getFlags, const TypeSet& requested,
                                   std::vector<const QORCommon::DataObject*>& objects) const
{
    objects.clear();
    // This bit wins over the requested types: with both present, all objects are listed and the
    // types are ignored.
    if (getFlags & DIR_GF_ALL_DATA_OBJECTS) {
        for (const QORCommon::DataObject& object : mDataObjects) {
            objects.push_back(&object);
        }
        return true;
    }
    if (requested.empty()) {
        return false;
    }
    for (const QORCommon::DataObject& type : requested) {
        // The set is ordered by type, then data: the first object of a type
        // is the first one not below (type, no data).
        auto found = mDataObjects.lower_bound(QORCommon::DataObject(type.DataType()));
        // lower_bound may land on the next higher type or at the end when the entity lacks the
        // requested one, so the type is compared again before the object is taken.
        if (found != mDataObjects.end() && found->Compare(type, false) == 0) {
            objects.push_back(&*found);
        }
    }
    return true;
}

void DirEntity::WriteDataObjects(BaseMessage& message, uint32_t getFlags, const TypeSet& requested) const
{
    std::vector<const QORCommon::DataObject*> objects;
    if (!DataObjectsToWrite(getFlags, requested, objects)) {
        return;
    }
    // Checked before the cast below, which would turn 65536 objects into a count of 0.
    CheckLengthField(message, objects.size(), 0xFFFF, kSourceFile, "Data object list");
    message.WriteU16(uint16_t(objects.size()));
    for (const QORCommon::DataObject* object : objects) {
        if (getFlags & DIR_GF_DATA_TYPES) {
            WriteShortBytes(message, object->DataType(), kSourceFile, "Data type");
        }
        if (getFlags & DIR_GF_DATA) {
            WriteLongBytes(message, object->Data(), kSourceFile, "Data");
        }
    }
}

// Equal objects collapse in the set, so the entity can end up with fewer objects than the count,
// for instance when types are read without data and one type occurs twice.
void DirEntity::ReadDataObjects(BaseMessage& message, uint32_t getFlags)
{
    mDataObjects.clear();
    uint16_t count = message.ReadU16();
    for (uint32_t i = 0; i < count; ++i) {
        std::string type;
        std::string data;
        if (getFlags & DIR_GF_DATA_TYPES) {
            ReadShortBytes(message, type);
        } else {
            // Object 258 gets the type bytes 02 01 00 00. With a constant type instead, objects
            // with equal data would merge into one.
            for (int byte = 0; byte < 4; ++byte) {
                type += char(uint8_t(i >> (8 * byte)));
            }
        }
        if (getFlags & DIR_GF_DATA) {
            message.ReadNarrowString(data);
        }
        mDataObjects.insert(QORCommon::DataObject(type, data));
    }
}

void DirEntity::Encode(BaseMessage& message, uint32_t getFlags, const TypeSet& requested) const
{
    if (getFlags & DIR_GF_TYPE) {
        message.WriteU8(mType);
    }
    if (HasPath(getFlags)) {
        WriteWideField(message, mPath, kSourceFile, "Path");
    }
    if (HasName(getFlags)) {
        WriteWideField(message, mName, kSourceFile, "Name");
    }
    if (HasDirectoryByte(getFlags)) {
        message.WriteU8(mDirectoryByte);
    }
    if (HasNetAddress(getFlags)) {
        WriteShortBytes(message, mNetAddress, kSourceFile, "Net address");
    }
    if (getFlags & DIR_GF_DISPLAY_NAME) {
        WriteWideField(message, mDisplayName, kSourceFile, "Display name");
    }
    if (getFlags & DIR_GF_VALUE_100) {
        message.WriteU32(mValue100);
    }
    if (getFlags & DIR_GF_VALUE_40) {
        message.WriteU32(mValue40);
    }
    if (getFlags & DIR_GF_VALUE_80) {
        message.WriteU32(mValue80);
    }
    if (getFlags & DIR_GF_VALUE_2000) {
        message.WriteU32(mValue2000);
    }
    WriteDataObjects(message, getFlags, requested);
    if (getFlags & DIR_GF_TRAILER) {
        message.WriteU16(0);
    }
}

// Fields that the flags don't select keep the values they had, data objects included, so a reused
// entity can mix old and new contents.
void DirEntity::Decode(BaseMessage& message, uint32_t getFlags)
{
    // The type has to be read first, because the Has... tests below look at mType to tell which
    // fields follow.
    if (getFlags & DIR_GF_TYPE) {
        mType = message.ReadU8();
    }
    if (HasPath(getFlags)) {
        message.ReadWideString(mPath);
    }
    if (HasName(getFlags)) {
        message.ReadWideString(mName);
    }
    if (HasDirectoryByte(getFlags)) {
        mDirectoryByte = message.ReadU8();
    }
    if (HasNetAddress(getFlags)) {
        ReadShortBytes(message, mNetAddress);
    }
    if (getFlags & DIR_GF_DISPLAY_NAME) {
        message.ReadWideString(mDisplayName);
    }
    if (getFlags & DIR_GF_VALUE_100) {
        mValue100 = message.ReadU32();
    }
    if (getFlags & DIR_GF_VALUE_40) {
        mValue40 = message.ReadU32();
    }
    if (getFlags & DIR_GF_VALUE_80) {
        mValue80 = message.ReadU32();
    }
    if (getFlags & DIR_GF_VALUE_2000) {
        mValue2000 = message.ReadU32();
    }
    // Requested types play no part in reading. A sender that packs by them has to announce this
    // bit in the flags it sends, or the count and objects would be taken for whatever comes next.
    if (getFlags & DIR_GF_ALL_DATA_OBJECTS) {
        ReadDataObjects(message, getFlags);
    }
    // The value is read only to move past it, and is dropped.
    if (getFlags & DIR_GF_TRAILER) {
        message.ReadU16();
    }
}

uint32_t DirEntity::PackedSize(uint32_t getFlags, const TypeSet& requested) const
{
    uint32_t size = 0;
    if (getFlags & DIR_GF_TYPE) {
        size += 1;
    }
    // A wide string takes a 2-byte length and 2 bytes per UTF-16 unit: the path "/ab" counts 2 + 2
    // * 3 = 8 bytes.
    if (HasPath(getFlags)) {
        size += 2 + 2 * uint32_t(mPath.size());
    }
    if (HasName(getFlags)) {
        size += 2 + 2 * uint32_t(mName.size());
    }
    if (HasDirectoryByte(getFlags)) {
        size += 1;
    }
    if (HasNetAddress(getFlags)) {
        size += 1 + uint32_t(mNetAddress.size());
    }
    if (getFlags & DIR_GF_DISPLAY_NAME) {
        size += 2 + 2 * uint32_t(mDisplayName.size());
    }
    for (uint32_t bit : {DIR_GF_VALUE_100, DIR_GF_VALUE_40, DIR_GF_VALUE_80, DIR_GF_VALUE_2000}) {
        if (getFlags & bit) {
            size += 4;
        }
    }
    std::vector<const QORCommon::DataObject*> objects;
    // The 2 bytes of the count are added even when no object matches, just as WriteDataObjects
    // writes a count of 0.
    if (DataObjectsToWrite(getFlags, requested, objects)) {
        size += 2;
        for (const QORCommon::DataObject* object : objects) {
            if (getFlags & DIR_GF_DATA_TYPES) {
                size += 1 + uint32_t(object->DataType().size());
            }
            if (getFlags & DIR_GF_DATA) {
                size += 2 + uint32_t(object->Data().size());
            }
        }
    }
    if (getFlags & DIR_GF_TRAILER) {
        size += 2;
    }
    return size;
}

} // namespace QORMsg
