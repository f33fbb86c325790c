// Level of detail: stand-in until the module is built.
#include "render/detail.h"

#include "core/calllog.h"

void detailInit()
{
    STANDIN();
}

void detailClose()
{
    STANDIN();
}

void detailPolysAdd(int32_t)
{
    STANDIN(CALL_LOG_QUIET);
}

void detailReset()
{
    STANDIN();
}
