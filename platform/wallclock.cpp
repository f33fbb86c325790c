/*
 * Takes the seconds field of the system clock's UTC time.
 */
#include "platform/wallclock.h"

#include <ctime>

int platUtcSecond()
{
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    return utc.tm_sec;
}
