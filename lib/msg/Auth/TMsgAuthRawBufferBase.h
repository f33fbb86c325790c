// The base of the authentication messages whose body is one byte block:
//   u16 length n, then n bytes (none when n is 0)
// The message keeps its own copy of the block, whether it was set or
// decoded, so the bytes outlive every later encoding of the message.
#pragma once
#include <cstdint>
#include <vector>

#include "lib/msg/tmessage.h"

namespace QORMsg {

class TMsgAuthRawBufferBase : public TMessage {
public:
    TMsgAuthRawBufferBase() = default;
    explicit TMsgAuthRawBufferBase(const TMessage& received) : TMessage(received) {}

    // A copy of the bytes; null or length 0 empties the block.
    void SetRawBuffer(const uint8_t* bytes, uint16_t length);
    // The header, then the block's length.
    void Dump(std::ostream& out) const override;
    const uint8_t* RawBuffer() const { return mRawBuffer.empty() ? nullptr : mRawBuffer.data(); }
    uint16_t RawBufferLength() const { return uint16_t(mRawBuffer.size()); }

protected:
    void PackRawBuffer();
    void UnpackRawBuffer();

private:
    std::vector<uint8_t> mRawBuffer;
};

} // namespace QORMsg
