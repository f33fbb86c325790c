// Keys of the service library.
//
// Every key holds its bytes; a new key holds one zero byte, the "no key"
// state.  Encrypt and decrypt hand back a ByteBlock that the caller owns, and
// an empty one when they fail: bad input and failures of the cryptographic
// library never throw there, they are written to the event log.  Setting key
// bytes throws CryptException for a missing key.
#pragma once
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>

#include <cryptopp/secblock.h>

#include "lib/common/QORException.h"

namespace QORCrypt {

// Releases bytes that may hold a secret: they are wiped first.
struct WipingDelete {
    size_t size = 0;
    void operator()(uint8_t* bytes) const;
};

// Bytes handed to the caller; empty (null, 0) when an operation failed.
// They may be a decrypted secret, so they are wiped when released.
struct ByteBlock {
    ByteBlock() = default;
    // length zero bytes (an empty block for 0).
    explicit ByteBlock(size_t length);
    // A copy of length bytes.
    ByteBlock(const uint8_t* bytes, size_t length);

    std::unique_ptr<uint8_t[], WipingDelete> data;
    uint32_t length = 0;

    bool Empty() const { return !data; }
};

// Key failures: code 2 for a missing key, 9 for the cryptographic library.
class CryptException : public QORCommon::QORException {
public:
    CryptException(int32_t code, int32_t line, const char* file, const char* text);
    [[noreturn]] void Raise(int32_t line = 0, const char* file = nullptr) override;
};

// Writes a failure of the cryptographic library to the event log (as a
// CryptException of code 9 that is made and released at once).
void LogCryptFailure(int32_t line, const char* file, const char* text);

class CryptKeyBase {
public:
    CryptKeyBase();
    CryptKeyBase(const CryptKeyBase& other) = default;
    CryptKeyBase& operator=(const CryptKeyBase& other) = default;
    virtual ~CryptKeyBase() = default;

    // False for an empty key and for the single zero byte.
    virtual bool IsValid() const;
    // A new random key of length bytes.
    virtual void Create(uint16_t length) = 0;
    // The given bytes (CopyKey).
    virtual void Create(uint16_t length, const uint8_t* bytes);
    // "(Len=<n> Key=********)": key bytes are never shown.
    virtual void Dump(std::ostream& out) const;

    // Replaces the key bytes by a copy; throws code 2 for null bytes or length 0.
    void CopyKey(uint16_t length, const uint8_t* bytes);
    bool operator==(const CryptKeyBase& other) const;
    // Unsigned bytes over the shorter length; on an equal prefix the shorter is smaller.
    bool operator<(const CryptKeyBase& other) const;

    const uint8_t* KeyBytes() const { return mKey.data(); }
    uint16_t KeyLength() const { return uint16_t(mKey.size()); }

protected:
    // Called before the key bytes change, so that caches follow the bytes.
    virtual void KeyChanging() {}

private:
    CryptoPP::SecByteBlock mKey;
};

// Overwrites a text that held a secret, then empties it.
void WipeText(std::string& text);
void WipeText(std::u16string& text);

// The mask a dump shows in place of a secret, whatever its length.
inline constexpr const char* kSecretMask = "********";

class SymmetricKey : public CryptKeyBase {
public:
    using CryptKeyBase::Create;
    virtual ByteBlock Encrypt(const uint8_t* data, uint32_t length) = 0;
    virtual ByteBlock Decrypt(const uint8_t* data, uint32_t length) = 0;
};

class PublicKey : public CryptKeyBase {
public:
    using CryptKeyBase::Create;
    // A public key is never made at random: throws code 2.
    void Create(uint16_t length) override;
    virtual ByteBlock Encrypt(const uint8_t* data, uint32_t length) = 0;
    // False for anything but a valid signature of data.
    virtual bool Verify(const uint8_t* signature, uint32_t signatureLength, const uint8_t* data,
                        uint32_t dataLength) = 0;
};

class EGPublicKey;

class PrivateKey : public CryptKeyBase {
public:
    using CryptKeyBase::Create;
    // The public half, owned by this key until its bytes change.
    virtual EGPublicKey* GetPublicKey() = 0;
    virtual ByteBlock Decrypt(const uint8_t* data, uint32_t length) = 0;
    virtual ByteBlock Sign(const uint8_t* data, uint32_t length) = 0;
};

} // namespace QORCrypt
