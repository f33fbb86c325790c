// Feeds arbitrary bytes to the texture-list reader: a list that passes the
// check has every name, second string and shared record it names read;
// nothing may read outside the bytes.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "render/trload.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<uint8_t> bytes(data, data + size);
    const int32_t count = trListCount(bytes.data(), bytes.size());
    if (count < 0 || size_t(count) > size / TR_LIST_RECORD_SIZE) {
        return 0;
    }
    std::vector<TextureListRecord> records(static_cast<size_t>(count));
    char why[160];
    if (!trListParse(bytes.data(), bytes.size(), records.data(), count, why, sizeof why)) {
        return 0;
    }
    size_t sum = 0;
    for (const TextureListRecord& r : records) {
        sum += std::strlen(r.name);
        sum += r.second ? std::strlen(r.second) : 0;
        sum += r.sharedIndex >= 0 ? std::strlen(records[size_t(r.sharedIndex)].name) : 0;
    }
    return sum == size_t(-1);
}
