// The trader's saved section: any bytes are refused with the tables as they
// were, or load trade states of 0 to 2 only; the texts read are freed.
#include <cstddef>
#include <cstdint>

#include "core/sgchunk.h"
#include "ingame/tm.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    tmReset();
    const bool loaded = sgReadBegin(data, size) == 0 && tmLoad();
    sgReadEnd();
    for (int32_t state : tmTechTradeState) {
        if (state < TM_TECH_NOT_OFFERED || state > TM_TECH_OWNED || (!loaded && state != TM_TECH_NOT_OFFERED)) {
            __builtin_trap();
        }
    }
    tmExit();
    return 0;
}
