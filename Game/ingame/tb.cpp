// Task bar: stand-in that logs its calls.
#include "ingame/tb.h"

#include "core/calllog.h"

void tbExit()
{
    callLogAdd("tbExit");
}
