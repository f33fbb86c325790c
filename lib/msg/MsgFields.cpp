#include "lib/msg/MsgFields.h"

namespace QORMsg {

void EncodeHeader(BaseMessage& message, uint32_t serviceType, uint32_t messageType)
{
    message.SetServiceType(serviceType);
    message.SetMessageType(messageType);
    message.BaseMessage::Encode();
}

void DecodeHeader(BaseMessage& message, uint32_t serviceType, uint32_t messageType, const char* text,
                  const char* file, int32_t line)
{
    message.RewindToBody();
    if (message.ServiceType() != serviceType || message.MessageType() != messageType) {
        throw BadMsgException(message, line, file, text);
    }
}

void CheckLengthField(const BaseMessage& message, size_t count, size_t limit, const char* file, const char* field)
{
    if (count > limit) {
        std::string text = std::string(field) + " is longer than its length field allows!";
        throw BadMsgException(message, 0, file, text.c_str());
    }
}

void WriteShortBytes(BaseMessage& message, const std::string& bytes, const char* file, const char* field)
{
    CheckLengthField(message, bytes.size(), 0xFF, file, field);
    message.WriteU8(uint8_t(bytes.size()));
    WriteRestOfMessage(message, bytes);
}

// count bytes into out (checked first).
static void readBytesInto(BaseMessage& message, uint32_t count, std::string& out)
{
    out.clear();
    if (count) {
        const uint8_t* at = message.ReadBytes(count);
        out.assign(reinterpret_cast<const char*>(at), count);
    }
}

void ReadShortBytes(BaseMessage& message, std::string& out)
{
    readBytesInto(message, message.ReadU8(), out);
}

void WriteLongBytes(BaseMessage& message, const std::string& bytes, const char* file, const char* field)
{
    CheckLengthField(message, bytes.size(), 0xFFFF, file, field);
    message.WriteNarrowString(bytes);
}

void WriteRestOfMessage(BaseMessage& message, const std::string& bytes)
{
    if (!bytes.empty()) {
        message.WriteBytes(uint32_t(bytes.size()), bytes.data());
    }
}

void ReadRestOfMessage(BaseMessage& message, std::string& out)
{
    readBytesInto(message, message.RemainingBytes(), out);
}

void WriteWideField(BaseMessage& message, const std::u16string& text, const char* file, const char* field)
{
    CheckLengthField(message, text.size(), 0xFFFF, file, field);
    message.WriteWideString(text);
}

} // namespace QORMsg
