// Front-end drawing: stand-in until the module is built.
#include "ui/fer.h"

#include "core/calllog.h"

void ferInit()
{
    STANDIN();
}

void ferExit()
{
    STANDIN();
}
