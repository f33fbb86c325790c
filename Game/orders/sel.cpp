// Selections: stand-in that logs its calls.
#include "orders/sel.h"

#include "core/calllog.h"

void selStartup()
{
    callLogAdd("selStartup");
}

void selShutdown()
{
    callLogAdd("selShutdown");
}
