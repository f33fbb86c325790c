// Performance timers.
#include "core/perftimer.h"

#include "platform/time.h"

// Counter counts per 1/240 s tick, worked out as the main loop works out its
// own, so timers and the scheduler share one tick.
static int64_t perfCountsPerTick()
{
    int64_t counts = platCounterFrequency() / 240;
    return counts > 0 ? counts : 1;
}

PerfTimer* perfTimerInit(PerfTimer* timer)
{
    timer->enabled = 0;
    return timer;
}

PerfTimer* perfTimerDisable(PerfTimer* timer)
{
    return perfTimerInit(timer);
}

PerfTimer* perfTimerClear(PerfTimer* timer)
{
    return perfTimerInit(timer);
}

PerfTimer* perfTimerStart(PerfTimer* timer, float seconds)
{
    timer->start = platCounterRead();
    float ticks = seconds * 240.0f;
    timer->duration = ticks >= 4294967040.0f ? 0xFFFFFFFFu : (ticks > 0.0f ? uint32_t(ticks) : 0u);
    timer->enabled = 1;
    timer->expired = 0;
    return timer;
}

int perfTimerCheckExpired(PerfTimer* timer)
{
    if (!timer->enabled) {
        return 0;
    }
    if (timer->expired) {
        return 1;
    }
    int64_t ticks = (platCounterRead() - timer->start) / perfCountsPerTick();
    if (uint32_t(ticks) >= timer->duration) {
        timer->expired = 1;
        return 1;
    }
    return 0;
}

void perfTimerRestart(PerfTimer* timer)
{
    if (timer->enabled) {
        timer->start = platCounterRead();
        timer->expired = 0;
    }
}
