// Nav lights; their textures are not loaded yet, so releasing a table frees it.
#include "render/navlight.h"

#include "core/mem.h"

void navLightStaticsFree(NavLightStaticTable* table)
{
    memRelease(table);
}
