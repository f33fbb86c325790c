// Ship view: stand-in that logs its calls.
#include "ingame/sv.h"

#include "core/calllog.h"

void svInit()
{
    callLogAdd("svInit");
}

void svExit()
{
    callLogAdd("svExit");
}
