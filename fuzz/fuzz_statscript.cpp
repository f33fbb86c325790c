// Arbitrary bytes as "GatherStatsFor.script", a member of an archive in
// memory: whatever the races, types and values say, every race-pair and type
// mark ends as off, on or refresh.
#include <cstdint>

#include "ai/stat.h"
#include "core/tweak.h"
#include "memory_archive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzArchiveOpen({{"GatherStatsFor.script", data, size}});
    statRefreshDefaults();
    tweakFileLoad(nullptr, "GatherStatsFor.script", statTweakTable);
    const auto valid = [](uint8_t mark) { return mark == 0 || mark == STAT_ENABLED || mark == STAT_REFRESH; };
    for (int32_t a = 0; a < STAT_RACE_COUNT; ++a) {
        for (int32_t b = 0; b < STAT_RACE_COUNT; ++b) {
            if (!valid(statRacePairMark(a, b))) {
                __builtin_trap();
            }
        }
    }
    for (int32_t i = 0; i < STAT_INDEX_COUNT; ++i) {
        if (!valid(statTypeMark(i))) {
            __builtin_trap();
        }
    }
    statForceTotalRefresh();
    return 0;
}
