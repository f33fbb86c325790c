/*
 * Reads the monotonic clock in nanoseconds, or a caller's function in its place, which must count
 * in the same unit as the frequency is fixed; sleeping uses real time either way.
 */
#include "platform/time.h"

#include <cerrno>
#include <time.h>

static PlatCounterFn counterOverride = nullptr;

int64_t platCounterRead()
{
    if (counterOverride) {
        return counterOverride();
    }
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

int64_t platCounterFrequency()
{
    return 1000000000;
}

void platCounterOverride(PlatCounterFn read)
{
    counterOverride = read;
}

void platSleepMs(int milliseconds)
{
    if (milliseconds <= 0) {
        return;
    }
    timespec ts{};
    ts.tv_sec = milliseconds / 1000;
    ts.tv_nsec = long(milliseconds % 1000) * 1000000;
    // An interrupted nanosleep leaves the remaining time in ts, so a signal does not shorten the
    // sleep.
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
    }
}
