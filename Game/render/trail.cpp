// Trails: stand-in that logs its calls.
#include "render/trail.h"

#include "core/calllog.h"

void trailInit()
{
    callLogAdd("trailInit");
}

void trailClose()
{
    callLogAdd("trailClose");
}
