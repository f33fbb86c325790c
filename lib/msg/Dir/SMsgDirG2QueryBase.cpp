/*
 * Holds what directory queries share: the key, the list of requested data-object types and the
 * get-flags. Each part has a write and a read method that a concrete query calls in the order of
 * its own layout. The key type and the extended flag are not written here; they must be set before
 * the read methods run, since they decide which fields are expected.
 */
#include "lib/msg/Dir/SMsgDirG2QueryBase.h"

#include "lib/msg/MsgFields.h"

namespace QORMsg {

static const char* const kSourceFile = "lib\\msg\\Dir\\SMsgDirG2QueryBase";

// The bits that select a field of one entity type only.
static const uint32_t kTypeSpecificBits = DIR_GF_DIR_PATH | DIR_GF_DIR_NAME | DIR_GF_DIR_BYTE | DIR_GF_SERVICE_PATH |
                                          DIR_GF_SERVICE_NAME | DIR_GF_SERVICE_ADDRESS;

// ---------------------------------------------------------------- key

SMsgDirG2KeyedBase::~SMsgDirG2KeyedBase() = default;

void SMsgDirG2KeyedBase::PackKey(BaseMessage& message) const
{
    WriteWideField(message, mPath, kSourceFile, "Path");
    if (IsServiceKey()) {
        WriteWideField(message, mName, kSourceFile, "Name");
        WriteShortBytes(message, mNetAddress, kSourceFile, "Net address");
    }
}

void SMsgDirG2KeyedBase::UnpackKey(BaseMessage& message)
{
    message.ReadWideString(mPath);
    // "/a/" becomes "/a", while "/a//" keeps one slash and becomes "/a/". The size test keeps the
    // root "/" from turning into an empty path.
    if (mPath.size() >= 2 && mPath.back() == u'/') {
        mPath.pop_back();
    }
    if (IsServiceKey()) {
        message.ReadWideString(mName);
        ReadShortBytes(message, mNetAddress);
    }
}

// ---------------------------------------------------------------- query bases

SMsgDirG2QueryBase::SMsgDirG2QueryBase(int32_t keyType) : SMsgDirG2KeyedBase(keyType) {}

SMsgDirG2QueryBase::SMsgDirG2QueryBase(int32_t keyType, const SmallMessage& received)
    : SmallMessage(received), SMsgDirG2KeyedBase(keyType)
{
}

SMsgDirG2QueryBase::~SMsgDirG2QueryBase() = default;

SMsgDirG2QueryExtendBase::SMsgDirG2QueryExtendBase(int32_t keyType, bool extended)
    : SMsgDirG2QueryBase(keyType), mExtended(extended)
{
}

SMsgDirG2QueryExtendBase::SMsgDirG2QueryExtendBase(int32_t keyType, bool extended, const SmallMessage& received)
    : SMsgDirG2QueryBase(keyType, received), mExtended(extended)
{
}

SMsgDirG2QueryExtendBase::~SMsgDirG2QueryExtendBase() = default;

void SMsgDirG2QueryExtendBase::EncodeExtended()
{
    // Requested types of a query that is not extended stay in the object but are not sent.
    if (!mExtended) {
        return;
    }
    CheckLengthField(*this, mRequested.size(), 0xFFFF, kSourceFile, "Type list");
    WriteU16(uint16_t(mRequested.size()));
    for (const QORCommon::DataObject& type : mRequested) {
        WriteShortBytes(*this, type.DataType(), kSourceFile, "Data type");
    }
}

void SMsgDirG2QueryExtendBase::DecodeExtended()
{
    // Cleared before the test, so that decoding a query that is not extended leaves no types from
    // earlier use.
    mRequested.clear();
    if (!mExtended) {
        return;
    }
    uint16_t count = ReadU16();
    for (uint32_t i = 0; i < count; ++i) {
        std::string type;
        ReadShortBytes(*this, type);
        if (!type.empty()) {
            mRequested.insert(QORCommon::DataObject(type));
        }
    }
}

SMsgDirG2QueryGetBase::SMsgDirG2QueryGetBase(int32_t keyType, bool extended)
    : SMsgDirG2QueryExtendBase(keyType, extended)
{
}

SMsgDirG2QueryGetBase::SMsgDirG2QueryGetBase(int32_t keyType, bool extended, const SmallMessage& received)
    : SMsgDirG2QueryExtendBase(keyType, extended, received)
{
}

SMsgDirG2QueryGetBase::~SMsgDirG2QueryGetBase() = default;

void SMsgDirG2QueryGetBase::WriteGetFlags()
{
    // Type-specific fields can be unpacked only when the entity type is known, so the type is
    // requested along with them: 0x20000 goes out as 0x20010. The bit stays set in mGetFlags after
    // encoding.
    if (mGetFlags & kTypeSpecificBits) {
        mGetFlags |= DIR_GF_TYPE;
    }
    WriteU32(mGetFlags);
}

void SMsgDirG2QueryGetBase::ReadGetFlags()
{
    mGetFlags = ReadU32();
    // Relies on the extended flag being up to date. For a plain query 0x1820 is stored as 0x20, so
    // GetFlags() can differ from the value on the wire.
    if (!Extended()) {
        mGetFlags &= ~uint32_t(DIR_GF_ALL_DATA_OBJECTS | DIR_GF_TRAILER);
    }
}

} // namespace QORMsg
