#include "lib/msg/Auth/TMsgAuth1LoginOV.h"

#include <cryptopp/secblock.h>

#include "lib/common/StringConv.h"
#include "lib/crypt/CryptKeyBase.h"
#include "lib/msg/MsgFields.h"

namespace QORMsg {

static const char* const kSourceFile = "lib\\msg\\Auth\\TMsgAuth1LoginOV";

// Writes the login record into a buffer of exactly its size.
class RecordWriter {
public:
    explicit RecordWriter(size_t size) : mBytes(size) {}

    void U8(uint8_t value) { mBytes[mAt++] = value; }
    void U16(uint16_t value)
    {
        U8(uint8_t(value));
        U8(uint8_t(value >> 8));
    }
    void Wide(const std::u16string& text)
    {
        U16(uint16_t(text.size()));
        for (char16_t unit : text) {
            U16(uint16_t(unit));
        }
    }
    void Block(const std::vector<uint8_t>& block)
    {
        U16(uint16_t(block.size()));
        for (uint8_t byte : block) {
            U8(byte);
        }
    }
    const CryptoPP::SecByteBlock& Bytes() const { return mBytes; }

private:
    CryptoPP::SecByteBlock mBytes;
    size_t mAt = 0;
};

TMsgAuth1LoginRequestOV::TMsgAuth1LoginRequestOV()
{
    SetServiceType(kAuth1ServiceType);
    SetMessageType(kMessageType);
}

TMsgAuth1LoginRequestOV::TMsgAuth1LoginRequestOV(const TMessage& received) : TMsgAuth1LoginBase2(received)
{
    TMsgAuth1LoginRequestOV::Decode();
}

TMsgAuth1LoginRequestOV::~TMsgAuth1LoginRequestOV()
{
    QORCrypt::WipeText(mPassword);
    QORCrypt::WipeText(mNewPassword);
}

std::unique_ptr<TRawMsg> TMsgAuth1LoginRequestOV::Clone() const
{
    return std::make_unique<TMsgAuth1LoginRequestOV>(*this);
}

void TMsgAuth1LoginRequestOV::SetPassword(const std::u16string& password)
{
    QORCrypt::WipeText(mPassword);
    mPassword = password;
}

void TMsgAuth1LoginRequestOV::SetNewPassword(const std::u16string& password)
{
    QORCrypt::WipeText(mNewPassword);
    mNewPassword = password;
}

void TMsgAuth1LoginRequestOV::Decode()
{
    TMsgAuth1LoginBase2::Decode();
    if (ServiceType() != kAuth1ServiceType || MessageType() != kMessageType) {
        throw BadMsgException(*this, __LINE__, kSourceFile, "Not a Auth1LoginRequestOV message.");
    }
}

const uint8_t* TMsgAuth1LoginRequestOV::Encode()
{
    SetServiceType(kAuth1ServiceType);
    SetMessageType(kMessageType);
    return TMsgAuth1LoginBase2::Encode();
}

void TMsgAuth1LoginRequestOV::Dump(std::ostream& out) const
{
    TMessage::Dump(out);
    DumpBuffers(out);
    out << "  NeedPrivateKey=" << mNeedPrivateKey << " CreateAccount=" << mCreateAccount << std::endl;
    out << "  UserName=" << QORCommon::WStringToString(mUserName) << std::endl;
    out << "  CommunityName=" << QORCommon::WStringToString(mCommunityName) << std::endl;
    out << "  Password=" << QORCrypt::kSecretMask << " NewPassword=" << QORCrypt::kSecretMask << std::endl;
    out << "  OpaqueBlockALen=" << mOpaqueBlockA.size() << " OpaqueBlockBLen=" << mOpaqueBlockB.size()
        << std::endl;
}

bool TMsgAuth1LoginRequestOV::BuildBuffer(const QORAuth::Auth1PublicKeyBlock& block,
                                          QORCrypt::BFSymmetricKey& sessionKey)
{
    ClearBuffers();
    if (block.RawLength() == 0) {
        return false;
    }
    SetKeyBlockId(block.BlockId());
    for (const std::u16string* text : {&mUserName, &mCommunityName, &mPassword, &mNewPassword, &mExtraText}) {
        if (text->size() > 0xFFFF) {
            return false;
        }
    }
    if (mOpaqueBlockA.size() > 0xFFFF || mOpaqueBlockB.size() > 0xFFFF) {
        return false;
    }
    QORCrypt::ByteBlock keyBuffer = block.EncryptRawBuffer(sessionKey.KeyBytes(), sessionKey.KeyLength());
    if (keyBuffer.Empty()) {
        return false;
    }

    size_t size = 4 + 2 + mOpaqueBlockA.size() + 2 + mOpaqueBlockB.size();
    for (const std::u16string* text : {&mUserName, &mCommunityName, &mPassword, &mNewPassword, &mExtraText}) {
        size += 2 + 2 * text->size();
    }
    RecordWriter record(size);
    record.U16(block.BlockId());
    record.U8(mNeedPrivateKey ? 1 : 0);
    record.U8(mCreateAccount ? 1 : 0);
    record.Wide(mUserName);
    record.Wide(mCommunityName);
    record.Wide(mPassword);
    record.Wide(mNewPassword);
    record.Wide(mExtraText);
    record.Block(mOpaqueBlockA);
    record.Block(mOpaqueBlockB);
    QORCrypt::ByteBlock dataBuffer = sessionKey.Encrypt(record.Bytes().data(), uint32_t(record.Bytes().size()));
    if (dataBuffer.Empty()) {
        return false;
    }
    SetKeyBuffer(keyBuffer.data.get(), keyBuffer.length);
    SetDataBuffer(dataBuffer.data.get(), dataBuffer.length);
    return true;
}

TMsgAuth1RefreshOV::TMsgAuth1RefreshOV()
{
    SetServiceType(kAuth1ServiceType);
    SetMessageType(kMessageType);
}

TMsgAuth1RefreshOV::TMsgAuth1RefreshOV(const TMessage& received) : TMsgAuth1LoginBase2(received)
{
    TMsgAuth1RefreshOV::Decode();
}

std::unique_ptr<TRawMsg> TMsgAuth1RefreshOV::Clone() const
{
    return std::make_unique<TMsgAuth1RefreshOV>(*this);
}

void TMsgAuth1RefreshOV::Decode()
{
    TMsgAuth1LoginBase2::Decode();
    if (ServiceType() != kAuth1ServiceType || MessageType() != kMessageType) {
        throw BadMsgException(*this, __LINE__, kSourceFile, "Not a Auth1LoginRequest2 message.");
    }
}

const uint8_t* TMsgAuth1RefreshOV::Encode()
{
    SetServiceType(kAuth1ServiceType);
    SetMessageType(kMessageType);
    return TMsgAuth1LoginBase2::Encode();
}

void TMsgAuth1RefreshOV::Dump(std::ostream& out) const
{
    TMessage::Dump(out);
    DumpBuffers(out);
}

static const char* const kChallengeRefusal = "Not a TMsgAuth1ChallengeOV message.";
static const char* const kConfirmRefusal = "Not a Auth1LoginConfirmOV message.";

TMsgAuth1RawOV::TMsgAuth1RawOV(uint32_t messageType, const char* refusal)
    : mMessageType(messageType), mRefusal(refusal)
{
    SetServiceType(kAuth1ServiceType);
    SetMessageType(messageType);
}

TMsgAuth1RawOV::TMsgAuth1RawOV(const TMessage& received, uint32_t messageType, const char* refusal)
    : TMsgAuthRawBufferBase(received), mMessageType(messageType), mRefusal(refusal)
{
    TMsgAuth1RawOV::Decode();
}

void TMsgAuth1RawOV::Decode()
{
    DecodeHeader(*this, kAuth1ServiceType, mMessageType, mRefusal, kSourceFile, __LINE__);
    UnpackRawBuffer();
}

const uint8_t* TMsgAuth1RawOV::Encode()
{
    EncodeHeader(*this, kAuth1ServiceType, MessageType());
    PackRawBuffer();
    return Bytes();
}

TMsgAuth1ChallengeOV::TMsgAuth1ChallengeOV() : TMsgAuth1RawOV(kMessageType, kChallengeRefusal) {}

TMsgAuth1ChallengeOV::TMsgAuth1ChallengeOV(const TMessage& received)
    : TMsgAuth1RawOV(received, kMessageType, kChallengeRefusal)
{
}

std::unique_ptr<TRawMsg> TMsgAuth1ChallengeOV::Clone() const
{
    return std::make_unique<TMsgAuth1ChallengeOV>(*this);
}

TMsgAuth1ConfirmOV::TMsgAuth1ConfirmOV() : TMsgAuth1RawOV(kMessageType, kConfirmRefusal) {}

TMsgAuth1ConfirmOV::TMsgAuth1ConfirmOV(const TMessage& received)
    : TMsgAuth1RawOV(received, kMessageType, kConfirmRefusal)
{
}

std::unique_ptr<TRawMsg> TMsgAuth1ConfirmOV::Clone() const
{
    return std::make_unique<TMsgAuth1ConfirmOV>(*this);
}

} // namespace QORMsg
