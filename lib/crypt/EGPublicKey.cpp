/*
 * Encrypts data for the holder of the matching private key and checks that key's signatures. Data
 * is cut into pieces the ElGamal encryptor can take, and the encrypted blocks follow a 4-byte
 * block count that EGPrivateKey::Decrypt reads back. Encryptor and verifier are built together by
 * ReadyCrypt from the stored DER bytes and cached until the bytes change. Library failures during
 * use are logged and become an empty block or false.
 */
#include "lib/crypt/EGPublicKey.h"

#include <algorithm>

#include "lib/crypt/EGCrypt.h"
#include "lib/crypt/EGPrivateKey.h"
#include "lib/crypt/RandomPool.h"

namespace QORCrypt {

static const char* const kSourceFile = "lib\\crypt\\EGPublicKey";

// The cipher objects made from the key bytes on first use.
struct EGPublicKey::Crypt {
    CryptoPP::ElGamal::Encryptor encryptor;
    EGVerifier verifier;
};

EGPublicKey::EGPublicKey() = default;

EGPublicKey::EGPublicKey(uint16_t length, const uint8_t* bytes)
{
    Create(length, bytes);
}

EGPublicKey::EGPublicKey(const EGPrivateKey& privateKey)
{
    try {
        // The private bytes are decoded in full and encoded again without x, so the secret
        // exponent does not reach the bytes of this key. A failure is thrown, not logged, because
        // a constructor has no empty result to return.
        EGKeyData numbers = DecodeEGKey(privateKey.KeyBytes(), privateKey.KeyLength(), true);
        CryptoPP::SecByteBlock bytes = EncodeEGKey(numbers, false);
        CopyKey(uint16_t(bytes.size()), bytes.data());
    } catch (const CryptoPP::Exception& failure) {
        throw CryptException(9, __LINE__, kSourceFile, failure.what());
    }
}

EGPublicKey::EGPublicKey(const EGPublicKey& other) : PublicKey(other) {}

EGPublicKey& EGPublicKey::operator=(const EGPublicKey& other)
{
    if (this != &other) {
        // Goes through CopyKey and so through KeyChanging, which drops ciphers made from the old
        // bytes.
        Create(other.KeyLength(), other.KeyBytes());
    }
    return *this;
}

EGPublicKey::~EGPublicKey() = default;

void EGPublicKey::KeyChanging()
{
    mCrypt.reset();
}

EGPublicKey::Crypt& EGPublicKey::ReadyCrypt()
{
    if (!mCrypt) {
        // Expects exactly four numbers; bytes of a private key, which carry a fifth, make this
        // throw.
        EGKeyData numbers = DecodeEGKey(KeyBytes(), KeyLength(), false);
        auto crypt = std::make_unique<Crypt>();
        SetEGGroup(crypt->encryptor.AccessKey(), numbers);
        crypt->encryptor.AccessKey().SetPublicElement(numbers.y);
        SetEGGroup(crypt->verifier.AccessKey(), numbers);
        crypt->verifier.AccessKey().SetPublicElement(numbers.y);
        mCrypt = std::move(crypt);
    }
    return *mCrypt;
}

ByteBlock EGPublicKey::Encrypt(const uint8_t* data, uint32_t length)
{
    if (!data || length == 0) {
        return {};
    }
    try {
        Crypt& crypt = ReadyCrypt();
        const size_t most = crypt.encryptor.FixedMaxPlaintextLength();
        const size_t blockLength = crypt.encryptor.FixedCiphertextLength();
        // Rounds up to whole blocks. With most 125 and blockLength 256, 300 bytes give (300 + 124)
        // / 125 = 3 blocks and 4 + 3 * 256 = 772 bytes. The decoder refuses a modulus below four
        // bytes, which keeps most above 0.
        const uint64_t count = (uint64_t(length) + most - 1) / most;
        const uint64_t total = 4 + count * blockLength;
        // ByteBlock keeps its length in 32 bits. The limit also keeps the 32-bit done in the loop
        // below from wrapping, as a block is longer than the data it carries.
        if (total > UINT32_MAX) {
            LogCryptFailure(__LINE__, kSourceFile, "EGPublicKey::Encrypt: ciphertext too long");
            return {};
        }
        ByteBlock out{size_t(total)};
        for (int i = 0; i < 4; ++i) {
            // Lowest byte first, as Decrypt reads it: 3 blocks are written as 03 00 00 00.
            out.data[size_t(i)] = uint8_t(count >> (8 * i));
        }
        // Held across the loop, since every block draws fresh random numbers from the pool.
        RandomPoolLock hold;
        CryptoPP::RandomPool& pool = *GetRandomPool();
        uint8_t* block = out.data.get() + 4;
        for (uint32_t done = 0; done < length; done += uint32_t(most), block += blockLength) {
            // The last piece may be short: 300 bytes go in as 125, 125 and 50, yet each fills a
            // block of blockLength.
            size_t part = std::min<size_t>(most, length - done);
            crypt.encryptor.Encrypt(pool, data + done, part, block);
        }
        return out;
    } catch (const CryptoPP::Exception& failure) {
        LogCryptFailure(__LINE__, kSourceFile, failure.what());
        return {};
    }
}

bool EGPublicKey::Verify(const uint8_t* signature, uint32_t signatureLength, const uint8_t* data,
                         uint32_t dataLength)
{
    if (!data || dataLength == 0 || !signature) {
        return false;
    }
    try {
        Crypt& crypt = ReadyCrypt();
        // A signature of another length is an ordinary mismatch, answered with false before the
        // library sees it and without a log entry.
        if (signatureLength != crypt.verifier.SignatureLength()) {
            return false;
        }
        return crypt.verifier.VerifyMessage(data, dataLength, signature, signatureLength);
    } catch (const CryptoPP::Exception& failure) {
        LogCryptFailure(__LINE__, kSourceFile, failure.what());
        return false;
    }
}

void EGPublicKey::Dump(std::ostream& out) const
{
    try {
        DumpEGNumbers(out, KeyLength(), DecodeEGKey(KeyBytes(), KeyLength(), false));
        out << ")";
    } catch (const CryptoPP::Exception& failure) {
        out << "(EGPublicKey Exception: " << failure.what() << ")";
    }
}

} // namespace QORCrypt
