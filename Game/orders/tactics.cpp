// Tactics: stand-in that logs its calls.
#include "orders/tactics.h"

#include "core/calllog.h"

void tacticsStartup()
{
    callLogAdd("tacticsStartup");
}
