// Lights: stand-in that logs its calls.
#include "render/light.h"

#include "core/calllog.h"

void lightInit()
{
    callLogAdd("lightInit");
}

void lightClose()
{
    callLogAdd("lightClose");
}
