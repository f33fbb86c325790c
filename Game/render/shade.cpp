// Shading: stand-in that logs its calls.
#include "render/shade.h"

#include "core/calllog.h"

void shadeInit()
{
    callLogAdd("shadeInit");
}

void shadeClose()
{
    callLogAdd("shadeClose");
}
