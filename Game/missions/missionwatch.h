// A mission's watch table for the saved game, joined once from the watch
// lists of the mission's files.  Every machine and state watch of the
// mission must stand in it; a saved team names its watches by their place.
#pragma once
#include <cstdint>

#include "ai/aiteam.h"

using MissionWatchPart = const AitWatchFn* (*)(int32_t* count);

// Fills the table (of capacity entries) from the parts in their order, when
// it is still empty, and gives it with its count.  A table too small for
// the parts is fatal.
const AitWatchFn* missionWatchTableJoin(AitWatchFn* table, int32_t capacity, int32_t* tableCount,
                                        const MissionWatchPart* parts, int32_t partCount, int32_t* count);
