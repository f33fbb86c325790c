// Font registry: stand-in until the module is built.
#include "render/fontreg.h"

#include "core/calllog.h"

void fontRegClear()
{
    STANDIN();
}

void fontRegFreeAll()
{
    STANDIN();
}

int32_t fontRegAcquire(const char*)
{
    STANDIN(CALL_LOG_QUIET);
    return 0;
}
