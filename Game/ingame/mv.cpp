// Move interface: stand-in that logs its calls.
#include "ingame/mv.h"

#include "core/calllog.h"

void mvInit()
{
    callLogAdd("mvInit");
}

void mvShipRemoved(Ship*)
{
    callLogAdd("mvShipRemoved");
}
