// Display modes: the program shell's calls.
#include "render/dispmode.h"

void dispModeActivate(int)
{
}

int dispModeChange(int, int, int)
{
    return 1;
}

int dispModeSet(PlatWindow*, int, int, int)
{
    return 1;
}

void dispModeRestore()
{
}
