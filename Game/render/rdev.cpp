// Rendering devices: the program shell's calls.
#include "render/rdev.h"

void rdevEnumerate()
{
}

void rdevListFree()
{
}
