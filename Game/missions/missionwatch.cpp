// A mission's watch table joined from its files' watch lists.
#include "missions/missionwatch.h"

#include "core/debug.h"

// Joins the parts' watch lists into the caller's table while its count is zero, and on later calls
// gives back what is there. The count is thus the mark of a finished join and must start at zero.
const AitWatchFn* missionWatchTableJoin(AitWatchFn* table, int32_t capacity, int32_t* tableCount,
                                        const MissionWatchPart* parts, int32_t partCount, int32_t* count)
{
    if (*tableCount == 0) {
        for (int32_t p = 0; p < partCount; ++p) {
            int32_t watchCount = 0;
            const AitWatchFn* watches = parts[p](&watchCount);
            // Checked before a list is copied: 60 watches and a list of 5 do not fit into 64.
            if (*tableCount + watchCount > capacity) {
                debugFatalExitf(__FILE__, __LINE__, "\nA mission has more watches than its table holds");
            }
            for (int32_t i = 0; i < watchCount; ++i) {
                table[(*tableCount)++] = watches[i];
            }
        }
    }
    *count = *tableCount;
    return table;
}
