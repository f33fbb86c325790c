// Routing messages from a routing server: the first byte picks the message
// type, the rest is the body of a mini message of service 2.
#include <cstring>

#include "fuzz/msg_roundtrip.h"
#include "lib/msg/MsgCatalogue.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || size > QORMsg::BaseMessage::kMaxLength - 2) {
        return 0;
    }
    std::vector<uint8_t> bytes(2 + size);
    bytes[0] = 3;
    bytes[1] = 2;
    std::memcpy(bytes.data() + 2, data, size);
    fuzzMessageRoundTrip(bytes, [](const std::vector<uint8_t>& wire) {
        return QORMsg::DecodeRoutingMessage(QORMsg::MiniMessage(uint32_t(wire.size()), wire.data()));
    });
    return 0;
}
