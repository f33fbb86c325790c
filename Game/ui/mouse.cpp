// Mouse: the calls of the window procedure.
#include "ui/mouse.h"

#include "core/calllog.h"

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

int mouseInit()
{
    callLogAdd("mouseInit");
    return 0;
}

void mouseExit()
{
    callLogAdd("mouseExit");
}

void mouseCursorOn()
{
    callLogAdd("mouseCursorOn");
}
