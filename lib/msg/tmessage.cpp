/*
 * Stores message bytes in a reference-counted buffer and reads and writes the header and body
 * fields in it. A message object holds a pointer to the buffer; its write calls go through
 * MakeUnique first, while reads act on the shared buffer directly, so holders of one buffer also
 * share one read position. To build a message, call Encode to step over the header and then append
 * the body; to read one, call Decode and then take the fields in the same order. Length decides
 * what counts as content, and reads are checked against it.
 */
#include "lib/msg/tmessage.h"

#include <cstring>
#include <new>

#include <cryptopp/misc.h>

namespace QORMsg {

static const char* const kSourceFile = "lib\\msg\\tmessage";
static const int32_t kCodeBadMessage = 1001;

// ---------------------------------------------------------------- exception

BadMsgException::BadMsgException(int32_t code, int32_t line, const char* file, const char* text)
    : QORException(code, line, file, text)
{
}

BadMsgException::BadMsgException(const BaseMessage& message, int32_t line, const char* file, const char* text)
    : QORException(kCodeBadMessage, line, file)
{
    std::string detail;
    // Header fields of a short message read as 0, so the length is tested first to avoid reporting
    // made-up types.
    if (message.Length() < message.HeaderLength()) {
        detail = "Message header is corrupt!";
    } else {
        detail = "MessageClass=" + std::to_string(message.MessageClass()) +
                 "  MessageType=" + std::to_string(message.MessageType()) +
                 "  ServiceType=" + std::to_string(message.ServiceType());
    }
    detail += "  DataLength=" + std::to_string(message.Length());
    if (text) {
        detail += std::string("  ") + text;
    }
    AppendDetail(detail);
}

// Throws a copy made as BadMsgException, so a handler for this type still catches it when Raise is
// called through a base reference.
void BadMsgException::Raise(int32_t line, const char* file)
{
    Relocate(line, file);
    throw BadMsgException(*this);
}

WireForm WireFormOf(uint8_t firstByte)
{
    switch (firstByte) {
    case 2: return WireForm::EncryptedTMessage;
    case 3: return WireForm::Mini;
    case 4: return WireForm::EncryptedMini;
    case 5: return WireForm::Small;
    case 6: return WireForm::EncryptedSmall;
    case 7:
    case 8: return WireForm::Discarded;
    default: return WireForm::TMessage;
    }
}

// ---------------------------------------------------------------- buffer

// Message bytes may hold a secret (a login record, a decrypted body): they
// are overwritten before their memory goes back.
static void releaseBytes(uint8_t* data, uint32_t capacity)
{
    if (data) {
        // A plain memset before delete[] could be optimized away; this wipe is not. It needs the
        // full capacity, since old content may lie beyond the write position.
        CryptoPP::SecureWipeBuffer(data, capacity);
        delete[] data;
    }
}

RawMsgBuffer::RawMsgBuffer() = default;

// The write position stays 0, so all len bytes count as content at once.
RawMsgBuffer::RawMsgBuffer(uint32_t len, const uint8_t* data)
{
    if (len > 0) {
        Allocate(len);
        if (data) {
            std::memcpy(mData, data, len);
        }
    }
}

// The scratch strings are not copied, so a reference returned by a scratch read still belongs to
// the old buffer.
RawMsgBuffer::RawMsgBuffer(const RawMsgBuffer& other)
    : mCapacity(other.mCapacity), mRead(other.mRead), mWrite(other.mWrite)
{
    if (mCapacity) {
        mData = new uint8_t[mCapacity];
        std::memcpy(mData, other.mData, mCapacity);
    }
}

RawMsgBuffer::~RawMsgBuffer()
{
    releaseBytes(mData, mCapacity);
    CryptoPP::SecureWipeBuffer(mNarrowScratch.data(), mNarrowScratch.size());
    CryptoPP::SecureWipeBuffer(mWideScratch.data(), mWideScratch.size());
}

// A block of the right size is kept with its old bytes; only a newly made block is zeroed.
// Pointers into a replaced block become invalid.
void RawMsgBuffer::Allocate(uint32_t n)
{
    if (n != mCapacity || !mData) {
        releaseBytes(mData, mCapacity);
        mData = n ? new uint8_t[n]() : nullptr;
        mCapacity = n;
    }
    mGrowMultiplier = 1;
    mRead = 0;
    mWrite = 0;
}

void RawMsgBuffer::Grow(uint32_t capacity)
{
    // The new block is made before the old one is released, so a failed allocation leaves the
    // buffer as it was.
    uint8_t* block = new uint8_t[capacity]();
    if (mData) {
        std::memcpy(block, mData, mCapacity < capacity ? mCapacity : capacity);
    }
    releaseBytes(mData, mCapacity);
    mData = block;
    mCapacity = capacity;
}

// Grows from the capacity, not from the write position. With capacity 3, write position 3 and n =
// 2, growExtra gives 3 + 2 + 512 = 517 bytes and doubles the multiplier, so the next growth adds
// 1024. With growAtStart a buffer whose write position is 0 grows even if n bytes would fit,
// because its whole capacity already counts as content. The write position itself is left for the
// caller to move.
uint8_t* RawMsgBuffer::Reserve(uint32_t n, bool growExtra, bool growAtStart)
{
    if (!mData) {
        Allocate(n);
        return mData;
    }
    bool atStart = mWrite == 0;
    if ((growAtStart && atStart) || uint64_t(mWrite) + n > mCapacity) {
        // Summed in 64 bits so that a total above the 32-bit range is seen and refused below
        // instead of wrapping to a small block.
        uint64_t capacity = uint64_t(mCapacity) + n;
        if (growExtra) {
            capacity += uint64_t(512) * uint64_t(mGrowMultiplier);
            if (mGrowMultiplier < (1 << 30)) {
                mGrowMultiplier *= 2;
            }
        }
        if (capacity > UINT32_MAX) {
            throw std::bad_alloc();
        }
        if (capacity != 0) {
            Grow(uint32_t(capacity));
        }
    }
    return mData + mWrite;
}

void RawMsgBuffer::Clear()
{
    releaseBytes(mData, mCapacity);
    mData = nullptr;
    mCapacity = 0;
    mRead = 0;
    mWrite = 0;
    mGrowMultiplier = 1;
}

// A write position of 0 means "all of the block", so a message is empty only when its capacity is
// 0, as after Clear. Once something is written, spare bytes from growth are left out: 5 bytes
// written into a block of 517 give a length of 5.
uint32_t RawMsgBuffer::Length() const
{
    return mWrite > 0 ? mWrite : mCapacity;
}

void RawMsgBuffer::WriteU8(uint8_t value)
{
    uint8_t* at = Reserve(1, true, true);
    at[0] = value;
    mWrite += 1;
}

void RawMsgBuffer::WriteU16(uint16_t value)
{
    uint8_t* at = Reserve(2, true, true);
    at[0] = uint8_t(value);
    at[1] = uint8_t(value >> 8);
    mWrite += 2;
}

void RawMsgBuffer::WriteU32(uint32_t value)
{
    uint8_t* at = Reserve(4, true, true);
    for (int i = 0; i < 4; ++i) {
        at[i] = uint8_t(value >> (8 * i));
    }
    mWrite += 4;
}

// src must not point into this buffer, since Reserve may release the block before the copy. It may
// be null when len is 0.
void RawMsgBuffer::WriteBytes(uint32_t len, const void* src, bool growExtra, bool growAtStart)
{
    uint8_t* at = Reserve(len, growExtra, growAtStart);
    if (len) {
        std::memcpy(at, src, len);
    }
    mWrite += len;
}

// Passes over bytes without changing them. Growth at the start is off, so a header already in
// place is stepped over and the block keeps its size.
void RawMsgBuffer::SkipWrite(uint32_t n)
{
    Reserve(n, false, false);
    mWrite += n;
}

void RawMsgBuffer::WriteNarrowString(const std::string& text)
{
    uint16_t count = uint16_t(text.size());
    WriteU16(count);
    if (count) {
        WriteBytes(count, text.data(), true, true);
    }
}

void RawMsgBuffer::WriteWideString(const std::u16string& text)
{
    uint16_t count = uint16_t(text.size());
    WriteU16(count);
    if (count) {
        // Room for the whole text is taken once, then each unit is split by hand, which gives low
        // byte first on any host: 0x20AC is stored as AC 20.
        uint8_t* at = Reserve(2u * count, true, true);
        for (uint32_t i = 0; i < count; ++i) {
            at[2 * i] = uint8_t(text[i]);
            at[2 * i + 1] = uint8_t(text[i] >> 8);
        }
        mWrite += 2u * count;
    }
}

void RawMsgBuffer::CheckRead(uint32_t n) const
{
    // The 64-bit sum cannot wrap for a huge n. The limit is Length, so unused growth space is
    // never read as content: read position 3, length 5 and n = 3 gives 6 > 5 and throws.
    if (uint64_t(mRead) + n > Length()) {
        throw BadMsgException(kCodeBadMessage, 311, kSourceFile, "Attempt to read past end of message!");
    }
}

uint32_t RawMsgBuffer::RemainingBytes() const
{
    uint32_t length = Length();
    // The read position may lie past the end after SetReadOffset or a shortened message; that
    // gives 0 rather than a wrapped difference.
    return mRead < length ? length - mRead : 0;
}

uint8_t RawMsgBuffer::ReadU8()
{
    CheckRead(1);
    return mData[mRead++];
}

uint16_t RawMsgBuffer::ReadU16()
{
    // The check comes before the position moves, so a failed read leaves it where it was.
    CheckRead(2);
    uint16_t value = uint16_t(mData[mRead] | (mData[mRead + 1] << 8));
    mRead += 2;
    return value;
}

uint32_t RawMsgBuffer::ReadU32()
{
    CheckRead(4);
    uint32_t value = 0;
    // Runs from the last byte to the first, as the highest byte is stored last: 04 03 02 01 gives
    // 0x01020304.
    for (int i = 3; i >= 0; --i) {
        value = (value << 8) | mData[mRead + i];
    }
    mRead += 4;
    return value;
}

// Returns a pointer into the buffer, not a copy. It holds only until the block is replaced or
// released, for example by a write that grows it. An empty buffer with n = 0 gives null.
const uint8_t* RawMsgBuffer::ReadBytes(uint32_t n)
{
    CheckRead(n);
    const uint8_t* at = mData ? mData + mRead : nullptr;
    mRead += n;
    return at;
}

void RawMsgBuffer::ReadNarrowString(std::string& out)
{
    // Cleared first, so a count of 0 or a failed read leaves out empty. If the bytes after the
    // count are missing, the read position has already passed the count.
    out.clear();
    uint16_t count = ReadU16();
    if (count) {
        const uint8_t* at = ReadBytes(count);
        out.assign(reinterpret_cast<const char*>(at), count);
    }
}

void RawMsgBuffer::ReadWideString(std::u16string& out)
{
    out.clear();
    uint16_t count = ReadU16();
    if (count) {
        // The count is in units, so twice as many bytes are checked and consumed.
        const uint8_t* at = ReadBytes(2u * count);
        out.resize(count);
        for (uint32_t i = 0; i < count; ++i) {
            out[i] = char16_t(at[2 * i] | (at[2 * i + 1] << 8));
        }
    }
}

const std::string& RawMsgBuffer::ReadNarrowString()
{
    ReadNarrowString(mNarrowScratch);
    return mNarrowScratch;
}

const std::u16string& RawMsgBuffer::ReadWideString()
{
    ReadWideString(mWideScratch);
    return mWideScratch;
}

// ---------------------------------------------------------------- holder

TRawMsg::TRawMsg() : mBuffer(new RawMsgBuffer()) {}

TRawMsg::TRawMsg(uint32_t len, const uint8_t* data) : mBuffer(new RawMsgBuffer(len, data)) {}

TRawMsg::TRawMsg(const TRawMsg& other) : mBuffer(other.mBuffer)
{
    ++mBuffer->mRefCount;
}

// The new count goes up before the old one goes down. On self-assignment a count of 1 goes to 2
// and back to 1; the other order would delete the buffer still in use.
TRawMsg& TRawMsg::operator=(const TRawMsg& other)
{
    RawMsgBuffer* old = mBuffer;
    ++other.mBuffer->mRefCount;
    mBuffer = other.mBuffer;
    if (--old->mRefCount < 1) {
        delete old;
    }
    return *this;
}

TRawMsg::~TRawMsg()
{
    if (--mBuffer->mRefCount < 1) {
        delete mBuffer;
    }
}

// Cheap, since only the holder is new: the buffer is shared until one side writes.
std::unique_ptr<TRawMsg> TRawMsg::Clone() const
{
    return std::make_unique<TRawMsg>(*this);
}

void TRawMsg::Decode() {}

const uint8_t* TRawMsg::Encode()
{
    return Bytes();
}

void TRawMsg::MakeUnique()
{
    if (mBuffer->mRefCount.load() > 1) {
        RawMsgBuffer* copy = new RawMsgBuffer(*mBuffer);
        // Another holder may let go between the test above and this decrement, so this one may
        // turn out to be the last and must then delete the old buffer.
        if (--mBuffer->mRefCount < 1) {
            delete mBuffer;
        }
        mBuffer = copy;
    }
}

void TRawMsg::WriteU8(uint8_t value)
{
    // Unsharing must come before the write, or the change would show in every other holder. The
    // other writers here do the same.
    MakeUnique();
    mBuffer->WriteU8(value);
}

void TRawMsg::WriteU16(uint16_t value)
{
    MakeUnique();
    mBuffer->WriteU16(value);
}

void TRawMsg::WriteU32(uint32_t value)
{
    MakeUnique();
    mBuffer->WriteU32(value);
}

void TRawMsg::WriteBytes(uint32_t len, const void* src, bool growExtra, bool growAtStart)
{
    MakeUnique();
    mBuffer->WriteBytes(len, src, growExtra, growAtStart);
}

void TRawMsg::WriteNarrowString(const std::string& text)
{
    MakeUnique();
    mBuffer->WriteNarrowString(text);
}

void TRawMsg::WriteWideString(const std::u16string& text)
{
    MakeUnique();
    mBuffer->WriteWideString(text);
}

void TRawMsg::Clear()
{
    MakeUnique();
    mBuffer->Clear();
}

// ---------------------------------------------------------------- base message

BaseMessage::BaseMessage(uint8_t messageClass, const uint8_t* header, uint32_t headerLength)
    : TRawMsg(headerLength, header), mMessageClass(messageClass)
{
}

// A length shorter than the header is accepted here; it shows up later, when Decode throws or a
// header field reads as 0.
BaseMessage::BaseMessage(uint8_t messageClass, uint32_t len, const uint8_t* data)
    : TRawMsg(len, data), mMessageClass(messageClass)
{
}

BaseMessage::BaseMessage(uint8_t messageClass, const BaseMessage& other)
    : TRawMsg(other), mMessageClass(messageClass)
{
}

void BaseMessage::Decode()
{
    RewindToBody();
}

void BaseMessage::RewindToBody()
{
    Buf().SetReadOffset(0);
    // Reading the header away, rather than setting the offset, is what makes a short message
    // throw.
    Buf().ReadBytes(HeaderLength());
}

// Rewinds the write position, so Length falls to the header length (3 for a mini message) until
// body fields are appended. Appending to a new message without this call would write over its
// header, because its write position is still 0.
const uint8_t* BaseMessage::Encode()
{
    MakeUnique();
    Buf().SetWriteOffset(0);
    Buf().SkipWrite(HeaderLength());
    return Bytes();
}

void BaseMessage::ResetBuffer()
{
    MakeUnique();
    Buf().Allocate(HeaderLength());
}

void BaseMessage::ReserveLength(uint32_t total)
{
    if (total < HeaderLength() || total > kMaxLength) {
        std::string text = "MsgLen=" + std::to_string(total);
        throw BadMsgException(kCodeBadMessage, 431, kSourceFile, text.c_str());
    }
    MakeUnique();
    // Reaches total only from a buffer of exactly the header's size with its write position at 0,
    // as in a new message: header 3 and total 10 reserve 7 more, giving capacity and Length 10.
    Buf().Reserve(total - HeaderLength(), false, true);
}

// Unshares first, as the caller may write through the pointer. With a capacity equal to the header
// length it points just past the block, and there is no byte to access.
uint8_t* BaseMessage::Body()
{
    MakeUnique();
    return Buf().Capacity() >= HeaderLength() ? Buf().Start() + HeaderLength() : nullptr;
}

const uint8_t* BaseMessage::Body() const
{
    return Buffer().Capacity() >= HeaderLength() ? Buffer().Start() + HeaderLength() : nullptr;
}

uint32_t BaseMessage::HeaderField(uint32_t offset, uint32_t size) const
{
    const RawMsgBuffer& buffer = Buffer();
    if (uint64_t(offset) + size > buffer.Capacity()) {
        return 0;
    }
    uint32_t value = 0;
    // Counts down with the test before the decrement, since an unsigned index never gets below 0.
    // Bytes 34 12 give 0x1234.
    for (uint32_t i = size; i-- > 0;) {
        value = (value << 8) | buffer.Start()[offset + i];
    }
    return value;
}

void BaseMessage::SetHeaderField(uint32_t offset, uint32_t size, uint32_t value)
{
    MakeUnique();
    RawMsgBuffer& buffer = Buf();
    if (buffer.Capacity() < HeaderLength()) {
        // A cleared or truncated message gets its header back before the field goes in.
        uint32_t read = buffer.ReadOffset();
        uint32_t write = buffer.WriteOffset();
        uint32_t kept = buffer.Capacity();
        // Copied aside because Allocate releases the old block, and it also resets both positions,
        // which are put back below.
        std::string old(reinterpret_cast<const char*>(buffer.Start()), kept);
        buffer.Allocate(HeaderLength());
        std::memcpy(buffer.Start(), old.data(), kept);
        // The type byte is filled in only when no old byte survived. Class 0 is left out because
        // its first byte belongs to the service type.
        if (kept == 0 && mMessageClass != 0) {
            buffer.Start()[0] = uint8_t(PlainHeaderType());
        }
        buffer.SetReadOffset(read);
        buffer.SetWriteOffset(write);
    }
    for (uint32_t i = 0; i < size; ++i) {
        // Only the low size bytes are stored: 0x102 in a one-byte field becomes 02.
        buffer.Start()[offset + i] = uint8_t(value >> (8 * i));
    }
}

void BaseMessage::Dump(std::ostream&) const {}

void BaseMessage::DumpHeader(std::ostream& out, const char* title, bool withHeaderType) const
{
    out << title << std::endl;
    out << "  Data Size: " << Length() << std::endl;
    if (withHeaderType) {
        out << "  HeaderType: " << HeaderType() << std::endl;
    }
    out << "  ServiceType: " << ServiceType() << std::endl;
    out << "  MessageType: " << MessageType() << std::endl;
}

// ---------------------------------------------------------------- the three forms

static const uint8_t kMiniHeader[3] = {3, 0, 0};
static const uint8_t kSmallHeader[5] = {5, 0, 0, 0, 0};
static const uint8_t kTHeader[8] = {0, 0, 0, 0, 0, 0, 0, 0};

MiniMessage::MiniMessage() : BaseMessage(1, kMiniHeader, 3) {}
MiniMessage::MiniMessage(uint32_t len, const uint8_t* data) : BaseMessage(1, len, data) {}
// Takes the bytes as they are: the class becomes 1 whatever form other has, so the caller must
// know the form matches.
MiniMessage::MiniMessage(const BaseMessage& other) : BaseMessage(1, other) {}

std::unique_ptr<TRawMsg> MiniMessage::Clone() const
{
    return std::make_unique<MiniMessage>(*this);
}

void MiniMessage::Dump(std::ostream& out) const
{
    DumpHeader(out, "MiniMessage Dump:", true);
}

SmallMessage::SmallMessage() : BaseMessage(2, kSmallHeader, 5) {}
SmallMessage::SmallMessage(uint32_t len, const uint8_t* data) : BaseMessage(2, len, data) {}
SmallMessage::SmallMessage(const BaseMessage& other) : BaseMessage(2, other) {}

std::unique_ptr<TRawMsg> SmallMessage::Clone() const
{
    return std::make_unique<SmallMessage>(*this);
}

void SmallMessage::Dump(std::ostream& out) const
{
    DumpHeader(out, "SmallMessage Dump:", true);
}

TMessage::TMessage() : BaseMessage(0, kTHeader, 8) {}
TMessage::TMessage(uint32_t len, const uint8_t* data) : BaseMessage(0, len, data) {}
TMessage::TMessage(const BaseMessage& other) : BaseMessage(0, other) {}

std::unique_ptr<TRawMsg> TMessage::Clone() const
{
    return std::make_unique<TMessage>(*this);
}

void TMessage::Dump(std::ostream& out) const
{
    // No header type line, because for this form it would repeat the service type.
    DumpHeader(out, "TMessage Dump:", false);
}

} // namespace QORMsg
