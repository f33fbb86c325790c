// Game statistics: stand-in until the module is built.
#include "universe/univstats.h"

#include "core/calllog.h"

void univStatsStartFleetValue()
{
    STANDIN();
}

void univStatsDamageAgainstAdd(int32_t, int32_t, float)
{
    STANDIN();
}

void univStatsShipDied(Ship*)
{
    STANDIN();
}
