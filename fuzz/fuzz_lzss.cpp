// Expands arbitrary bytes as an LZSS stream into a bounded buffer, and checks
// that compressing the same bytes and expanding them gives them back.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bitio/lzss.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The first byte chooses the output capacity, so short buffers are tried too.
    int32_t capacity = size ? int32_t(data[0]) * 257 : 0;
    std::vector<uint8_t> buffer(size_t(capacity) + 1);
    int32_t produced = lzssExpandBytes(data, size, buffer.data(), capacity);
    if (produced != LZSS_DAMAGED && (produced < 0 || produced > capacity)) {
        std::abort();
    }

    std::vector<uint8_t> packed = lzssCompressBytes(data, size);
    std::vector<uint8_t> back(size + 1);
    int32_t expanded = lzssExpandBytes(packed.data(), packed.size(), back.data(), int32_t(size));
    if (expanded != int32_t(size) || (size && std::memcmp(back.data(), data, size) != 0)) {
        std::abort();
    }
    return 0;
}
