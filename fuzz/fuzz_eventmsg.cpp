// The event messages (small, service 4): the first byte picks the record
// (1) or the tagged record (3), the rest is the body.
#include <algorithm>

#include "fuzz/msg_roundtrip.h"
#include "lib/msg/MsgCatalogue.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || size > QORMsg::BaseMessage::kMaxLength - 5) {
        return 0;
    }
    std::vector<uint8_t> bytes(5 + size - 1, 0);
    bytes[0] = 5;
    bytes[1] = 4;
    bytes[3] = data[0] & 1 ? 3 : 1;
    std::copy(data + 1, data + size, bytes.begin() + 5);
    fuzzMessageRoundTrip(bytes, [](const std::vector<uint8_t>& wire) {
        return QORMsg::DecodeServiceMessage(wire.data(), uint32_t(wire.size()));
    });
    return 0;
}
