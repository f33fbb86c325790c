// Hyperspace gates: stand-in until the module is built.
#include "script/hyperspacegate.h"

#include "core/calllog.h"

void hyperspaceGateDamaged(Derelict*)
{
    STANDIN();
}

void hyperspaceGateShipDied(Derelict*)
{
    STANDIN();
}

void hyperspaceGatesFree()
{
    STANDIN();
}
