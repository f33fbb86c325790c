// Arbitrary bytes read as "Tactical.script": class, count and vertex lines
// in any order and number; no outline may be written past its points (the
// sanitizers watch the heap blocks), and every outline is released again.
#include <cstdint>
#include <cstdio>
#include <string>

#include "ingame/to.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string text(reinterpret_cast<const char*>(data), size);
    FILE* stream = fmemopen(text.data(), text.size() + 1, "r");
    if (stream == nullptr) {
        return 0;
    }
    toIconsReset();
    toScriptStreamLoad(stream);
    std::fclose(stream);
    for (const TacticalIcon* icon : toIcons) {
        if (icon->numPoints < 0 || icon->numPoints > TO_MAX_POINTS) {
            __builtin_trap();
        }
    }
    toIconsReset();
    return 0;
}
