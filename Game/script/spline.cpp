// Splines: stand-in until the module is built.
#include "script/spline.h"

#include "core/calllog.h"

void splineStartup()
{
    STANDIN();
}

void splineShutdown()
{
    STANDIN();
}
