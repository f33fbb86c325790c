// Monotonic high-resolution counter (the performance counter of the game).
#pragma once
#include <cstdint>

// Current value of the monotonic counter.
int64_t platCounterRead();
// Counts per second of platCounterRead().
int64_t platCounterFrequency();

// Replaces the counter by a function of the caller's (tests drive time by
// hand with it); null returns to the real clock.
using PlatCounterFn = int64_t (*)();
void platCounterOverride(PlatCounterFn read);

// Suspends the calling thread for the given number of milliseconds.
void platSleepMs(int milliseconds);
