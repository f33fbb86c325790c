// Game statistics: stand-in that logs its calls.
#include "universe/univstats.h"

#include "core/calllog.h"

void univStatsStartFleetValue()
{
    callLogAdd("univStatsStartFleetValue");
}

void univStatsDamageAgainstAdd(int32_t, int32_t, float)
{
    callLogAdd("univStatsDamageAgainstAdd");
}

void univStatsShipDied(Ship*)
{
    callLogAdd("univStatsShipDied");
}
