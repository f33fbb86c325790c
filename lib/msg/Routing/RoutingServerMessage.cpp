/*
 * Gives the concrete routing messages their shared header handling and field codecs. Encoding
 * starts with BeginEncode and then calls the Write helpers in body order; decoding starts with
 * BeginDecode and mirrors that order with the Read helpers, because the fields carry no tags and
 * only their position tells them apart.
 */
#include "lib/msg/Routing/RoutingServerMessage.h"

#include "lib/common/StringConv.h"
#include "lib/msg/MsgFields.h"

namespace QORMsg {

static const char* const kSourceFile = "lib\\msg\\Routing\\RoutingServerMessage";

RoutingServerMessage::RoutingServerMessage(uint8_t messageType)
{
    SetServiceType(kServiceType);
    SetMessageType(messageType);
}

RoutingServerMessage::RoutingServerMessage(const MiniMessage& received) : MiniMessage(received) {}

RoutingServerMessage::~RoutingServerMessage() = default;

void RoutingServerMessage::BeginEncode(uint8_t messageType)
{
    EncodeHeader(*this, kServiceType, messageType);
}

void RoutingServerMessage::BeginDecode(uint8_t messageType, const char* text, const char* file, int32_t line)
{
    DecodeHeader(*this, kServiceType, messageType, text, file, line);
}

void RoutingServerMessage::WriteClientId(uint16_t id)
{
    WriteU16(id);
}

void RoutingServerMessage::WriteClientName(const std::string& name)
{
    WriteLongBytes(*this, name, kSourceFile, "Name");
}

void RoutingServerMessage::WriteWideText(const std::u16string& text)
{
    WriteWideField(*this, text, kSourceFile, "Text");
}

uint16_t RoutingServerMessage::ReadClientId()
{
    return ReadU16();
}

void RoutingServerMessage::ReadClientName(std::string& name)
{
    ReadNarrowString(name);
}

void RoutingServerMessage::ReadWideText(std::u16string& text)
{
    ReadWideString(text);
}

void RoutingServerMessage::DumpBytes(std::ostream& out, const std::string& bytes)
{
    out << "[" << std::hex;
    std::string printable;
    for (size_t i = 0; i < bytes.size(); ++i) {
        // Going through unsigned char keeps bytes of 0x80 and above from turning negative, and
        // unsigned() makes the stream print a number instead of a character.
        unsigned char byte = static_cast<unsigned char>(bytes[i]);
        out << (i ? " " : "") << unsigned(byte);
        if (byte >= 0x20 && byte <= 0x7E) {
            printable += char(byte);
        }
    }
    // Hex mode sticks to the stream, so decimal is put back for whatever the caller prints next.
    out << std::dec;
    if (!printable.empty()) {
        out << " (" << printable << ")";
    }
    out << "]";
}

void RoutingServerMessage::DumpWide(std::ostream& out, const std::u16string& text)
{
    out << QORCommon::WStringToString(text);
}

} // namespace QORMsg
