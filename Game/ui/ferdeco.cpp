// Front-end decorations: stand-in that logs its calls.
#include "ui/ferdeco.h"

#include "core/calllog.h"

void ferBorderDraw(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, LinkedList*, int32_t)
{
    STANDIN(CALL_LOG_QUIET);
}
