// The base of every message between a client and a routing server: a mini
// message (3-byte header) of service type 2.
//
// Field forms of the routing bodies, all little-endian:
//   client id    u16
//   client name  u16 byte count, then the bytes (opaque to the library)
//   wide text    u16 count of UTF-16 units, then the units
//   data type    u8 byte count, then the bytes
//   data         u16 byte count and the bytes, or every byte to the end
//   status       s16, 0 success
//   bool         one byte, written 0 or 1; any non-zero byte reads true
//   flags byte   bit 0 the first named flag, bit 1 the second, bit 2 the
//                third; other bits written 0 and ignored when read
// A body that ends with an addressee list or with data to the end takes
// every remaining byte; any other body ignores bytes after its last field.
//
// Every concrete class offers: a default constructor (a new message of its
// type with the field defaults); a constructor from a received MiniMessage,
// which shares its buffer and decodes it (a wrong service or message type or
// a short body throws BadMsgException and no object is made); copy (shares
// the buffer, copies the fields); Clone; Encode, which rewrites the body
// from its first byte, so it may be called again after fields change; and
// Decode.  Dump writes the header lines, then one line per field.  A value
// longer than its length field throws from Encode (MsgFields.h).
#pragma once
#include <cstdint>
#include <ostream>
#include <string>

#include "lib/msg/tmessage.h"

namespace QORMsg {

class RoutingServerMessage : public MiniMessage {
public:
    ~RoutingServerMessage() override;

    static constexpr uint8_t kServiceType = 2;

    // Dump form of a byte string: "[", each byte in lower-case hexadecimal
    // without leading zeros, one blank apart, then " (" the printable bytes
    // ")" when there are any, then "]": 48 69 0A prints [48 69 a (Hi)].
    static void DumpBytes(std::ostream& out, const std::string& bytes);
    // Dump form of a wide text: its Windows-1252 bytes.
    static void DumpWide(std::ostream& out, const std::u16string& text);

protected:
    explicit RoutingServerMessage(uint8_t messageType);
    explicit RoutingServerMessage(const MiniMessage& received);
    RoutingServerMessage(const RoutingServerMessage& other) = default;
    RoutingServerMessage& operator=(const RoutingServerMessage& other) = default;

    // Service 2 and messageType into the header, write position after it.
    void BeginEncode(uint8_t messageType);
    // Read position to the first body byte; throws BadMsgException made from
    // the message with text, file and line unless it is service 2 and messageType.
    void BeginDecode(uint8_t messageType, const char* text, const char* file, int32_t line);

    void WriteClientId(uint16_t id);
    // Client and host names: a u16 byte count, then the bytes.
    void WriteClientName(const std::string& name);
    void WriteWideText(const std::u16string& text);
    uint16_t ReadClientId();
    // Replaces name with the bytes read (a count of 0 empties it).
    void ReadClientName(std::string& name);
    void ReadWideText(std::u16string& text);
};

} // namespace QORMsg
