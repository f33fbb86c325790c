// A user's certificate: a signed record (family 1, AuthFamilyBuffer.h)
// whose family data is
//   u32 user id
//   u32 community id
//   u16 trust level
//   u16 key length n, then n bytes of the user's EGPublicKey (DER)
// The authentication server signs it with a key of its public-key block.
#pragma once
#include "lib/auth/AuthFamilyBuffer.h"
#include "lib/crypt/EGPublicKey.h"

namespace QORAuth {

class AuthCertificateBase : public AuthFamilyBuffer {};

class Auth1Certificate : public AuthCertificateBase {
public:
    Auth1Certificate(uint32_t userId, uint32_t communityId, uint16_t trustLevel);
    // Unpacks the record; a refused one leaves the certificate empty (RawLength 0).
    Auth1Certificate(const uint8_t* bytes, uint16_t length);

    uint16_t Family() const override { return 1; }
    // The record comparison, then user ids, community ids and public keys;
    // the trust level takes no part.
    int Compare(const AuthFamilyBuffer& other) const override;
    // Several lines: the lengths, family, both times, ids, trust level and key.
    void Dump(std::ostream& out) const override;
    uint32_t MinLength(bool fixedOnly) const override;
    // False for a user or community id of 0, a key of one byte or less, or
    // a record that would pass 65535 bytes.
    bool PackData() override;
    bool UnpackData() override;

    uint32_t UserId() const { return mUserId; }
    uint32_t CommunityId() const { return mCommunityId; }
    uint16_t TrustLevel() const { return mTrustLevel; }
    QORCrypt::EGPublicKey& PublicKey() { return mPublicKey; }
    const QORCrypt::EGPublicKey& PublicKey() const { return mPublicKey; }

private:
    uint32_t mUserId = 0;
    uint32_t mCommunityId = 0;
    uint16_t mTrustLevel = 0;
    QORCrypt::EGPublicKey mPublicKey;
};

} // namespace QORAuth
