// The authentication server's login reply (message type 4, any service):
//   s16 status
//   u8 error text count e, e narrow strings (u16 byte count, bytes)
//   u8 clear block count c, c times: u8 type (1 or 3), u16 length n (not 0), n bytes
//   the rest (may be empty): Blowfish format under the login session key of
//     u8 secret block count s, s times: u8 type (2, 4 or 5), u16 length n (not 0), n bytes
// Block types: 1 the user's certificate, 2 the user's private key (secret),
// 3 a new public-key block, 4 and 5 carried whole and not read here.
//
// Every block is the reply's own copy, in memory that is wiped when the
// reply goes; the decrypted part is wiped as soon as its blocks are taken.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <cryptopp/secblock.h>

#include "lib/crypt/BFSymmetricKey.h"
#include "lib/msg/tmessage.h"

namespace QORMsg {

class TMsgAuth1LoginReply : public TMessage {
public:
    static constexpr uint32_t kMessageType = 4;

    // A reply for a server to send (201/4), whose secret blocks the session
    // key encrypts: an owned copy of it when copyKey is set, otherwise the
    // caller's key, which must outlive the reply.  No key: no secret blocks.
    explicit TMsgAuth1LoginReply(QORCrypt::BFSymmetricKey* sessionKey = nullptr, bool copyKey = true);
    // Takes the session key as above, then decodes.
    TMsgAuth1LoginReply(const TMessage& received, QORCrypt::BFSymmetricKey* sessionKey, bool copyKey);
    // Status, texts, an owned copy of the session key and of every block.
    TMsgAuth1LoginReply(const TMsgAuth1LoginReply& other);
    TMsgAuth1LoginReply& operator=(const TMsgAuth1LoginReply&) = delete;
    ~TMsgAuth1LoginReply() override;

    std::unique_ptr<TRawMsg> Clone() const override;
    void Decode() override;
    const uint8_t* Encode() override;
    // Status, texts, and each block's type and length (never its bytes).
    void Dump(std::ostream& out) const override;

    int16_t Status() const { return mStatus; }
    void SetStatus(int16_t status) { mStatus = status; }
    const std::vector<std::string>& ErrorTexts() const { return mErrorTexts; }
    void AddErrorText(const std::string& text) { mErrorTexts.push_back(text); }

    // The slot of a type, made empty when there is none.
    CryptoPP::SecByteBlock& KeyBlockFor(uint8_t type);
    // A copy of the bytes into the type's slot.
    void SetKeyBlock(uint8_t type, const uint8_t* bytes, uint16_t length);
    // The type's bytes, or null when it holds none.
    const CryptoPP::SecByteBlock* KeyBlock(uint8_t type) const;

private:
    void TakeSessionKey(QORCrypt::BFSymmetricKey* sessionKey, bool copyKey);
    void DecodeSecretBlocks(const uint8_t* plain, uint32_t length);

    int16_t mStatus = 0;
    std::vector<std::string> mErrorTexts;
    std::map<uint8_t, CryptoPP::SecByteBlock> mBlocks;
    std::unique_ptr<QORCrypt::BFSymmetricKey> mOwnedKey;
    QORCrypt::BFSymmetricKey* mSessionKey = nullptr;
};

} // namespace QORMsg
