#include "lib/msg/Auth/TMsgAuth1LoginBase2.h"

#include "lib/msg/MsgFields.h"

namespace QORMsg {

static const char* const kSourceFile = "lib\\msg\\Auth\\TMsgAuth1LoginOV";

static void assign(std::vector<uint8_t>& buffer, const uint8_t* bytes, uint32_t length)
{
    if (!bytes || length == 0) {
        buffer.clear();
    } else {
        buffer.assign(bytes, bytes + length);
    }
}

void TMsgAuth1LoginBase2::SetKeyBuffer(const uint8_t* bytes, uint32_t length)
{
    assign(mKeyBuffer, bytes, length);
}

void TMsgAuth1LoginBase2::SetDataBuffer(const uint8_t* bytes, uint32_t length)
{
    assign(mDataBuffer, bytes, length);
}

void TMsgAuth1LoginBase2::ClearBuffers()
{
    mKeyBuffer.clear();
    mDataBuffer.clear();
}

void TMsgAuth1LoginBase2::Decode()
{
    RewindToBody();
    mKeyBlockId = ReadU16();
    uint16_t keyLength = ReadU16();
    const uint8_t* key = keyLength ? ReadBytes(keyLength) : nullptr;
    SetKeyBuffer(key, keyLength);
    uint32_t rest = RemainingBytes();
    SetDataBuffer(rest ? ReadBytes(rest) : nullptr, rest);
}

const uint8_t* TMsgAuth1LoginBase2::Encode()
{
    CheckLengthField(*this, mKeyBuffer.size(), 0xFFFF, kSourceFile, "Key buffer");
    EncodeHeader(*this, ServiceType(), MessageType());
    WriteU16(mKeyBlockId);
    WriteU16(uint16_t(mKeyBuffer.size()));
    if (!mKeyBuffer.empty()) {
        WriteBytes(uint32_t(mKeyBuffer.size()), mKeyBuffer.data());
    }
    if (!mDataBuffer.empty()) {
        WriteBytes(uint32_t(mDataBuffer.size()), mDataBuffer.data());
    }
    return Bytes();
}

void TMsgAuth1LoginBase2::DumpBuffers(std::ostream& out) const
{
    out << "  KeyBlockId=" << mKeyBlockId << std::endl;
    out << "  KeyBufferLen=" << mKeyBuffer.size() << std::endl;
    out << "  DataBufferLen=" << mDataBuffer.size() << std::endl;
}

} // namespace QORMsg
