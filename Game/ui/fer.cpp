// Front-end drawing: stand-in that logs its calls.
#include "ui/fer.h"

#include "core/calllog.h"

void ferInit()
{
    callLogAdd("ferInit");
}

void ferExit()
{
    callLogAdd("ferExit");
}
