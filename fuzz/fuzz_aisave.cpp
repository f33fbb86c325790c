// Saved computer-player records: any bytes are refused or read into records
// that are then used and freed.  The first byte chooses the reader; the rest
// is its input.
//   0: the named variables: capacity, count and counter (three 32-bit
//      little-endian integers), then the variable blocks.
#include <cstddef>
#include <cstdint>

#include "ai/aivar.h"
#include "core/lebytes.h"

namespace {

void aivarsRead(const uint8_t* data, size_t size)
{
    if (size < 12) {
        return;
    }
    const AivarSavedHead head = {int32_t(lebytesU32(data)), int32_t(lebytesU32(data + 4)),
                                 int32_t(lebytesU32(data + 8))};
    if (aivarLoadAll(head, data + 12, size - 12)) {
        for (int32_t i = 0; i < head.count; i++) {
            AIVar* variable = aivarFromIndex(i);
            if (aivarLookup(aivarNameOf(variable)) == nullptr) {
                __builtin_trap();
            }
        }
        char name[AIVAR_NAME_BYTES];
        aivarNew(aivarMakeUniqueName(name));
    }
    aivarFreeAll();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) {
        return 0;
    }
    switch (data[0]) {
    case 0:
        aivarsRead(data + 1, size - 1);
        break;
    default:
        break;
    }
    return 0;
}
