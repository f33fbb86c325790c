/*
 * Holds a numbered block of public keys, which checks signed records and encrypts data. The base
 * class carries the block id through packing, unpacking and comparison, and the derived class
 * appends a key count and then each key as a u16 length with its bytes. Key order matters:
 * comparison goes key by key, verification tries the keys in turn, and encryption takes the first.
 */
#include "lib/auth/Auth1PublicKeyBlock.h"

namespace QORAuth {

int AuthPublicKeyBlockBase::Compare(const AuthFamilyBuffer& other) const
{
    if (int order = AuthFamilyBuffer::Compare(other)) {
        return order;
    }
    if (const auto* block = dynamic_cast<const AuthPublicKeyBlockBase*>(&other)) {
        return Sign64(int64_t(mBlockId) - block->mBlockId);
    }
    return 0;
}

void AuthPublicKeyBlockBase::Dump(std::ostream& out) const
{
    out << "(RawLen=" << RawLength() << " DataLen=" << DataLength() << "  Family=" << Family()
        << " BlockId=" << mBlockId << ")";
}

uint32_t AuthPublicKeyBlockBase::MinLength(bool) const
{
    // The 2 bytes are the block id, which is fixed in size, so the argument makes no difference.
    return kHeadLength + 2;
}

bool AuthPublicKeyBlockBase::PackData()
{
    AppendU16(mBlockId);
    return true;
}

bool AuthPublicKeyBlockBase::UnpackData()
{
    mBlockId = ReadU16();
    return true;
}

Auth1PublicKeyBlock::Auth1PublicKeyBlock(const uint8_t* bytes, uint16_t length)
{
    Unpack(bytes, length);
}

// The keys are held by unique_ptr, so each is cloned; the two blocks share none and either may be
// destroyed first.
Auth1PublicKeyBlock::Auth1PublicKeyBlock(const Auth1PublicKeyBlock& other) : AuthPublicKeyBlockBase(other)
{
    for (const auto& key : other.mKeys) {
        AddKey(*key);
    }
}

Auth1PublicKeyBlock::~Auth1PublicKeyBlock() = default;

int Auth1PublicKeyBlock::Compare(const AuthFamilyBuffer& other) const
{
    if (int order = AuthPublicKeyBlockBase::Compare(other)) {
        return order;
    }
    const auto* block = dynamic_cast<const Auth1PublicKeyBlock*>(&other);
    if (!block) {
        return 0;
    }
    // Orders by the first pair of keys that differ, using only the less-than operator in both
    // directions. If the shorter list is a prefix of the longer, the sizes decide: one key sorts
    // before the same key followed by another.
    for (size_t i = 0; i < mKeys.size() && i < block->mKeys.size(); ++i) {
        if (*mKeys[i] < *block->mKeys[i]) {
            return -1;
        }
        if (*block->mKeys[i] < *mKeys[i]) {
            return 1;
        }
    }
    return Sign64(int64_t(mKeys.size()) - int64_t(block->mKeys.size()));
}

void Auth1PublicKeyBlock::Dump(std::ostream& out) const
{
    out << "(AuthPubKeyBlk1 RawLen=" << RawLength() << " DataLen=" << DataLength() << "\n";
    out << "  Family=" << Family() << "\n";
    out << "  IssueTime=";
    DumpTime(out, IssueTime());
    out << "  ExpireTime=";
    DumpTime(out, ExpireTime());
    out << "  BlockId=" << BlockId() << " NumKeys=" << mKeys.size() << "\n";
    for (size_t i = 0; i < mKeys.size(); ++i) {
        out << "    Key" << i + 1 << "=";
        mKeys[i]->Dump(out);
        out << "\n";
    }
}

uint32_t Auth1PublicKeyBlock::MinLength(bool fixedOnly) const
{
    // The 4 bytes are the block id and the key count; two keys of 100 bytes add 204 more when the
    // variable part is wanted.
    uint32_t length = kHeadLength + 4;
    if (!fixedOnly) {
        for (const auto& key : mKeys) {
            length += 2 + key->KeyLength();
        }
    }
    return length;
}

bool Auth1PublicKeyBlock::PackData()
{
    if (!AuthPublicKeyBlockBase::PackData() || mKeys.empty()) {
        return false;
    }
    // Starts at 2 for the key count alone, because the base call has already appended the block id
    // and RawLength() includes it. Two keys of 100 bytes give 2 + 102 + 102 = 206.
    uint32_t added = 2;
    for (const auto& key : mKeys) {
        added += 2 + key->KeyLength();
    }
    if (RawLength() + added > kMaxLength) {
        return false;
    }
    // The cast loses nothing: each key takes at least 2 bytes of a total just held to kMaxLength,
    // so the count stays well below 65536.
    AppendU16(uint16_t(mKeys.size()));
    for (const auto& key : mKeys) {
        AppendU16(key->KeyLength());
        AppendBytes(key->KeyBytes(), key->KeyLength());
    }
    return true;
}

bool Auth1PublicKeyBlock::UnpackData()
{
    // Unpacking replaces the list rather than adding to it. If a later key is refused, the keys
    // read before it stay in the list.
    mKeys.clear();
    if (!AuthPublicKeyBlockBase::UnpackData()) {
        return false;
    }
    const uint16_t count = ReadU16();
    for (uint16_t i = 0; i < count; ++i) {
        // Steps over the length field first and reads it only once it is known to lie inside the
        // record; the key bytes get the same treatment below.
        Skip(2);
        if (!WithinRecord()) {
            return false;
        }
        const uint32_t at = ReadPosition() - 2;
        // Low byte first: bytes 2C 01 give a length of 300.
        const uint16_t length = uint16_t(RawBytes()[at] | RawBytes()[at + 1] << 8);
        Skip(length);
        if (!WithinRecord()) {
            return false;
        }
        mKeys.push_back(std::make_unique<QORCrypt::EGPublicKey>(length, RawBytes() + at + 2));
    }
    return true;
}

// One matching key is enough, so a record signed with any key of the block passes. An empty block
// or record, with a raw length of 0, fails before any key is tried.
bool Auth1PublicKeyBlock::VerifyFamilyBuffer(const AuthFamilyBuffer& record) const
{
    if (RawLength() == 0 || record.RawLength() == 0) {
        return false;
    }
    for (const auto& key : mKeys) {
        if (record.Verify(*key)) {
            return true;
        }
    }
    return false;
}

QORCrypt::ByteBlock Auth1PublicKeyBlock::EncryptRawBuffer(const uint8_t* data, uint32_t length) const
{
    // Without keys the result is an empty block; calling front() on an empty vector would be
    // undefined.
    if (mKeys.empty()) {
        return {};
    }
    return mKeys.front()->Encrypt(data, length);
}

void Auth1PublicKeyBlock::AddKey(const QORCrypt::EGPublicKey& key)
{
    // Stores a copy, so the caller keeps its own key. Only the list changes here; the raw record
    // does not contain the new key until the block is packed again.
    mKeys.push_back(std::make_unique<QORCrypt::EGPublicKey>(key));
}

} // namespace QORAuth
