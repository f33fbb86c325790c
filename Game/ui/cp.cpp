// Colour picker: stand-in that logs its calls.
#include "ui/cp.h"

#include "core/calllog.h"

void cpInit()
{
    callLogAdd("cpInit");
}

void cpExit()
{
    callLogAdd("cpExit");
}
