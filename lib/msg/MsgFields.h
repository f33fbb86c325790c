// Checked field writers and readers shared by the service messages.
//
// A value or a count is written only when its length field can hold it:
// anything longer throws BadMsgException (code 1001) built from the message,
// with the class's source file and "<field> is longer than its length field
// allows!", so the count on the wire always equals what follows it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "lib/msg/tmessage.h"

namespace QORMsg {

// The start of every Encode: the service and message type into the header,
// then the write position just past it.
void EncodeHeader(BaseMessage& message, uint32_t serviceType, uint32_t messageType);
// The start of every Decode: the read position to the first body byte; then
// BadMsgException made from the message (with line, file and text, which may
// be null) unless it has this service and message type.
void DecodeHeader(BaseMessage& message, uint32_t serviceType, uint32_t messageType, const char* text,
                  const char* file, int32_t line);

// Throws unless count <= limit.
void CheckLengthField(const BaseMessage& message, size_t count, size_t limit, const char* file, const char* field);

// A u8 byte count, then the bytes (data types, net addresses).
void WriteShortBytes(BaseMessage& message, const std::string& bytes, const char* file, const char* field);
void ReadShortBytes(BaseMessage& message, std::string& out);
// A u16 byte count, then the bytes.
void WriteLongBytes(BaseMessage& message, const std::string& bytes, const char* file, const char* field);
// The bytes alone, for a last field that runs to the end of the message.
void WriteRestOfMessage(BaseMessage& message, const std::string& bytes);
void ReadRestOfMessage(BaseMessage& message, std::string& out);
// A u16 count of UTF-16 units, then the units.
void WriteWideField(BaseMessage& message, const std::u16string& text, const char* file, const char* field);

} // namespace QORMsg
