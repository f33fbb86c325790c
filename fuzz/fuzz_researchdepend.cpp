// Arbitrary bytes as one value of a ShipDepend or TechDepend line of
// "ResearchDepend.script" (the first byte picks the parser): a line sets at
// most one ship or prerequisite entry and never a research time.
#include <cstdint>
#include <cstring>
#include <string>

#include "ingame/rm.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0 || size > 650) {
        return 0;
    }
    // The tweak loader hands over at most a line's characters, zero ended.
    std::string value(reinterpret_cast<const char*>(data + 1), size - 1);
    value = value.substr(0, std::strlen(value.c_str()));
    int32_t entries[RM_TABLE_ENTRIES] = {};
    const bool ship = (data[0] & 1) != 0;
    (ship ? rmShipDependRead : rmTechDependRead)("", value.data(), entries, sizeof entries);
    int32_t changed = 0;
    for (int32_t e = 0; e < RM_TABLE_ENTRIES; ++e) {
        if (entries[e] == 0) {
            continue;
        }
        const bool allowed = ship ? e < RM_SHIP_ENTRIES : e >= RM_PREREQ_AT && e < RM_TIME_AT;
        if (!allowed || ++changed > 1) {
            __builtin_trap();
        }
    }
    return 0;
}
