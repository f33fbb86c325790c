// The 2-D layer: stand-in until the module is built, for the program shell's calls.
#include "render/glc.h"

#include "core/calllog.h"

int glcIsOn()
{
    STANDIN(CALL_LOG_QUIET);
    return 0;
}

void glcRedrawAll()
{
}

void glcRedrawAllTwice()
{
    STANDIN(CALL_LOG_QUIET);
}

void glcInit()
{
    STANDIN();
}

void glcClose()
{
    STANDIN();
}

int glcSwitch(int32_t)
{
    STANDIN();
    return 0;
}

void glcPresent(int32_t)
{
    STANDIN();
}
