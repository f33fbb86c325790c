// The ElGamal public key: encrypts for the holder of the private half and
// verifies its Nyberg-Rueppel signatures (over the MD5 digest of the data).
//
// Key bytes: DER SEQUENCE { INTEGER p, INTEGER q, INTEGER g, INTEGER y }
// (lib/crypt/EGKeyData.h).
//
// Ciphertext ("block format"), with m the largest plaintext of one ElGamal
// block and c the fixed length of one ciphertext block, both given by p:
//   u32 little-endian block count k = ceil(L / m) for L data bytes
//   k blocks of c bytes, each the ElGamal ciphertext of the next m data
//   bytes; the last one carries the remaining 1 to m bytes
#pragma once
#include <memory>

#include "lib/crypt/CryptKeyBase.h"

namespace QORCrypt {

class EGPrivateKey;

class EGPublicKey : public PublicKey {
public:
    EGPublicKey();
    EGPublicKey(uint16_t length, const uint8_t* bytes);
    // The public half of a private key; throws CryptException code 9 when
    // the private key's bytes are no key.
    explicit EGPublicKey(const EGPrivateKey& privateKey);
    EGPublicKey(const EGPublicKey& other);
    EGPublicKey& operator=(const EGPublicKey& other);
    ~EGPublicKey() override;

    using PublicKey::Create;
    // Block format above; empty for no data or when the bytes are no key.
    ByteBlock Encrypt(const uint8_t* data, uint32_t length) override;
    // False unless the signature has the verifier's fixed length and signs data.
    bool Verify(const uint8_t* signature, uint32_t signatureLength, const uint8_t* data,
                uint32_t dataLength) override;
    // "(Len=<n> P=<p> Q=<q> G=<g> Y=<y>)", or "(EGPublicKey Exception: <text>)".
    void Dump(std::ostream& out) const override;

protected:
    void KeyChanging() override;

private:
    struct Crypt;
    Crypt& ReadyCrypt();

    std::unique_ptr<Crypt> mCrypt;
};

} // namespace QORCrypt
