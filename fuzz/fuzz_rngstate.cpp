// Saved random-stream records: any bytes are either refused or give a state
// that the stream then draws from.
#include <cstddef>
#include <cstdint>

#include "core/rng.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (rngStateDecode(3, data, size)) {
        uint8_t again[RNG_STATE_BYTES];
        rngStateEncode(3, again);
        for (size_t i = 0; i < RNG_STATE_BYTES; ++i) {
            if (again[i] != data[i]) {
                __builtin_trap();
            }
        }
        rngNext(3);
    }
    return 0;
}
