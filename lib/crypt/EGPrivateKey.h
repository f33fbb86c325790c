// The ElGamal private key: decrypts what its public half encrypted (block
// format, lib/crypt/EGPublicKey.h) and makes Nyberg-Rueppel signatures over
// the MD5 digest of the data.
//
// Key bytes: DER SEQUENCE { INTEGER p, INTEGER q, INTEGER g, INTEGER y, INTEGER x }
// (lib/crypt/EGKeyData.h).  They are a secret: Dump masks x.
#pragma once
#include <memory>

#include "lib/crypt/CryptKeyBase.h"
#include "lib/crypt/EGPublicKey.h"

namespace QORCrypt {

class EGPrivateKey : public PrivateKey {
public:
    // The "no key" state, for Create.
    EGPrivateKey();
    // Create(length, bytes); no bytes or length 0 throws code 2.
    EGPrivateKey(uint16_t length, const uint8_t* bytes);
    EGPrivateKey(const EGPrivateKey& other);
    EGPrivateKey& operator=(const EGPrivateKey& other);
    ~EGPrivateKey() override;

    using PrivateKey::Create;
    // A new key pair from the random pool whose modulus has length x 8 bits
    // (64 when length is 0: such keys only test the rule).  Throws code 9
    // when the library fails.
    void Create(uint16_t length) override;
    // Owned by this key; throws code 9 when the bytes are no key.
    EGPublicKey* GetPublicKey() override;
    // Empty for 4 bytes or less, a length other than 4 + count x c, or
    // blocks that do not decrypt.
    ByteBlock Decrypt(const uint8_t* data, uint32_t length) override;
    // A signature of the signer's fixed length; empty for no data.
    ByteBlock Sign(const uint8_t* data, uint32_t length) override;
    // As the public key's, with " X=********" before the ")"; on bytes that
    // are no key "(EGPrivateKey Exception: <text>)".
    void Dump(std::ostream& out) const override;

protected:
    void KeyChanging() override;

private:
    struct Crypt;
    Crypt& ReadyCrypt();

    std::unique_ptr<EGPublicKey> mPublicKey;
    std::unique_ptr<Crypt> mCrypt;
};

} // namespace QORCrypt
