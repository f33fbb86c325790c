// Game transport messages from another player's machine: the first byte is
// the service (226 or 227 decode), the second the transport type, the rest
// the name and payload.
#include <cstring>

#include "Win32/boreapacketmsg.h"
#include "fuzz/msg_roundtrip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2 || size > QORMsg::BaseMessage::kMaxLength - 1) {
        return 0;
    }
    std::vector<uint8_t> bytes(1 + size);
    bytes[0] = 3;
    std::memcpy(bytes.data() + 1, data, size);
    fuzzMessageRoundTrip(bytes, [](const std::vector<uint8_t>& wire) -> std::unique_ptr<QORMsg::BaseMessage> {
        return std::make_unique<BoreaPacketMsg>(QORMsg::MiniMessage(uint32_t(wire.size()), wire.data()));
    });
    return 0;
}
