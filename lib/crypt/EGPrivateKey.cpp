/*
 * Generates ElGamal private keys, decrypts with them and signs. The DER bytes in the base class
 * are the one source of truth: ReadyCrypt builds the decryptor and signer from them, GetPublicKey
 * derives the public half, and both results are cached until KeyChanging drops them. Steps that
 * draw on the shared random pool hold a RandomPoolLock while they use it. Decrypt and Sign log
 * library failures and return an empty block, while Create throws.
 */
#include "lib/crypt/EGPrivateKey.h"

#include "lib/crypt/EGCrypt.h"
#include "lib/crypt/RandomPool.h"

namespace QORCrypt {

static const char* const kSourceFile = "lib\\crypt\\EGPrivateKey";

// Subgroup of generated keys: large enough for the signature's digest once
// the modulus allows it, else the library's own size for the modulus.
static unsigned subgroupBitsFor(unsigned modulusBits)
{
    // Create(64) asks for 512 bits and gets a 160-bit subgroup, wider than the 128-bit MD5 digest;
    // Create(63) asks for 504 bits and passes 0.
    return modulusBits >= 512 ? 160 : 0;
}

// The cipher objects made from the key bytes on first use.
struct EGPrivateKey::Crypt {
    CryptoPP::ElGamal::Decryptor decryptor;
    EGSigner signer;
};

EGPrivateKey::EGPrivateKey() = default;

EGPrivateKey::EGPrivateKey(uint16_t length, const uint8_t* bytes)
{
    Create(length, bytes);
}

// The base copies the bytes and both caches start out null, so the two keys share no cipher object
// or public key.
EGPrivateKey::EGPrivateKey(const EGPrivateKey& other) : PrivateKey(other) {}

EGPrivateKey& EGPrivateKey::operator=(const EGPrivateKey& other)
{
    if (this != &other) {
        Create(other.KeyLength(), other.KeyBytes());
    }
    return *this;
}

EGPrivateKey::~EGPrivateKey() = default;

void EGPrivateKey::KeyChanging()
{
    // Pointers handed out by GetPublicKey end here; callers must fetch the public key again after
    // the bytes change.
    mPublicKey.reset();
    mCrypt.reset();
}

void EGPrivateKey::Create(uint16_t length)
{
    // The caches go even if generation then fails. The old bytes stay in that case, and the caches
    // are rebuilt from them on the next use.
    KeyChanging();
    const unsigned bits = unsigned(length ? length : 8) * 8;
    try {
        RandomPoolLock hold;
        CryptoPP::SecByteBlock bytes = GenerateEGKey(*GetRandomPool(), bits, subgroupBitsFor(bits));
        CopyKey(uint16_t(bytes.size()), bytes.data());
    } catch (const CryptoPP::Exception& failure) {
        throw CryptException(9, __LINE__, kSourceFile, failure.what());
    }
}

EGPublicKey* EGPrivateKey::GetPublicKey()
{
    if (!mPublicKey) {
        mPublicKey = std::make_unique<EGPublicKey>(*this);
    }
    return mPublicKey.get();
}

EGPrivateKey::Crypt& EGPrivateKey::ReadyCrypt()
{
    if (!mCrypt) {
        // Throws CryptoPP exceptions for bytes that are no key, so callers invoke ReadyCrypt
        // inside their try block. The finished object is stored last, which keeps a half-built one
        // out of the cache.
        EGKeyData numbers = DecodeEGKey(KeyBytes(), KeyLength(), true);
        auto crypt = std::make_unique<Crypt>();
        SetEGGroup(crypt->decryptor.AccessKey(), numbers);
        crypt->decryptor.AccessKey().SetPrivateExponent(numbers.x);
        SetEGGroup(crypt->signer.AccessKey(), numbers);
        crypt->signer.AccessKey().SetPrivateExponent(numbers.x);
        mCrypt = std::move(crypt);
    }
    return *mCrypt;
}

ByteBlock EGPrivateKey::Decrypt(const uint8_t* data, uint32_t length)
{
    if (!data || length <= 4) {
        return {};
    }
    try {
        Crypt& crypt = ReadyCrypt();
        const size_t blockLength = crypt.decryptor.FixedCiphertextLength();
        const size_t most = crypt.decryptor.FixedMaxPlaintextLength();
        const uint32_t count = uint32_t(data[0]) | uint32_t(data[1]) << 8 | uint32_t(data[2]) << 16 |
                               uint32_t(data[3]) << 24;
        // In 64 bits: a count from the input must not wrap into a matching length.
        if (4 + uint64_t(count) * blockLength != length) {
            return {};
        }
        // Room for full blocks, an upper bound because a block may hold less. With most 125, three
        // blocks reserve 375 bytes even if only 300 come out.
        CryptoPP::SecByteBlock plain(size_t(count) * most);
        size_t total = 0;
        RandomPoolLock hold;
        CryptoPP::RandomPool& pool = *GetRandomPool();
        for (uint32_t i = 0; i < count; ++i) {
            CryptoPP::DecodingResult result =
                crypt.decryptor.Decrypt(pool, data + 4 + size_t(i) * blockLength, blockLength, plain.data() + total);
            // One bad block discards the whole result; the caller gets no partial plaintext.
            if (!result.isValidCoding) {
                return {};
            }
            // Plaintext is packed by actual length: blocks of 125, 125 and 50 bytes land at
            // offsets 0, 125 and 250.
            total += result.messageLength;
        }
        if (total == 0) {
            return {};
        }
        return ByteBlock(plain.data(), total);
    } catch (const CryptoPP::Exception& failure) {
        LogCryptFailure(__LINE__, kSourceFile, failure.what());
        return {};
    }
}

ByteBlock EGPrivateKey::Sign(const uint8_t* data, uint32_t length)
{
    if (!data || length == 0) {
        return {};
    }
    try {
        Crypt& crypt = ReadyCrypt();
        ByteBlock signature(crypt.signer.SignatureLength());
        RandomPoolLock hold;
        // Nyberg-Rueppel signing draws a random number per signature, so signing the same data
        // twice gives different bytes. Check a signature with Verify, not by comparing it.
        size_t written = crypt.signer.SignMessage(*GetRandomPool(), data, length, signature.data.get());
        signature.length = uint32_t(written);
        return signature;
    } catch (const CryptoPP::Exception& failure) {
        LogCryptFailure(__LINE__, kSourceFile, failure.what());
        return {};
    }
}

void EGPrivateKey::Dump(std::ostream& out) const
{
    try {
        // Decoding finishes before the first character is written, so bad key bytes yield just the
        // exception text.
        DumpEGNumbers(out, KeyLength(), DecodeEGKey(KeyBytes(), KeyLength(), true));
        out << " X=" << kSecretMask << ")";
    } catch (const CryptoPP::Exception& failure) {
        out << "(EGPrivateKey Exception: " << failure.what() << ")";
    }
}

} // namespace QORCrypt
