// The 2-D layer: the program shell's calls.
#include "render/glc.h"

#include "core/calllog.h"

int glcIsOn()
{
    return 0;
}

void glcRedrawAllTwice()
{
}

void glcInit()
{
    callLogAdd("glcInit");
}

void glcClose()
{
    callLogAdd("glcClose");
}

int glcSwitch(int32_t)
{
    callLogAdd("glcSwitch");
    return 0;
}
