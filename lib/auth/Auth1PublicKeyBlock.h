// The authentication servers' public-key block: a signed record (family 1,
// AuthFamilyBuffer.h) whose family data is
//   u16 block id
//   u16 key count k
//   k times: u16 length n, then n bytes of an EGPublicKey (DER)
// The block is signed with the service's verifier key; its keys sign the
// certificates and encrypt the login session key.
#pragma once
#include <memory>
#include <vector>

#include "lib/auth/AuthFamilyBuffer.h"
#include "lib/crypt/EGPublicKey.h"

namespace QORAuth {

class AuthPublicKeyBlockBase : public AuthFamilyBuffer {
public:
    explicit AuthPublicKeyBlockBase(uint16_t blockId = 0) : mBlockId(blockId) {}

    // The record comparison, then the block ids.
    int Compare(const AuthFamilyBuffer& other) const override;
    // "(RawLen=<n> DataLen=<d>  Family=<f> BlockId=<id>)"
    void Dump(std::ostream& out) const override;
    uint32_t MinLength(bool fixedOnly) const override;
    bool PackData() override;
    bool UnpackData() override;

    uint16_t BlockId() const { return mBlockId; }
    void SetBlockId(uint16_t id) { mBlockId = id; }

private:
    uint16_t mBlockId;
};

class Auth1PublicKeyBlock : public AuthPublicKeyBlockBase {
public:
    explicit Auth1PublicKeyBlock(uint16_t blockId = 0) : AuthPublicKeyBlockBase(blockId) {}
    // Unpacks the record; a refused one leaves the block empty (RawLength 0).
    Auth1PublicKeyBlock(const uint8_t* bytes, uint16_t length);
    Auth1PublicKeyBlock(const Auth1PublicKeyBlock& other);
    Auth1PublicKeyBlock& operator=(const Auth1PublicKeyBlock&) = delete;
    ~Auth1PublicKeyBlock() override;

    uint16_t Family() const override { return 1; }
    // The base comparison, then the key lists key by key (a prefix is smaller).
    int Compare(const AuthFamilyBuffer& other) const override;
    // Several lines: the lengths, family, both times, id, count and each key.
    void Dump(std::ostream& out) const override;
    uint32_t MinLength(bool fixedOnly) const override;
    // False without keys or when the record would pass 65535 bytes.
    bool PackData() override;
    // Succeeds only when every key the count announces lies within the record.
    bool UnpackData() override;

    // True as soon as one key of the block, in order, verifies the record.
    bool VerifyFamilyBuffer(const AuthFamilyBuffer& record) const;
    // The first key's encryption of the bytes; empty without keys.
    QORCrypt::ByteBlock EncryptRawBuffer(const uint8_t* data, uint32_t length) const;

    const std::vector<std::unique_ptr<QORCrypt::EGPublicKey>>& Keys() const { return mKeys; }
    void AddKey(const QORCrypt::EGPublicKey& key);

private:
    std::vector<std::unique_ptr<QORCrypt::EGPublicKey>> mKeys;
};

} // namespace QORAuth
