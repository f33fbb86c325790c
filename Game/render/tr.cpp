// Texture registry: stand-in until the module is built.
#include "render/tr.h"

#include "core/calllog.h"

void trInit()
{
    STANDIN();
}

void trClose()
{
    STANDIN();
}

int trRegisterName(const char*, void*, void*)
{
    STANDIN(CALL_LOG_QUIET);
    return 0;
}

void trCurrentInvalidate()
{
    STANDIN(CALL_LOG_QUIET);
}
