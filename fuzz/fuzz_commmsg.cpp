// Common, factory and firewall messages: the first byte picks one of their
// forms and types, the rest is the body.
#include "fuzz/msg_roundtrip.h"
#include "lib/msg/MsgCatalogue.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // form (3 mini, 5 small), service, message type
    static const uint8_t kTypes[][3] = {{3, 1, 5}, {3, 1, 6}, {5, 1, 1}, {5, 1, 2},  {5, 1, 15},
                                        {5, 3, 1}, {5, 3, 2}, {5, 5, 3}, {5, 5, 14}, {5, 5, 13}};
    if (size == 0 || size > QORMsg::BaseMessage::kMaxLength - 5) {
        return 0;
    }
    const uint8_t* type = kTypes[data[0] % (sizeof kTypes / sizeof kTypes[0])];
    std::vector<uint8_t> bytes = {type[0], type[1]};
    if (type[0] == 5) {
        bytes.insert(bytes.end(), {0, type[2], 0});
    } else {
        bytes.push_back(type[2]);
    }
    bytes.insert(bytes.end(), data + 1, data + size);
    fuzzMessageRoundTrip(bytes, [](const std::vector<uint8_t>& wire) {
        return QORMsg::DecodeServiceMessage(wire.data(), uint32_t(wire.size()));
    });
    return 0;
}
