// Front end: stand-in that logs its calls.
#include "ui/fe.h"

#include "core/calllog.h"

int32_t feStartFails = 0;

int feInit()
{
    callLogAdd("feInit");
    return feStartFails != 0 ? 1 : 0;
}

void feExit()
{
    callLogAdd("feExit");
}

Region* feScreenOpen(Region*, const char*)
{
    callLogAdd("feScreenOpen");
    return nullptr;
}

int32_t feRedrawDirtyOnly()
{
    return 0;
}
