// Vertex transforms: stand-in that logs its calls.
#include "render/xform.h"

#include "core/calllog.h"

void xformInit()
{
    callLogAdd("xformInit");
}

void xformClose()
{
    callLogAdd("xformClose");
}
