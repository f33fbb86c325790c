// Tactical overlay: stand-in that logs its calls.
#include "ingame/to.h"

#include "core/calllog.h"

void toInit()
{
    callLogAdd("toInit");
}

void toExit()
{
    callLogAdd("toExit");
}
