// Arbitrary bytes as the fight-statistics file "statfile.bin".  The first
// byte chooses the image: even, the rest as it stands; odd, the rest repeated
// to the table's exact size (so that whole tables of any content are read).
// A table is taken exactly when the image has the table's size, and then
// written back byte for byte; any other size leaves every record zero.  The
// queries over what was read never fail.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "ai/stat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) {
        return 0;
    }
    std::vector<uint8_t> image(data + 1, data + size);
    if ((data[0] & 1) != 0 && !image.empty()) {
        const size_t pattern = image.size();
        image.resize(STAT_FILE_BYTES);
        for (size_t k = pattern; k < STAT_FILE_BYTES; ++k) {
            image[k] = image[k - pattern];
        }
    }
    const bool taken = statTableRead(image.data(), image.size());
    if (taken != (image.size() == STAT_FILE_BYTES)) {
        __builtin_trap();
    }
    std::vector<uint8_t> written(STAT_FILE_BYTES);
    if (statTableWrite(written.data(), written.size()) != STAT_FILE_BYTES) {
        __builtin_trap();
    }
    if (taken ? std::memcmp(written.data(), image.data(), STAT_FILE_BYTES) != 0
              : std::any_of(written.begin(), written.end(), [](uint8_t b) { return b != 0; })) {
        __builtin_trap();
    }
    statSetOverkillFactor(1.4f);
    for (int32_t i = 0; i < STAT_INDEX_COUNT; ++i) {
        StatRecord mirrored = *statRecordAt(i, (i * 7) % STAT_INDEX_COUNT);
        statMirror(&mirrored);
    }
    statTableClear();
    return 0;
}
