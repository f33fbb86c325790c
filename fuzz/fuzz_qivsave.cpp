// The mission script runtime's saved section (the gates with their drawn
// flag, names, level watch, current team, selections, paths, points,
// volumes and the timer block): any bytes are refused with nothing kept, or
// load a runtime that ticks and ends cleanly.
#include <cstddef>
#include <cstdint>

#include "core/sgchunk.h"
#include "script/hyperspacegate.h"
#include "script/qiv.h"
#include "script/timer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (sgReadBegin(data, size) == 0) {
        const bool loaded = qivLoadState();
        if (!loaded && (qivTableCount(QIV_SELECTIONS) != 0 || qivTableCount(QIV_PATHS) != 0 ||
                        qivTableCount(QIV_POINTS) != 0 || qivTableCount(QIV_VOLUMES) != 0 || timerCount() != 0 ||
                        hyperspaceGateCount() != 0)) {
            __builtin_trap();
        }
    }
    sgReadEnd();
    qivTick();
    qivMissionCleanup();
    hyperspaceGatesFree();
    qivLevelName[0] = '\0';
    qivLevelWatch = nullptr;
    return 0;
}
