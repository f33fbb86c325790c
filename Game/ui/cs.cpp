// Scenario picker: stand-in that logs its calls.
#include "ui/cs.h"

#include "core/calllog.h"

void csInit()
{
    callLogAdd("csInit");
}

void csExit()
{
    callLogAdd("csExit");
}
