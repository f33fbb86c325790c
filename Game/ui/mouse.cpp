// Mouse: the calls of the window procedure.
#include "ui/mouse.h"

int32_t mouseInputDisabled = 0;

void mouseInputDisable()
{
    mouseInputDisabled = 1;
}

void mouseInputEnable()
{
    mouseInputDisabled = 0;
}

void mouseLeftDownRecord()
{
}

void mousePositionPoll()
{
}
