// Rendering devices: stand-in until the module is built, for the program shell's calls.
#include "render/rdev.h"

#include "core/calllog.h"

void rdevEnumerate()
{
    STANDIN(CALL_LOG_QUIET);
}

void rdevListFree()
{
    STANDIN(CALL_LOG_QUIET);
}

uint32_t rdevListCRC()
{
    STANDIN(CALL_LOG_QUIET);
    return 0;
}
