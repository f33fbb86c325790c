// Standard list scrolling: stand-in that logs its calls.
#include "ui/fescroll.h"

#include "core/calllog.h"

void feStandardScrollBarFunction(const char*, FibAtom*)
{
    STANDIN();
}

uint32_t feScrollBarProcess(Region*, uintptr_t, uint32_t, uint32_t)
{
    STANDIN(CALL_LOG_QUIET);
    return 0;
}

uint32_t feListWheelScroll(Region*, uintptr_t, uint32_t, uint32_t)
{
    STANDIN(CALL_LOG_QUIET);
    return 0;
}
