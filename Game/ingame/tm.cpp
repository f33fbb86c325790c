// Trader: stand-in until the module is built.
#include "ingame/tm.h"

#include <algorithm>
#include <iterator>

#include "core/calllog.h"
#include "ingame/rm.h"

uint16_t tmTechAllowed[TM_TECH_FLAGS] = {};

void tmInit()
{
    STANDIN();
}

void tmExit()
{
    STANDIN();
}

int32_t tmStarted = 0;

void tmReset()
{
    STANDIN();
    std::fill(std::begin(tmTechAllowed), std::end(tmTechAllowed), uint16_t(0));
}

void tmTechMakeAvailable(const char* technology)
{
    const int32_t t = technology != nullptr ? rmTechFromName(technology) : -1;
    if (t < 0) {
        return;
    }
    const bool fresh = tmTechAllowed[t] == 0;
    tmTechAllowed[t] = 1;
    if (fresh && rmScreenActive != 0) {
        rmScreenRefresh();
    }
}

int16_t tmTechAvailableGet(const char* technology)
{
    const int32_t t = technology != nullptr ? rmTechFromName(technology) : -1;
    return t >= 0 ? int16_t(tmTechAllowed[t]) : 0;
}

void tmScreenOpen(Region*)
{
    STANDIN();
}

void tmTechTradeStateSet(int32_t, int32_t)
{
    STANDIN();
}
