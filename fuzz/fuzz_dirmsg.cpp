// Directory messages: the first byte picks the multi-entity reply or one of
// the get-entity queries, the rest is the body of a small message of
// service 2.
#include <cstring>

#include "fuzz/msg_roundtrip.h"
#include "lib/msg/MsgCatalogue.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const uint8_t kTypes[] = {3, 102, 103, 104, 105};
    if (size == 0 || size > QORMsg::BaseMessage::kMaxLength - 5) {
        return 0;
    }
    std::vector<uint8_t> bytes(4 + size);
    bytes[0] = 5;
    bytes[1] = 2;
    bytes[3] = kTypes[data[0] % sizeof kTypes];
    std::memcpy(bytes.data() + 5, data + 1, size - 1);
    fuzzMessageRoundTrip(bytes, [](const std::vector<uint8_t>& wire) {
        return QORMsg::DecodeDirectoryMessage(QORMsg::SmallMessage(uint32_t(wire.size()), wire.data()));
    });
    return 0;
}
