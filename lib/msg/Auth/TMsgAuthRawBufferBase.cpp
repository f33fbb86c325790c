#include "lib/msg/Auth/TMsgAuthRawBufferBase.h"

namespace QORMsg {

void TMsgAuthRawBufferBase::SetRawBuffer(const uint8_t* bytes, uint16_t length)
{
    if (!bytes || length == 0) {
        mRawBuffer.clear();
    } else {
        mRawBuffer.assign(bytes, bytes + length);
    }
}

void TMsgAuthRawBufferBase::PackRawBuffer()
{
    WriteU16(uint16_t(mRawBuffer.size()));
    if (!mRawBuffer.empty()) {
        WriteBytes(uint32_t(mRawBuffer.size()), mRawBuffer.data());
    }
}

void TMsgAuthRawBufferBase::UnpackRawBuffer()
{
    uint16_t length = ReadU16();
    mRawBuffer.clear();
    if (length) {
        const uint8_t* bytes = ReadBytes(length);
        mRawBuffer.assign(bytes, bytes + length);
    }
}

void TMsgAuthRawBufferBase::Dump(std::ostream& out) const
{
    TMessage::Dump(out);
    out << "  RawBufferLen=" << mRawBuffer.size() << std::endl;
}

} // namespace QORMsg
