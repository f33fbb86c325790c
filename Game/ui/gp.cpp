// Save and load screens: stand-in that logs its calls.
#include "ui/gp.h"

#include "core/calllog.h"

void gpInit()
{
    callLogAdd("gpInit");
}

void gpExit()
{
    callLogAdd("gpExit");
}
