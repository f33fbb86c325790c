// Monotonic high-resolution counter (the performance counter of the game).
#pragma once
#include <cstdint>

// Current value of the monotonic counter.
int64_t platCounterRead();
// Counts per second of platCounterRead().
int64_t platCounterFrequency();
