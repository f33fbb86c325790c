// Splines: stand-in that logs its calls.
#include "script/spline.h"

#include "core/calllog.h"

void splineStartup()
{
    callLogAdd("splineStartup");
}

void splineShutdown()
{
    callLogAdd("splineShutdown");
}
