#include "lib/msg/Auth/TMsgAuth1PeerToPeer.h"

#include "lib/msg/MsgFields.h"

namespace QORMsg {

static const char* const kSourceFile = "lib\\msg\\Auth\\TMsgAuth1PeerToPeer";

TMsgAuth1Request::TMsgAuth1Request()
{
    SetServiceType(kAuth1PeerServiceType);
    SetMessageType(kMessageType);
}

TMsgAuth1Request::TMsgAuth1Request(const TMessage& received) : TMsgAuthRawBufferBase(received)
{
    TMsgAuth1Request::Decode();
}

std::unique_ptr<TRawMsg> TMsgAuth1Request::Clone() const
{
    return std::make_unique<TMsgAuth1Request>(*this);
}

void TMsgAuth1Request::Decode()
{
    DecodeHeader(*this, kAuth1PeerServiceType, kMessageType, "Not a Auth1Request message.", kSourceFile, __LINE__);
    mRequestMode = ReadU8();
    mRequestSubMode = ReadU8();
    mRequestFlags = ReadU16();
    UnpackRawBuffer();
}

const uint8_t* TMsgAuth1Request::Encode()
{
    EncodeHeader(*this, kAuth1PeerServiceType, kMessageType);
    WriteU8(mRequestMode);
    WriteU8(mRequestSubMode);
    WriteU16(mRequestFlags);
    PackRawBuffer();
    return Bytes();
}

TMsgAuth1Challenge1::TMsgAuth1Challenge1()
{
    SetServiceType(kAuth1PeerServiceType);
    SetMessageType(kMessageType);
}

TMsgAuth1Challenge1::TMsgAuth1Challenge1(const TMessage& received) : TMsgAuthRawBufferBase(received)
{
    TMsgAuth1Challenge1::Decode();
}

std::unique_ptr<TRawMsg> TMsgAuth1Challenge1::Clone() const
{
    return std::make_unique<TMsgAuth1Challenge1>(*this);
}

void TMsgAuth1Challenge1::SetSecret(const uint8_t* bytes, uint16_t length)
{
    if (!bytes || length == 0) {
        mSecret.clear();
    } else {
        mSecret.assign(bytes, bytes + length);
    }
}

void TMsgAuth1Challenge1::Decode()
{
    DecodeHeader(*this, kAuth1PeerServiceType, kMessageType, "Not a Auth1Challenge1 message.", kSourceFile,
                 __LINE__);
    const uint16_t length = ReadU16();
    mSecret.clear();
    if (length) {
        const uint8_t* bytes = ReadBytes(length);
        mSecret.assign(bytes, bytes + length);
    }
    UnpackRawBuffer();
}

const uint8_t* TMsgAuth1Challenge1::Encode()
{
    EncodeHeader(*this, kAuth1PeerServiceType, kMessageType);
    WriteU16(uint16_t(mSecret.size()));
    if (!mSecret.empty()) {
        WriteBytes(uint32_t(mSecret.size()), mSecret.data());
    }
    PackRawBuffer();
    return Bytes();
}

TMsgAuth1Challenge2::TMsgAuth1Challenge2()
{
    SetServiceType(kAuth1PeerServiceType);
    SetMessageType(kMessageType);
}

TMsgAuth1Challenge2::TMsgAuth1Challenge2(const TMessage& received) : TMsgAuthRawBufferBase(received)
{
    TMsgAuth1Challenge2::Decode();
}

std::unique_ptr<TRawMsg> TMsgAuth1Challenge2::Clone() const
{
    return std::make_unique<TMsgAuth1Challenge2>(*this);
}

void TMsgAuth1Challenge2::Decode()
{
    DecodeHeader(*this, kAuth1PeerServiceType, kMessageType, "Not a Auth1Challenge2 message.", kSourceFile,
                 __LINE__);
    UnpackRawBuffer();
}

const uint8_t* TMsgAuth1Challenge2::Encode()
{
    EncodeHeader(*this, kAuth1PeerServiceType, kMessageType);
    PackRawBuffer();
    return Bytes();
}

TMsgAuth1Complete::TMsgAuth1Complete()
{
    SetServiceType(kAuth1PeerServiceType);
    SetMessageType(kMessageType);
}

TMsgAuth1Complete::TMsgAuth1Complete(const TMessage& received) : TMsgAuthRawBufferBase(received)
{
    TMsgAuth1Complete::Decode();
}

std::unique_ptr<TRawMsg> TMsgAuth1Complete::Clone() const
{
    return std::make_unique<TMsgAuth1Complete>(*this);
}

void TMsgAuth1Complete::Decode()
{
    DecodeHeader(*this, kAuth1PeerServiceType, kMessageType, "Not a Auth1Complete message.", kSourceFile,
                 __LINE__);
    mStatus = int16_t(ReadU16());
    mErrorTexts.clear();
    mSessionId = 0;
    SetRawBuffer(nullptr, 0);
    if (mStatus < 0) {
        const uint16_t count = ReadU16();
        for (uint16_t i = 0; i < count; ++i) {
            mErrorTexts.push_back(ReadNarrowString());
        }
        return;
    }
    UnpackRawBuffer();
    if (RemainingBytes() > 0) {
        mSessionId = ReadU16();
    }
}

const uint8_t* TMsgAuth1Complete::Encode()
{
    EncodeHeader(*this, kAuth1PeerServiceType, kMessageType);
    WriteU16(uint16_t(mStatus));
    if (mStatus < 0) {
        CheckLengthField(*this, mErrorTexts.size(), 0xFFFF, kSourceFile, "ErrorTexts");
        WriteU16(uint16_t(mErrorTexts.size()));
        for (const std::string& text : mErrorTexts) {
            WriteNarrowString(text);
        }
        return Bytes();
    }
    PackRawBuffer();
    if (mSessionId != 0) {
        WriteU16(mSessionId);
    }
    return Bytes();
}

void TMsgAuth1Complete::Dump(std::ostream& out) const
{
    TMsgAuthRawBufferBase::Dump(out);
    out << "  Status=" << mStatus << "  SessionId=" << mSessionId << "  ErrorTexts=" << mErrorTexts.size()
        << std::endl;
}

} // namespace QORMsg
