#include "lib/msg/Comm/SMsgCommRegisterRequest.h"

#include "lib/msg/MsgFields.h"

namespace QORMsg {

static const char* const kSourceFile = "lib\\msg\\Comm\\SMsgCommRegisterRequest";

SMsgCommRegisterRequest::SMsgCommRegisterRequest(bool extended) : mExtended(extended)
{
    SetServiceType(kServiceType);
    SetMessageType(extended ? kExtendedMessageType : kMessageType);
}

SMsgCommRegisterRequest::SMsgCommRegisterRequest(const SmallMessage& received)
    : SmallMessage(received), mExtended(false)
{
    SMsgCommRegisterRequest::Decode();
}

SMsgCommRegisterRequest::~SMsgCommRegisterRequest() = default;

std::unique_ptr<TRawMsg> SMsgCommRegisterRequest::Clone() const
{
    return std::make_unique<SMsgCommRegisterRequest>(*this);
}

size_t SMsgCommRegisterRequest::AddPath(const std::string& path)
{
    mPaths.push_back(path);
    return mPaths.size();
}

void SMsgCommRegisterRequest::SetDisplayName(const std::u16string& name)
{
    mDisplayName = name;
}

void SMsgCommRegisterRequest::SetRequireUnique(bool flag)
{
    mUnique = flag;
}

void SMsgCommRegisterRequest::SetSecondName(const std::u16string& name)
{
    mSecondName = name;
}

void SMsgCommRegisterRequest::Decode()
{
    RewindToBody();
    if (ServiceType() != kServiceType || (MessageType() != kMessageType && MessageType() != kExtendedMessageType)) {
        throw BadMsgException(*this, 97, kSourceFile, "Not a SMsgCommRegisterRequest(Ex) message.");
    }
    mExtended = MessageType() == kExtendedMessageType;
    mUnique = ReadU8() != 0;
    uint8_t count = ReadU8();
    mPaths.clear();
    for (uint32_t i = 0; i < count; ++i) {
        std::string path;
        ReadNarrowString(path);
        mPaths.push_back(std::move(path));
    }
    ReadWideString(mDisplayName);
    ReadWideString(mSecondName);
    DecodeExtended();
}

const uint8_t* SMsgCommRegisterRequest::Encode()
{
    EncodeHeader(*this, kServiceType, mExtended ? kExtendedMessageType : kMessageType);
    WriteU8(mUnique ? 1 : 0);
    CheckLengthField(*this, mPaths.size(), 0xFF, kSourceFile, "Path list");
    WriteU8(uint8_t(mPaths.size()));
    for (const std::string& path : mPaths) {
        WriteLongBytes(*this, path, kSourceFile, "Path");
    }
    WriteWideField(*this, mDisplayName, kSourceFile, "Display name");
    WriteWideField(*this, mSecondName, kSourceFile, "Second name");
    EncodeExtended();
    return Bytes();
}

void SMsgCommRegisterRequest::EncodeExtended()
{
    if (!mExtended) {
        return;
    }
    CheckLengthField(*this, mDataObjects.size(), 0xFFFF, kSourceFile, "Data object list");
    WriteU16(uint16_t(mDataObjects.size()));
    for (const QORCommon::DataObject& object : mDataObjects) {
        WriteShortBytes(*this, object.DataType(), kSourceFile, "Data type");
        WriteLongBytes(*this, object.Data(), kSourceFile, "Data");
    }
}

void SMsgCommRegisterRequest::DecodeExtended()
{
    mDataObjects.clear();
    if (!mExtended) {
        return;
    }
    uint16_t count = ReadU16();
    for (uint32_t i = 0; i < count; ++i) {
        std::string type;
        std::string data;
        ReadShortBytes(*this, type);
        ReadNarrowString(data);
        mDataObjects.insert(QORCommon::DataObject(type, data));
    }
}

} // namespace QORMsg
