// Service messages: a header of one of three forms, then a body that runs to
// the end of the message.  All numbers are little-endian.
//
//   form         class  header  header bytes
//   TMessage       0      8     u32 service type, u32 message type
//   MiniMessage    1      3     u8 header type (3), u8 service, u8 message
//   SmallMessage   2      5     u8 header type (5), u16 service, u16 message
//
// The first byte of a received message tells its form: 3 plain mini, 4
// encrypted mini, 5 plain small, 6 encrypted small, 7 and 8 a form this
// system never builds (discarded), anything else a T message (whose first
// byte is the low byte of its service type; 2 marks an encrypted T message,
// which is refused).
//
// Body fields: u8/u16/u32 (signed values as their two's-complement bits);
// raw bytes; narrow strings as a u16 byte count and the bytes; wide strings
// as a u16 count of UTF-16 units and the units.  Strings carry no terminator.
//
// A message holds a RawMsgBuffer shared by its copies: copying never copies
// the bytes, and the first change through one holder gives it a private copy.
// Every read checks the remaining length first and throws BadMsgException
// ("Attempt to read past end of message!") instead of reading past the end.
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>

#include "lib/common/QORException.h"

namespace QORMsg {

class BaseMessage;

// Malformed message (code 1001).
class BadMsgException : public QORCommon::QORException {
public:
    BadMsgException(int32_t code, int32_t line, const char* file, const char* text = nullptr);
    // Detail "MessageClass=..  MessageType=..  ServiceType=.." (or "Message
    // header is corrupt!" when the message is shorter than its header), then
    // "  DataLength=<length>" and, when given, two spaces and text.
    BadMsgException(const BaseMessage& message, int32_t line, const char* file, const char* text = nullptr);
    [[noreturn]] void Raise(int32_t line = 0, const char* file = nullptr) override;
};

// What the first byte of a received message says about it.
enum class WireForm { TMessage, EncryptedTMessage, Mini, EncryptedMini, Small, EncryptedSmall, Discarded };
WireForm WireFormOf(uint8_t firstByte);

// The bytes of a message and its read and write positions.  While the write
// position is at the start the whole capacity counts as content (a buffer
// filled from received bytes, or a header written in place).
class RawMsgBuffer {
public:
    RawMsgBuffer();
    // A buffer of len bytes, copied from data when given (zeros otherwise).
    RawMsgBuffer(uint32_t len, const uint8_t* data);
    // Deep copy: same bytes and positions, count 1, multiplier 1.
    RawMsgBuffer(const RawMsgBuffer& other);
    RawMsgBuffer& operator=(const RawMsgBuffer&) = delete;
    ~RawMsgBuffer();

    // A block of n zero bytes (kept when n is the capacity already); both
    // positions at the start, multiplier 1.
    void Allocate(uint32_t n);
    // Room for n more bytes at the write position; returns the write position.
    uint8_t* Reserve(uint32_t n, bool growExtra, bool growAtStart);
    void Clear();
    uint32_t Length() const;
    uint32_t Capacity() const { return mCapacity; }
    uint8_t* Start() { return mData; }
    const uint8_t* Start() const { return mData; }
    uint32_t ReadOffset() const { return mRead; }
    uint32_t WriteOffset() const { return mWrite; }
    void SetReadOffset(uint32_t offset) { mRead = offset; }
    void SetWriteOffset(uint32_t offset) { mWrite = offset; }

    void WriteU8(uint8_t value);
    void WriteU16(uint16_t value);
    void WriteU32(uint32_t value);
    void WriteBytes(uint32_t len, const void* src, bool growExtra, bool growAtStart);
    void SkipWrite(uint32_t n);
    void WriteNarrowString(const std::string& text);
    void WriteWideString(const std::u16string& text);

    uint8_t ReadU8();
    uint16_t ReadU16();
    uint32_t ReadU32();
    const uint8_t* ReadBytes(uint32_t n);
    void ReadNarrowString(std::string& out);
    void ReadWideString(std::u16string& out);
    // Into the buffer's scratch string, which the next such read replaces.
    const std::string& ReadNarrowString();
    const std::u16string& ReadWideString();
    uint32_t RemainingBytes() const;
    // Throws BadMsgException unless n more bytes can be read.
    void CheckRead(uint32_t n) const;

    std::atomic<int32_t> mRefCount{1};

private:
    void Grow(uint32_t capacity);

    int32_t mGrowMultiplier = 1;
    uint8_t* mData = nullptr;
    uint32_t mCapacity = 0;
    uint32_t mRead = 0;
    uint32_t mWrite = 0;
    std::string mNarrowScratch;
    std::u16string mWideScratch;
};

// Holder of a shared RawMsgBuffer.
class TRawMsg {
public:
    TRawMsg();
    TRawMsg(uint32_t len, const uint8_t* data);
    TRawMsg(const TRawMsg& other);
    TRawMsg& operator=(const TRawMsg& other);
    virtual ~TRawMsg();
    virtual std::unique_ptr<TRawMsg> Clone() const;
    virtual void Decode();
    // Writes the fields (nothing here) and returns the bytes, header included.
    virtual const uint8_t* Encode();

    const uint8_t* Bytes() const { return mBuffer->Start(); }
    uint32_t Length() const { return mBuffer->Length(); }
    // Gives this holder a private copy of a shared buffer.
    void MakeUnique();
    // Holders that share this buffer, this one included.
    int32_t ShareCount() const { return mBuffer->mRefCount.load(); }
    const RawMsgBuffer& Buffer() const { return *mBuffer; }

    void WriteU8(uint8_t value);
    void WriteU16(uint16_t value);
    void WriteU32(uint32_t value);
    void WriteBytes(uint32_t len, const void* src, bool growExtra = true, bool growAtStart = true);
    void WriteNarrowString(const std::string& text);
    void WriteWideString(const std::u16string& text);
    void Clear();

    uint8_t ReadU8() { return mBuffer->ReadU8(); }
    uint16_t ReadU16() { return mBuffer->ReadU16(); }
    uint32_t ReadU32() { return mBuffer->ReadU32(); }
    const uint8_t* ReadBytes(uint32_t n) { return mBuffer->ReadBytes(n); }
    void ReadNarrowString(std::string& out) { mBuffer->ReadNarrowString(out); }
    void ReadWideString(std::u16string& out) { mBuffer->ReadWideString(out); }
    const std::string& ReadNarrowString() { return mBuffer->ReadNarrowString(); }
    const std::u16string& ReadWideString() { return mBuffer->ReadWideString(); }
    uint32_t RemainingBytes() const { return mBuffer->RemainingBytes(); }

protected:
    RawMsgBuffer& Buf() { return *mBuffer; }

private:
    RawMsgBuffer* mBuffer;
};

// A message of one of the three header forms.
class BaseMessage : public TRawMsg {
public:
    BaseMessage(const BaseMessage& other) = default;
    BaseMessage& operator=(const BaseMessage& other) = default;
    ~BaseMessage() override = default;

    // Read position to the first body byte; throws when the message is
    // shorter than its header.
    void Decode() override;
    // Write position just past the header (whose bytes are kept); returns the bytes.
    const uint8_t* Encode() override;
    virtual void RewindToBody();
    // The buffer becomes exactly the header's size, positions at the start.
    virtual void ResetBuffer();
    // Makes the message exactly total bytes long, for filling through Body;
    // throws "MsgLen=<total>" outside [HeaderLength, 131068].
    virtual void ReserveLength(uint32_t total);
    // The first byte after the header, or null when the message is shorter.
    virtual uint8_t* Body();
    virtual const uint8_t* Body() const;
    virtual uint32_t HeaderLength() const = 0;
    virtual uint32_t HeaderType() const = 0;
    virtual uint32_t PlainHeaderType() const = 0;
    virtual uint32_t EncryptedHeaderType() const = 0;
    virtual uint32_t ServiceType() const = 0;
    virtual uint32_t MessageType() const = 0;
    virtual void SetServiceType(uint32_t type) = 0;
    virtual void SetMessageType(uint32_t type) = 0;
    virtual void Dump(std::ostream& out) const;
    // True when Dump shows what no log may hold (a password, a game advert,
    // chat text, game data): such a dump is never written to a log.
    virtual bool DumpIsPrivate() const { return false; }

    uint8_t MessageClass() const { return mMessageClass; }

    static constexpr uint32_t kMaxLength = 0x1FFFC;

protected:
    // A buffer of exactly the header's size holding header in place.
    BaseMessage(uint8_t messageClass, const uint8_t* header, uint32_t headerLength);
    BaseMessage(uint8_t messageClass, uint32_t len, const uint8_t* data);
    // Shares the buffer of other under this message class.
    BaseMessage(uint8_t messageClass, const BaseMessage& other);
    // Header fields read in place; 0 when the message is too short.
    uint32_t HeaderField(uint32_t offset, uint32_t size) const;
    void SetHeaderField(uint32_t offset, uint32_t size, uint32_t value);
    void DumpHeader(std::ostream& out, const char* title, bool withHeaderType) const;

private:
    uint8_t mMessageClass;
};

class MiniMessage : public BaseMessage {
public:
    MiniMessage();
    MiniMessage(uint32_t len, const uint8_t* data);
    // Shares the buffer of a message of the same form.
    MiniMessage(const BaseMessage& other);
    MiniMessage(const MiniMessage& other) = default;
    MiniMessage& operator=(const MiniMessage& other) = default;
    std::unique_ptr<TRawMsg> Clone() const override;
    uint32_t HeaderLength() const override { return 3; }
    uint32_t HeaderType() const override { return HeaderField(0, 1); }
    uint32_t PlainHeaderType() const override { return 3; }
    uint32_t EncryptedHeaderType() const override { return 4; }
    uint32_t ServiceType() const override { return HeaderField(1, 1); }
    uint32_t MessageType() const override { return HeaderField(2, 1); }
    void SetServiceType(uint32_t type) override { SetHeaderField(1, 1, type); }
    void SetMessageType(uint32_t type) override { SetHeaderField(2, 1, type); }
    void Dump(std::ostream& out) const override;
};

class SmallMessage : public BaseMessage {
public:
    SmallMessage();
    SmallMessage(uint32_t len, const uint8_t* data);
    SmallMessage(const BaseMessage& other);
    SmallMessage(const SmallMessage& other) = default;
    SmallMessage& operator=(const SmallMessage& other) = default;
    std::unique_ptr<TRawMsg> Clone() const override;
    uint32_t HeaderLength() const override { return 5; }
    uint32_t HeaderType() const override { return HeaderField(0, 1); }
    uint32_t PlainHeaderType() const override { return 5; }
    uint32_t EncryptedHeaderType() const override { return 6; }
    uint32_t ServiceType() const override { return HeaderField(1, 2); }
    uint32_t MessageType() const override { return HeaderField(3, 2); }
    void SetServiceType(uint32_t type) override { SetHeaderField(1, 2, type); }
    void SetMessageType(uint32_t type) override { SetHeaderField(3, 2, type); }
    void Dump(std::ostream& out) const override;
};

class TMessage : public BaseMessage {
public:
    TMessage();
    TMessage(uint32_t len, const uint8_t* data);
    TMessage(const BaseMessage& other);
    TMessage(const TMessage& other) = default;
    TMessage& operator=(const TMessage& other) = default;
    std::unique_ptr<TRawMsg> Clone() const override;
    uint32_t HeaderLength() const override { return 8; }
    uint32_t HeaderType() const override { return ServiceType(); }
    uint32_t PlainHeaderType() const override { return HeaderType(); }
    uint32_t EncryptedHeaderType() const override { return 2; }
    uint32_t ServiceType() const override { return HeaderField(0, 4); }
    uint32_t MessageType() const override { return HeaderField(4, 4); }
    void SetServiceType(uint32_t type) override { SetHeaderField(0, 4, type); }
    void SetMessageType(uint32_t type) override { SetHeaderField(4, 4, type); }
    void Dump(std::ostream& out) const override;
};

} // namespace QORMsg
