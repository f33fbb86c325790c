// The wall clock, for the few places that want the time of day.
#pragma once

// Second of the current minute in UTC, 0..59 (60 during a leap second).
int platUtcSecond();
