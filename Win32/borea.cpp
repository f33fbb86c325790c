// Online-service glue entry points.
#include "Win32/borea.h"

#include "core/calllog.h"

int32_t boreaPumpFlag = 0;

int32_t boreaServicePipes()
{
    return 0;
}

void boreaShutdown()
{
    callLogAdd("boreaShutdown");
}
