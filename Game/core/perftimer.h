// Performance timers: real-time durations measured on the performance
// counter in the main loop's 1/240 s ticks, independent of the scheduler and
// game time, so they keep running while tasks are paused.  One thread each.
#pragma once
#include <cstdint>

struct PerfTimer {
    int32_t enabled;   // nonzero while the timer is in use
    int32_t expired;   // latched once the duration was found elapsed
    int64_t start;     // counter value at start or restart
    uint32_t duration; // length in 1/240 s ticks
};

// Three names of one operation: the timer becomes idle.  Each returns the timer.
PerfTimer* perfTimerInit(PerfTimer* timer);
PerfTimer* perfTimerDisable(PerfTimer* timer);
PerfTimer* perfTimerClear(PerfTimer* timer);
// Starts the timer now for the given seconds (truncated to whole ticks).
PerfTimer* perfTimerStart(PerfTimer* timer, float seconds);
// 1 once the duration has elapsed since the start (latched), else 0; 0 for an idle timer.
int perfTimerCheckExpired(PerfTimer* timer);
// Starts a timer in use again from now with the same duration; an idle timer stays idle.
void perfTimerRestart(PerfTimer* timer);
