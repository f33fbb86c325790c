// Input-demo files: any bytes are either refused or played to their end,
// every record applied or the playback ended, never read past the file; the
// settings block is taken row by row, never past its size.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/mainmenu.h"
#include "core/mem.h"
#include "universe/demo.h"

static void fuzzDemoExtra(const uint8_t* block, int32_t size)
{
    if (mainDemoSettingsApply(block, size) > size) {
        __builtin_trap();
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20)) {
        return 0;
    }
    auto* block = static_cast<uint8_t*>(memAlloc(size + 1, 0));
    if (size > 0) {
        std::memcpy(block, data, size);
    }
    if (demoReplayBlockBegin(block, int32_t(size), fuzzDemoExtra, nullptr)) {
        // Alternate timing and input passes until the data runs out.
        for (int32_t real = 1; demoPlayback; real = real * 7 % 97) {
            demoReplayTiming(real);
            if (demoPlayback) {
                demoReplayFrame();
            }
        }
    }
    return 0;
}
