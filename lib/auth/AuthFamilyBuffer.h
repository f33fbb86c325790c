// Signed records of the authentication service ("family buffers").
//
// Layout, little-endian:
//   offset 0   u16 family number (1 for both record kinds of this library)
//   offset 2   u32 issue time, seconds since 1970-01-01 UTC
//   offset 6   u32 expire time, seconds since 1970-01-01 UTC
//   offset 10  family data (per kind: Auth1PublicKeyBlock.h, Auth1Certificate.h)
//   then       the signature, at least one byte, to the end: the
//              Nyberg-Rueppel/MD5 signature over every byte before it
// Positions and lengths are 16-bit: a record is at most 65535 bytes.
//
// A record object is empty until Unpack succeeds, or until StartRecord,
// PackData and Sign have built one.  The issue and expire times are carried,
// not checked against the clock.
#pragma once
#include <cstdint>
#include <ostream>
#include <vector>

#include "lib/crypt/CryptKeyBase.h"

namespace QORAuth {

class AuthFamilyBuffer {
public:
    static constexpr uint32_t kHeadLength = 10;
    static constexpr uint32_t kMaxLength = 0xFFFF;

    AuthFamilyBuffer() = default;
    AuthFamilyBuffer(const AuthFamilyBuffer&) = default;
    AuthFamilyBuffer& operator=(const AuthFamilyBuffer&) = default;
    virtual ~AuthFamilyBuffer();

    // Families, then expire times, then issue times; negative when this
    // one is smaller, 0 when equal, positive otherwise.
    virtual int Compare(const AuthFamilyBuffer& other) const;
    // The key's verdict on the signature; false for an empty record.
    virtual bool Verify(QORCrypt::PublicKey& key) const;
    virtual uint16_t Family() const = 0;
    // "(Family=<f> RawLen=<n> DataLen=<d>)"
    virtual void Dump(std::ostream& out) const;
    // The shortest record of the kind: its fixed part, plus its variable
    // part unless fixedOnly.
    virtual uint32_t MinLength(bool fixedOnly) const;
    // Appends the family data to the record begun with StartRecord.
    virtual bool PackData();
    // Reads the family data at the read position and moves it on.
    virtual bool UnpackData();
    // Signs every byte of the record so far and appends the signature;
    // false for an empty record or an empty signature.
    virtual bool Sign(QORCrypt::PrivateKey& key);

    // Takes a whole record (length as 16 bits): false, leaving the object
    // empty, when it is too short, of another family, its family data does
    // not fit, or no signature follows.  A key of length 0 inside throws
    // CryptException code 2.
    bool Unpack(const uint8_t* bytes, uint16_t length);
    // Begins a new record: the head of this family with the two times.
    void StartRecord(uint32_t issueTime, uint32_t expireTime);

    const uint8_t* RawBytes() const { return mRaw.data(); }
    uint32_t RawLength() const { return uint32_t(mRaw.size()); }
    uint32_t IssueTime() const { return mIssueTime; }
    uint32_t ExpireTime() const { return mExpireTime; }
    // The signed bytes: where the signature begins.
    uint16_t DataLength() const { return mDataLength; }

protected:
    // Field access for PackData and UnpackData.  The readers assume that
    // MinLength has checked the bytes; Remaining tells how many are left.
    void AppendU16(uint16_t value);
    void AppendU32(uint32_t value);
    void AppendBytes(const uint8_t* bytes, uint32_t length);
    uint16_t ReadU16();
    uint32_t ReadU32();
    uint32_t ReadPosition() const { return mReadPosition; }
    void Skip(uint32_t count) { mReadPosition += count; }
    // True while the read position has not passed the end.
    bool WithinRecord() const { return mReadPosition <= mRaw.size(); }
    void Clear();

    // The sign of a difference, so that large unsigned values never wrap.
    static int Sign64(int64_t difference) { return (difference > 0) - (difference < 0); }

private:
    std::vector<uint8_t> mRaw;
    uint32_t mIssueTime = 0;
    uint32_t mExpireTime = 0;
    uint16_t mDataLength = 0;
    uint32_t mReadPosition = 0;
};

// "Time=" forms of the dumps: the C library's ctime text, which ends with a new line.
void DumpTime(std::ostream& out, uint32_t seconds);

} // namespace QORAuth
