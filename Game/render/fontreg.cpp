// Font registry: stand-in that logs its calls.
#include "render/fontreg.h"

#include "core/calllog.h"

void fontRegClear()
{
    callLogAdd("fontRegClear");
}

void fontRegFreeAll()
{
    callLogAdd("fontRegFreeAll");
}
