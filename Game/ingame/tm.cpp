// Trader: stand-in that logs its calls.
#include "ingame/tm.h"

#include "core/calllog.h"

void tmInit()
{
    callLogAdd("tmInit");
}

void tmExit()
{
    callLogAdd("tmExit");
}
