/*
 * Packs, unpacks, orders and prints the family data that a user's certificate adds to the common
 * signed record. The base class handles the head and the raw bytes, and each override here runs
 * the base step first, then its own fields. PackData and UnpackData must keep the same field order
 * and widths, and MinLength must count the same bytes.
 */
#include "lib/auth/Auth1Certificate.h"

namespace QORAuth {

Auth1Certificate::Auth1Certificate(uint32_t userId, uint32_t communityId, uint16_t trustLevel)
    : mUserId(userId), mCommunityId(communityId), mTrustLevel(trustLevel)
{
}

Auth1Certificate::Auth1Certificate(const uint8_t* bytes, uint16_t length)
{
    // The members are already initialised and the object is an Auth1Certificate by now, so virtual
    // calls made while unpacking reach the overrides below.
    Unpack(bytes, length);
}

int Auth1Certificate::Compare(const AuthFamilyBuffer& other) const
{
    if (int order = AuthFamilyBuffer::Compare(other)) {
        return order;
    }
    const auto* certificate = dynamic_cast<const Auth1Certificate*>(&other);
    // A record of another class that ties on the base comparison counts as equal.
    if (!certificate) {
        return 0;
    }
    // Widened to 64 bits so the difference cannot wrap: ids 1 and 4294967295 give -4294967294,
    // where 32-bit unsigned arithmetic would give 2.
    if (int order = Sign64(int64_t(mUserId) - certificate->mUserId)) {
        return order;
    }
    if (int order = Sign64(int64_t(mCommunityId) - certificate->mCommunityId)) {
        return order;
    }
    if (mPublicKey < certificate->mPublicKey) {
        return -1;
    }
    return mPublicKey == certificate->mPublicKey ? 0 : 1;
}

void Auth1Certificate::Dump(std::ostream& out) const
{
    out << "(AuthCert1 RawLen=" << RawLength() << " DataLen=" << DataLength() << "\n";
    out << "  Family=" << Family() << "\n";
    out << "  IssueTime=";
    DumpTime(out, IssueTime());
    out << "  ExpireTime=";
    DumpTime(out, ExpireTime());
    out << "  UserId=" << mUserId << " CommunityId=" << mCommunityId << " TrustLevel=" << mTrustLevel << "\n";
    out << "  PublicKey=";
    mPublicKey.Dump(out);
    out << ")";
}

uint32_t Auth1Certificate::MinLength(bool fixedOnly) const
{
    // The 12 bytes are two u32 ids, the u16 trust level and the u16 key length.
    return kHeadLength + 12 + (fixedOnly ? 0 : mPublicKey.KeyLength());
}

bool Auth1Certificate::PackData()
{
    // The size is tested before any field is appended; RawLength() counts what is already in the
    // record, so a 100-byte key needs room for 112 more bytes.
    if (!AuthCertificateBase::PackData() || mUserId == 0 || mCommunityId == 0 || mPublicKey.KeyLength() <= 1 ||
        RawLength() + 12u + mPublicKey.KeyLength() > kMaxLength) {
        return false;
    }
    AppendU32(mUserId);
    AppendU32(mCommunityId);
    AppendU16(mTrustLevel);
    AppendU16(mPublicKey.KeyLength());
    AppendBytes(mPublicKey.KeyBytes(), mPublicKey.KeyLength());
    return true;
}

bool Auth1Certificate::UnpackData()
{
    if (!AuthCertificateBase::UnpackData()) {
        return false;
    }
    mUserId = ReadU32();
    mCommunityId = ReadU32();
    mTrustLevel = ReadU16();
    const uint16_t length = ReadU16();
    const uint32_t at = ReadPosition();
    Skip(length);
    // One check after the skip covers the fixed fields and the key together, and it must come
    // before the key bytes are used. On refusal the ids and trust level have already been
    // overwritten, but the key has not.
    if (!WithinRecord()) {
        return false;
    }
    mPublicKey.Create(length, RawBytes() + at);
    return true;
}

} // namespace QORAuth
