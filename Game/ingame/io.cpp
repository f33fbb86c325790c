// Information overlay: stand-in that logs its calls.
#include "ingame/io.h"

#include "core/calllog.h"

void ioInit()
{
    callLogAdd("ioInit");
}

void ioExit()
{
    callLogAdd("ioExit");
}

void ioSelectionUpdate()
{
    callLogAdd("ioSelectionUpdate");
}
