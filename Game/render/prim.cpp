// Primitives: stand-in that logs its calls.
#include "render/prim.h"

#include "core/calllog.h"

void primInit()
{
    callLogAdd("primInit");
}

void primClose()
{
    callLogAdd("primClose");
}
