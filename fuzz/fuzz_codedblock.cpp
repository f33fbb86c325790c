// Unpacks arbitrary bytes as one coded block: the first two bytes choose the
// block's bit count and the bins to decode, the rest is the block itself,
// as garbage from the coded-data noise would be.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "audio/dsp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2) {
        return 0;
    }
    uint32_t blockBits = uint32_t(data[0]) * 9;
    int bins = data[1];
    std::vector<uint8_t> block(data + 2, data + size);
    static uint8_t state[DSP_SPECTRUM];
    float s1[DSP_SPECTRUM], s2[DSP_SPECTRUM];
    dspBlockUnpack(block.data(), s1, s2, state, uint32_t(block.size()), blockBits, bins);
    for (int i = 0; i < DSP_SPECTRUM; ++i) {
        if (state[i] > 7 || !std::isfinite(s1[i]) || !std::isfinite(s2[i]) ||
            (i >= bins && (s1[i] != 0.0f || s2[i] != 0.0f))) {
            std::abort();
        }
    }
    return 0;
}
