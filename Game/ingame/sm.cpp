// Sensors manager: stand-in that logs its calls.
#include "ingame/sm.h"

#include "core/calllog.h"

void smInit()
{
    callLogAdd("smInit");
}

void smExit()
{
    callLogAdd("smExit");
}
