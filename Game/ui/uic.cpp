// Interface controls: stand-in that logs its calls.
#include "ui/uic.h"

#include "core/calllog.h"

void uicInit()
{
    callLogAdd("uicInit");
}

void uicExit()
{
    callLogAdd("uicExit");
}
