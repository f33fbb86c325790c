// Online-service glue entry points: stand-in until the glue is built.
#include "Win32/borea.h"

#include "core/calllog.h"

int32_t boreaServicePipes()
{
    STANDIN(CALL_LOG_QUIET);
    return 0;
}

void boreaShutdown()
{
    STANDIN();
}
