// Background: stand-in that logs its calls.
#include "render/btg.h"

#include "core/calllog.h"

void btgInit()
{
    callLogAdd("btgInit");
}

void btgClose()
{
    callLogAdd("btgClose");
}
