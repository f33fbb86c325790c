// Launch manager: stand-in that logs its calls.
#include "ingame/lm.h"

#include "core/calllog.h"

void lmInit()
{
    callLogAdd("lmInit");
}

void lmExit()
{
    callLogAdd("lmExit");
}

int32_t lmActive = 0;

void lmShipRemoved(Ship*)
{
    callLogAdd("lmShipRemoved");
}
