// Font registry: stand-in until the module is built.
#include "render/fontreg.h"

#include "core/calllog.h"

void fontRegClear()
{
    STANDIN();
}

void fontRegFreeAll()
{
    STANDIN();
}
