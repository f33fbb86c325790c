#include "lib/msg/Auth/TMsgAuth1LoginReply.h"

#include "lib/msg/Auth/TMsgAuth1LoginOV.h"
#include "lib/msg/MsgFields.h"

namespace QORMsg {

static const char* const kSourceFile = "lib\\msg\\Auth\\TMsgAuth1LoginReply";

static bool isClear(uint8_t type)
{
    return type == 1 || type == 3;
}

static bool isSecret(uint8_t type)
{
    return type == 2 || type == 4 || type == 5;
}

TMsgAuth1LoginReply::TMsgAuth1LoginReply(QORCrypt::BFSymmetricKey* sessionKey, bool copyKey)
{
    SetServiceType(kAuth1ServiceType);
    SetMessageType(kMessageType);
    TakeSessionKey(sessionKey, copyKey);
}

TMsgAuth1LoginReply::TMsgAuth1LoginReply(const TMessage& received, QORCrypt::BFSymmetricKey* sessionKey,
                                         bool copyKey)
    : TMessage(received)
{
    TakeSessionKey(sessionKey, copyKey);
    TMsgAuth1LoginReply::Decode();
}

TMsgAuth1LoginReply::TMsgAuth1LoginReply(const TMsgAuth1LoginReply& other)
    : TMessage(other), mStatus(other.mStatus), mErrorTexts(other.mErrorTexts), mBlocks(other.mBlocks)
{
    TakeSessionKey(other.mSessionKey, true);
}

TMsgAuth1LoginReply::~TMsgAuth1LoginReply() = default;

void TMsgAuth1LoginReply::TakeSessionKey(QORCrypt::BFSymmetricKey* sessionKey, bool copyKey)
{
    if (sessionKey && copyKey) {
        mOwnedKey = std::make_unique<QORCrypt::BFSymmetricKey>(*sessionKey);
        mSessionKey = mOwnedKey.get();
    } else {
        mSessionKey = sessionKey;
    }
}

std::unique_ptr<TRawMsg> TMsgAuth1LoginReply::Clone() const
{
    return std::make_unique<TMsgAuth1LoginReply>(*this);
}

CryptoPP::SecByteBlock& TMsgAuth1LoginReply::KeyBlockFor(uint8_t type)
{
    return mBlocks[type];
}

void TMsgAuth1LoginReply::SetKeyBlock(uint8_t type, const uint8_t* bytes, uint16_t length)
{
    KeyBlockFor(type).Assign(bytes, bytes ? length : 0);
}

const CryptoPP::SecByteBlock* TMsgAuth1LoginReply::KeyBlock(uint8_t type) const
{
    auto found = mBlocks.find(type);
    return found == mBlocks.end() || found->second.empty() ? nullptr : &found->second;
}

void TMsgAuth1LoginReply::Decode()
{
    RewindToBody();
    if (MessageType() != kMessageType) {
        throw BadMsgException(*this, __LINE__, kSourceFile, "Not a Auth1LoginReply message.");
    }
    mErrorTexts.clear();
    mBlocks.clear();
    mStatus = int16_t(ReadU16());
    uint8_t texts = ReadU8();
    for (uint8_t i = 0; i < texts; ++i) {
        mErrorTexts.emplace_back();
        ReadNarrowString(mErrorTexts.back());
    }
    uint8_t clear = ReadU8();
    for (uint8_t i = 0; i < clear; ++i) {
        uint8_t type = ReadU8();
        if (isClear(type)) {
            uint16_t length = ReadU16();
            if (KeyBlock(type) || length == 0) {
                throw BadMsgException(*this, __LINE__, kSourceFile, "Auth1Login reply, block already set or length of 0.");
            }
            SetKeyBlock(type, ReadBytes(length), length);
        } else if (isSecret(type)) {
            throw BadMsgException(*this, __LINE__, kSourceFile, "Auth1LoginReply, bad entry type!");
        } else {
            throw BadMsgException(*this, __LINE__, kSourceFile, "Auth1LoginReply, unknown entry type!");
        }
    }
    uint32_t rest = RemainingBytes();
    if (rest == 0) {
        return;
    }
    if (!mSessionKey) {
        throw BadMsgException(*this, __LINE__, kSourceFile, "No Session to decrypt Auth1LoginReply message.");
    }
    QORCrypt::ByteBlock plain = mSessionKey->Decrypt(ReadBytes(rest), rest);
    if (plain.Empty()) {
        throw BadMsgException(*this, __LINE__, kSourceFile, "Auth1Login reply, decryption failed.");
    }
    DecodeSecretBlocks(plain.data.get(), plain.length);
}

void TMsgAuth1LoginReply::DecodeSecretBlocks(const uint8_t* plain, uint32_t length)
{
    const uint8_t count = plain[0];
    uint32_t at = 1;
    for (uint8_t i = 0; i < count; ++i) {
        if (at >= length) {
            throw BadMsgException(*this, __LINE__, kSourceFile, "Auth1Login reply, read exceeds buffer.");
        }
        uint8_t type = plain[at++];
        if (!isSecret(type)) {
            throw BadMsgException(*this, __LINE__, kSourceFile, "Auth1LoginReply, unknown entry type!");
        }
        if (length - at < 2) {
            throw BadMsgException(*this, __LINE__, kSourceFile, "Auth1Login reply, Read exceeds buffer for len.");
        }
        uint16_t size = uint16_t(plain[at] | plain[at + 1] << 8);
        at += 2;
        if (KeyBlock(type) || size == 0 || size > length - at) {
            throw BadMsgException(*this, __LINE__, kSourceFile,
                                  "Auth1Login reply, block already set or length of 0 or exceeds buffer.");
        }
        SetKeyBlock(type, plain + at, size);
        at += size;
    }
}

const uint8_t* TMsgAuth1LoginReply::Encode()
{
    CheckLengthField(*this, mErrorTexts.size(), 0xFF, kSourceFile, "Error text list");
    uint8_t clear = 0, secret = 0;
    size_t secretSize = 1;
    for (const auto& [type, bytes] : mBlocks) {
        if (bytes.empty()) {
            continue;
        }
        if (isClear(type)) {
            ++clear;
        } else if (isSecret(type)) {
            ++secret;
            secretSize += 3 + bytes.size();
        } else {
            throw BadMsgException(*this, __LINE__, kSourceFile, "Auth1Login reply, bad block type.");
        }
    }
    if (secret && !mSessionKey) {
        throw BadMsgException(*this, __LINE__, kSourceFile, "Auth1Login reply, need session key for this data.");
    }
    EncodeHeader(*this, ServiceType(), kMessageType);
    WriteU16(uint16_t(mStatus));
    WriteU8(uint8_t(mErrorTexts.size()));
    for (const std::string& text : mErrorTexts) {
        WriteLongBytes(*this, text, kSourceFile, "Error text");
    }
    WriteU8(clear);
    CryptoPP::SecByteBlock plain(secretSize);
    size_t at = 0;
    plain[at++] = secret;
    for (const auto& [type, bytes] : mBlocks) {
        if (bytes.empty()) {
            continue;
        }
        if (isClear(type)) {
            WriteU8(type);
            WriteU16(uint16_t(bytes.size()));
            WriteBytes(uint32_t(bytes.size()), bytes.data());
        } else {
            plain[at++] = type;
            plain[at++] = uint8_t(bytes.size());
            plain[at++] = uint8_t(bytes.size() >> 8);
            std::memcpy(plain.data() + at, bytes.data(), bytes.size());
            at += bytes.size();
        }
    }
    if (secret) {
        QORCrypt::ByteBlock cipher = mSessionKey->Encrypt(plain.data(), uint32_t(plain.size()));
        if (cipher.Empty()) {
            throw BadMsgException(*this, __LINE__, kSourceFile, "Auth1Login reply, encryption failed.");
        }
        WriteBytes(cipher.length, cipher.data.get());
    }
    return Bytes();
}

void TMsgAuth1LoginReply::Dump(std::ostream& out) const
{
    TMessage::Dump(out);
    out << "  Status=" << mStatus << " ErrorTexts=" << mErrorTexts.size() << std::endl;
    for (const std::string& text : mErrorTexts) {
        out << "    " << text << std::endl;
    }
    for (const auto& [type, bytes] : mBlocks) {
        if (!bytes.empty()) {
            out << "  Block" << unsigned(type) << "Len=" << bytes.size() << std::endl;
        }
    }
}

} // namespace QORMsg
