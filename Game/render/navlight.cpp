// Nav lights: stand-in until the module is built; their textures are not
// loaded yet, so releasing a table frees it.
#include "render/navlight.h"

#include "core/calllog.h"
#include "core/mem.h"

void navLightStaticsFree(NavLightStaticTable* table)
{
    STANDIN(CALL_LOG_QUIET);
    memRelease(table);
}
