/*
 * Builds, signs, reads and compares signed records, each held as one byte vector. Building runs
 * StartRecord, then the kind's PackData, then Sign; reading goes through Unpack, which calls the
 * kind's UnpackData for the part after the head. Both ways end by setting mDataLength, the border
 * between signed bytes and signature that Verify relies on.
 */
#include "lib/auth/AuthFamilyBuffer.h"

#include <ctime>

namespace QORAuth {

AuthFamilyBuffer::~AuthFamilyBuffer() = default;

int AuthFamilyBuffer::Compare(const AuthFamilyBuffer& other) const
{
    if (int order = Sign64(int64_t(Family()) - other.Family())) {
        return order;
    }
    // The left side is widened to 64 bits before the subtraction: expire times 1 and 4000000000
    // differ by -3999999999, which 32 bits cannot hold.
    if (int order = Sign64(int64_t(mExpireTime) - other.mExpireTime)) {
        return order;
    }
    return Sign64(int64_t(mIssueTime) - other.mIssueTime);
}

bool AuthFamilyBuffer::Verify(QORCrypt::PublicKey& key) const
{
    if (mRaw.empty()) {
        return false;
    }
    return key.Verify(mRaw.data() + mDataLength, uint32_t(mRaw.size() - mDataLength), mRaw.data(), mDataLength);
}

void AuthFamilyBuffer::Dump(std::ostream& out) const
{
    out << "(Family=" << Family() << " RawLen=" << mRaw.size() << " DataLen=" << mDataLength << ")";
}

uint32_t AuthFamilyBuffer::MinLength(bool) const
{
    return kHeadLength;
}

bool AuthFamilyBuffer::PackData()
{
    return true;
}

bool AuthFamilyBuffer::UnpackData()
{
    return true;
}

bool AuthFamilyBuffer::Sign(QORCrypt::PrivateKey& key)
{
    if (mRaw.empty()) {
        return false;
    }
    QORCrypt::ByteBlock signature = key.Sign(mRaw.data(), uint32_t(mRaw.size()));
    if (signature.Empty() || mRaw.size() + signature.length > kMaxLength) {
        return false;
    }
    // Taken before the append, while the size still counts only the signed bytes: 60 bytes and a
    // 40-byte signature give DataLength 60 and RawLength 100.
    mDataLength = uint16_t(mRaw.size());
    AppendBytes(signature.data.get(), signature.length);
    return true;
}

void AuthFamilyBuffer::Clear()
{
    mRaw.clear();
    mDataLength = 0;
    mReadPosition = 0;
}

bool AuthFamilyBuffer::Unpack(const uint8_t* bytes, uint16_t length)
{
    Clear();
    // The length is tested before the family, since bytes[0] and bytes[1] may be read only when
    // they exist.
    if (!bytes || length < MinLength(true) || uint16_t(bytes[0] | bytes[1] << 8) != Family()) {
        return false;
    }
    mRaw.assign(bytes, bytes + length);
    mReadPosition = 2;
    mIssueTime = ReadU32();
    mExpireTime = ReadU32();
    // At least one byte must be left for the signature: with length 50, a read position of 49
    // passes and 50 is refused. This bound also keeps the 16-bit cast below lossless.
    if (!UnpackData() || mReadPosition < kHeadLength || mReadPosition >= length) {
        Clear();
        return false;
    }
    mDataLength = uint16_t(mReadPosition);
    return true;
}

void AuthFamilyBuffer::StartRecord(uint32_t issueTime, uint32_t expireTime)
{
    Clear();
    mIssueTime = issueTime;
    mExpireTime = expireTime;
    AppendU16(Family());
    AppendU32(issueTime);
    AppendU32(expireTime);
}

void AuthFamilyBuffer::AppendU16(uint16_t value)
{
    mRaw.push_back(uint8_t(value));
    mRaw.push_back(uint8_t(value >> 8));
}

void AuthFamilyBuffer::AppendU32(uint32_t value)
{
    for (int i = 0; i < 4; ++i) {
        mRaw.push_back(uint8_t(value >> (8 * i)));
    }
}

void AuthFamilyBuffer::AppendBytes(const uint8_t* bytes, uint32_t length)
{
    mRaw.insert(mRaw.end(), bytes, bytes + length);
}

uint16_t AuthFamilyBuffer::ReadU16()
{
    uint16_t value = uint16_t(mRaw[mReadPosition] | mRaw[mReadPosition + 1] << 8);
    mReadPosition += 2;
    return value;
}

uint32_t AuthFamilyBuffer::ReadU32()
{
    uint32_t value = 0;
    // Goes from the last byte to the first, so bytes 78 56 34 12 (hex) give 0x12345678.
    for (int i = 3; i >= 0; --i) {
        value = value << 8 | mRaw[mReadPosition + uint32_t(i)];
    }
    mReadPosition += 4;
    return value;
}

void DumpTime(std::ostream& out, uint32_t seconds)
{
    std::time_t when = std::time_t(seconds);
    char text[32];
    out << (ctime_r(&when, text) ? text : "?\n");
}

} // namespace QORAuth
