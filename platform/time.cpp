#include "platform/time.h"

#include <time.h>

int64_t platCounterRead()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

int64_t platCounterFrequency()
{
    return 1000000000;
}
