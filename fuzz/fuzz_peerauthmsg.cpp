// The peer login's messages (T messages of service 203): the first byte
// picks the message type, the rest is the body.
#include <algorithm>

#include "fuzz/msg_roundtrip.h"
#include "lib/msg/MsgCatalogue.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || size > QORMsg::BaseMessage::kMaxLength - 8) {
        return 0;
    }
    std::vector<uint8_t> bytes(8 + size - 1, 0);
    bytes[0] = 203;
    bytes[4] = uint8_t(50 + data[0] % 4);
    std::copy(data + 1, data + size, bytes.begin() + 8);
    fuzzMessageRoundTrip(bytes, [](const std::vector<uint8_t>& wire) {
        return QORMsg::DecodeServiceMessage(wire.data(), uint32_t(wire.size()));
    });
    return 0;
}
