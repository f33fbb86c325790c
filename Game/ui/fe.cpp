// Front end: stand-in until the module is built.
#include "ui/fe.h"

#include "core/calllog.h"

int32_t feStartFails = 0;

int feInit()
{
    STANDIN();
    return feStartFails != 0 ? 1 : 0;
}

void feExit()
{
    STANDIN();
}

Region* feScreenOpen(Region*, const char*)
{
    STANDIN();
    return nullptr;
}

int32_t feRedrawDirtyOnly()
{
    STANDIN(CALL_LOG_QUIET);
    return 0;
}
