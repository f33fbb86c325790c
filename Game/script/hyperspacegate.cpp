// Hyperspace gates: stand-in that logs its calls.
#include "script/hyperspacegate.h"

#include "core/calllog.h"

void hyperspaceGateDamaged(Derelict*)
{
    callLogAdd("hyperspaceGateDamaged");
}

void hyperspaceGateShipDied(Derelict*)
{
    callLogAdd("hyperspaceGateShipDied");
}
