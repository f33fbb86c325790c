// Save and load screens: stand-in until the module is built.
#include "ui/gp.h"

#include "core/calllog.h"

void gpInit()
{
    STANDIN();
}

void gpExit()
{
    STANDIN();
}
