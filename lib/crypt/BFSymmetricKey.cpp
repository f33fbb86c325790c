/*
 * Encrypts and decrypts byte blocks with a Blowfish key whose bytes live in the base class.
 * Encrypt and Decrypt take a cached cipher pair from ReadyCiphers, which builds it on first use;
 * CopyKey calls KeyChanging, which drops the pair before new bytes are stored. Both operations
 * change cipher state held in the object, so a key shared between threads needs a lock around its
 * use.
 */
#include "lib/crypt/BFSymmetricKey.h"

#include <cstring>
#include <string>

#include <cryptopp/blowfish.h>
#include <cryptopp/cryptlib.h>
#include <cryptopp/filters.h>
#include <cryptopp/modes.h>

#include "lib/crypt/RandomPool.h"

namespace QORCrypt {

static const char* const kSourceFile = "lib\\crypt\\BFSymmetricKey";
static const uint8_t kInitVector[CryptoPP::Blowfish::BLOCKSIZE] = {0x4F, 0x76, 0x51, 0x6F, 0x72, 0x42, 0x46, 0x31};

// The cipher objects made from the key bytes on first use.
struct BFSymmetricKey::Ciphers {
    CryptoPP::CBC_Mode<CryptoPP::Blowfish>::Encryption encryption;
    CryptoPP::CBC_Mode<CryptoPP::Blowfish>::Decryption decryption;
};

BFSymmetricKey::BFSymmetricKey() = default;

BFSymmetricKey::BFSymmetricKey(uint16_t length, const uint8_t* bytes)
{
    // Bytes with length 0, or a length with null bytes, lead to a random key here instead of the
    // exception CopyKey would throw.
    if (bytes && length) {
        Create(length, bytes);
    } else {
        Create(length);
    }
}

BFSymmetricKey::BFSymmetricKey(const BFSymmetricKey& other) : SymmetricKey()
{
    // Only the bytes are copied; the new key builds its own cipher pair on first use.
    Create(other.KeyLength(), other.KeyBytes());
}

BFSymmetricKey& BFSymmetricKey::operator=(const BFSymmetricKey& other)
{
    if (this != &other) {
        Create(other.KeyLength(), other.KeyBytes());
    }
    return *this;
}

BFSymmetricKey::~BFSymmetricKey() = default;

void BFSymmetricKey::KeyChanging()
{
    mCiphers.reset();
}

void BFSymmetricKey::Create(uint16_t length)
{
    if (length == 0) {
        length = 8;
    }
    CryptoPP::SecByteBlock bytes(length);
    FillRandom(bytes.data(), length);
    CopyKey(length, bytes.data());
}

BFSymmetricKey::Ciphers& BFSymmetricKey::ReadyCiphers()
{
    if (!mCiphers) {
        auto ciphers = std::make_unique<Ciphers>();
        // SetKeyWithIV throws for a key length the cipher does not take. The pair is stored only
        // after both halves are keyed, so a failure leaves mCiphers null and the next call tries
        // again.
        ciphers->encryption.SetKeyWithIV(KeyBytes(), KeyLength(), kInitVector);
        ciphers->decryption.SetKeyWithIV(KeyBytes(), KeyLength(), kInitVector);
        mCiphers = std::move(ciphers);
    }
    return *mCiphers;
}

ByteBlock BFSymmetricKey::Encrypt(const uint8_t* data, uint32_t length)
{
    if (!data || length == 0) {
        return {};
    }
    try {
        Ciphers& ciphers = ReadyCiphers();
        // CBC carries the last ciphertext block over as state. Starting again from the
        // initialisation vector lets messages be decrypted singly and in another order.
        ciphers.encryption.Resynchronize(kInitVector);
        std::string out;
        CryptoPP::StreamTransformationFilter filter(ciphers.encryption, new CryptoPP::StringSink(out),
                                                    CryptoPP::StreamTransformationFilter::PKCS_PADDING);
        // Written byte by byte, so the order does not depend on the machine. For 5 data bytes, 4 +
        // 5 = 9 bytes go in, 7 pad bytes follow and 16 bytes come out.
        const uint8_t prefix[4] = {uint8_t(length), uint8_t(length >> 8), uint8_t(length >> 16), uint8_t(length >> 24)};
        filter.Put(prefix, sizeof prefix);
        filter.Put(data, length);
        filter.MessageEnd();
        return ByteBlock(reinterpret_cast<const uint8_t*>(out.data()), out.size());
    } catch (const CryptoPP::Exception& failure) {
        LogCryptFailure(__LINE__, kSourceFile, failure.what());
        return {};
    }
}

ByteBlock BFSymmetricKey::Decrypt(const uint8_t* data, uint32_t length)
{
    if (!data || length == 0) {
        return {};
    }
    try {
        Ciphers& ciphers = ReadyCiphers();
        ciphers.decryption.Resynchronize(kInitVector);
        // The padding is taken off by hand: the last byte gives the pad count,
        // a count above 8 takes nothing off, and the pad bytes are not examined.
        CryptoPP::SecByteBlock plain(length);
        CryptoPP::StreamTransformationFilter filter(ciphers.decryption,
                                                    new CryptoPP::ArraySink(plain.data(), plain.size()),
                                                    CryptoPP::StreamTransformationFilter::NO_PADDING);
        filter.Put(data, length);
        // Throws when length is not a multiple of 8, which ends in the empty block below.
        filter.MessageEnd();
        size_t size = length;
        uint8_t pad = plain[size - 1];
        // At least 8 bytes were decrypted by now, so taking off up to 8 cannot wrap below 0. Of 16
        // bytes ending in 7, 9 remain.
        if (pad <= 8) {
            size -= pad;
        }
        if (size < 4) {
            return {};
        }
        uint32_t announced = uint32_t(plain[0]) | uint32_t(plain[1]) << 8 | uint32_t(plain[2]) << 16 |
                             uint32_t(plain[3]) << 24;
        // With size 9 an announced length of 5 just fits, while 6 gives an empty block.
        if (announced > size - 4) {
            return {};
        }
        return ByteBlock(plain.data() + 4, announced);
    } catch (const CryptoPP::Exception& failure) {
        LogCryptFailure(__LINE__, kSourceFile, failure.what());
        return {};
    }
}

} // namespace QORCrypt
