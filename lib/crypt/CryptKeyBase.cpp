/*
 * Holds the bytes that the key classes share, and the helpers that wipe secrets and report
 * failures. Key bytes are replaced through CopyKey, which checks its input, lets the derived class
 * drop its caches through KeyChanging and then stores the copy. Comparison works on the raw bytes,
 * so it needs no decoding of the key.
 */
#include "lib/crypt/CryptKeyBase.h"

#include <algorithm>
#include <cstring>

#include <cryptopp/misc.h>

namespace QORCrypt {

static const char* const kSourceFile = "lib\\crypt\\CryptKeyBase";

CryptException::CryptException(int32_t code, int32_t line, const char* file, const char* text)
    : QORException(code, line, file, text)
{
}

void WipingDelete::operator()(uint8_t* bytes) const
{
    CryptoPP::SecureWipeBuffer(bytes, size);
    delete[] bytes;
}

ByteBlock::ByteBlock(size_t size)
{
    if (size) {
        // The deleter keeps the allocated size itself, so the wipe covers the whole buffer even if
        // length is lowered later.
        data = std::unique_ptr<uint8_t[], WipingDelete>(new uint8_t[size](), WipingDelete{size});
        length = uint32_t(size);
    }
}

ByteBlock::ByteBlock(const uint8_t* bytes, size_t size) : ByteBlock(size)
{
    if (size) {
        std::memcpy(data.get(), bytes, size);
    }
}

void WipeText(std::string& text)
{
    // The wipe must come first: clear only sets the length to 0 and leaves the characters in
    // memory.
    CryptoPP::SecureWipeBuffer(text.data(), text.size());
    text.clear();
}

void WipeText(std::u16string& text)
{
    CryptoPP::SecureWipeBuffer(text.data(), text.size());
    text.clear();
}

void CryptException::Raise(int32_t line, const char* file)
{
    Relocate(line, file);
    throw CryptException(*this);
}

void LogCryptFailure(int32_t line, const char* file, const char* text)
{
    CryptException failure(9, line, file, text);
}

CryptKeyBase::CryptKeyBase() : mKey(1)
{
    mKey[0] = 0;
}

bool CryptKeyBase::IsValid() const
{
    // A single 0 byte is no key, but two 0 bytes count as one.
    return !mKey.empty() && !(mKey.size() == 1 && mKey[0] == 0);
}

void CryptKeyBase::Create(uint16_t length, const uint8_t* bytes)
{
    CopyKey(length, bytes);
}

void CryptKeyBase::CopyKey(uint16_t length, const uint8_t* bytes)
{
    // Copying a key onto itself changes nothing, so the caches built from it are kept.
    if (bytes == mKey.data()) {
        return;
    }
    if (!bytes || length == 0) {
        throw CryptException(2, __LINE__, kSourceFile, "NULL key or length in CryptKeyBase::CopyKey!");
    }
    // Runs after the argument check, so a refused call leaves both the old bytes and their caches
    // in place.
    KeyChanging();
    mKey.Assign(bytes, length);
}

bool CryptKeyBase::operator==(const CryptKeyBase& other) const
{
    return mKey.size() == other.mKey.size() && std::memcmp(mKey.data(), other.mKey.data(), mKey.size()) == 0;
}

bool CryptKeyBase::operator<(const CryptKeyBase& other) const
{
    size_t common = std::min(mKey.size(), other.mKey.size());
    int order = std::memcmp(mKey.data(), other.mKey.data(), common);
    if (order != 0) {
        return order < 0;
    }
    // {01} sorts before {01 00}, but {02} sorts after {01 FF}, where the first byte decides.
    return mKey.size() < other.mKey.size();
}

void CryptKeyBase::Dump(std::ostream& out) const
{
    out << "(Len=" << mKey.size() << " Key=" << kSecretMask << ")";
}

void PublicKey::Create(uint16_t)
{
    throw CryptException(2, __LINE__, "lib\\crypt\\EGPublicKey", "Create(len) called on PublicKey.");
}

} // namespace QORCrypt
