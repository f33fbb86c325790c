// The service library's millisecond clock: the tick count that pings carry
// and that the socket commands time their waits by.  It counts from an
// arbitrary start and wraps after 2^32 milliseconds.
#pragma once
#include <cstdint>

namespace QORCommon {

uint32_t TickCount();
// Tests may replace the clock's source; null restores the monotonic clock.
void SetTickSource(uint32_t (*source)());

} // namespace QORCommon
