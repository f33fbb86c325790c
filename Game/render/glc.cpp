// The 2-D layer: the program shell's calls.
#include "render/glc.h"

int glcIsOn()
{
    return 0;
}

void glcRedrawAllTwice()
{
}
