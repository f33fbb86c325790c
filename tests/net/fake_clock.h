// A performance counter that moves only when the test says, for the
// captaincy and heartbeat timers.
#pragma once
#include <cstdint>

#include "platform/time.h"

class FakeClock {
public:
    FakeClock() { platCounterOverride(read); }
    ~FakeClock() { platCounterOverride(nullptr); }
    FakeClock(const FakeClock&) = delete;
    FakeClock& operator=(const FakeClock&) = delete;
    void advance(double seconds) { now() += int64_t(seconds * double(platCounterFrequency())); }

private:
    static int64_t& now()
    {
        static int64_t counter = int64_t(1) << 40;
        return counter;
    }
    static int64_t read() { return now(); }
};
