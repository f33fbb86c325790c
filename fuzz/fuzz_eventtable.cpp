// Reads arbitrary bytes as a sound-event look-up table and chooses samples
// from every cell its header names (and beyond), so every word a look-up
// reads is checked against the file.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "audio/soundevent.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A copy, so reads past the table's own bytes are caught.
    std::vector<uint8_t> bytes(data, data + size);
    SoundEventTable table;
    if (!soundEventTableParse(bytes.data(), int32_t(bytes.size()), &table)) {
        if (table.bytes) {
            std::abort();
        }
        return 0;
    }
    for (int32_t object = -1; object <= table.highest + 1 && object < 64; ++object) {
        for (uint32_t event = 0; event < 256; event += object < 0 ? 255 : 1) {
            const int32_t index = soundEventLookup(&table, object, event);
            if (index >= 0 && 2 * (7 + size_t(index)) + 2 > bytes.size()) {
                std::abort();
            }
        }
    }
    return 0;
}
