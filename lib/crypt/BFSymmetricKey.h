// The Blowfish key of a session.
//
// Ciphertext layout (a multiple of 8 bytes): Blowfish in CBC mode over
//   u32 little-endian length L of the data, then the L data bytes,
// padded with 1 to 8 bytes that each hold the pad count.  Every key of the
// process uses one fixed initialisation vector, so that both ends of a
// session agree without sending it.
#pragma once
#include <memory>

#include "lib/crypt/CryptKeyBase.h"

namespace QORCrypt {

class BFSymmetricKey : public SymmetricKey {
public:
    BFSymmetricKey();
    // The given bytes when there are any, else a random key of length bytes.
    BFSymmetricKey(uint16_t length, const uint8_t* bytes);
    BFSymmetricKey(const BFSymmetricKey& other);
    BFSymmetricKey& operator=(const BFSymmetricKey& other);
    ~BFSymmetricKey() override;

    using SymmetricKey::Create;
    // A random key of length bytes (8 when length is 0) from the random pool.
    void Create(uint16_t length) override;
    // Empty for no data, a key the cipher refuses, or a library failure.
    ByteBlock Encrypt(const uint8_t* data, uint32_t length) override;
    // Empty unless the plaintext holds at least its 4-byte length and the
    // bytes that length announces; bytes beyond them are ignored.
    ByteBlock Decrypt(const uint8_t* data, uint32_t length) override;

protected:
    void KeyChanging() override;

private:
    struct Ciphers;
    Ciphers& ReadyCiphers();

    std::unique_ptr<Ciphers> mCiphers;
};

} // namespace QORCrypt
