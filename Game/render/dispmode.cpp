// Display modes: stand-in until the module is built, for the program shell's calls.
#include "render/dispmode.h"

#include "core/calllog.h"

void dispModeActivate(int)
{
    STANDIN(CALL_LOG_QUIET);
}

int dispModeChange(int, int, int)
{
    STANDIN(CALL_LOG_QUIET);
    return 1;
}

int dispModeSet(PlatWindow*, int, int, int)
{
    STANDIN(CALL_LOG_QUIET);
    return 1;
}

void dispModeRestore()
{
    STANDIN(CALL_LOG_QUIET);
}
