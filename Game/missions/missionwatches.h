// A mission's watch table joined from the tables of its files, in the
// order given; built once, on the first call.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "ai/aiteam.h"

using MissionWatchPart = const AitWatchFn* (*)(int32_t* count);

inline std::vector<AitWatchFn> missionWatchesJoined(std::initializer_list<MissionWatchPart> parts)
{
    std::vector<AitWatchFn> table;
    for (MissionWatchPart part : parts) {
        int32_t count = 0;
        const AitWatchFn* watches = part(&count);
        table.insert(table.end(), watches, watches + count);
    }
    return table;
}
