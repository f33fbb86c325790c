// Saved games: any bytes are refused by the check or by the load, or load
// whole; nothing is read past the file, no index outside its table is ever
// followed, and a refused load keeps nothing of the file.
#include <cstddef>
#include <cstdint>

#include "universe/savegame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20)) {
        return 0;
    }
    const int32_t check = sgCheckGameBytes(data, size);
    const int32_t opened = sgOpenGameBytes(data, size);
    if ((check == 0) != (opened == 1)) {
        __builtin_trap();
    }
    if (opened) {
        sgReadGameBody();
    }
    return 0;
}
