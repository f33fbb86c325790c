// Online-service glue entry points.
#include "Win32/borea.h"

int32_t boreaPumpFlag = 0;

int32_t boreaServicePipes()
{
    return 0;
}
