// Mouse: the calls of the window procedure.
#include "ui/mouse.h"

#include "core/calllog.h"

int32_t mouseInputDisabled = 0;
int32_t mouseCursorX = 0;
int32_t mouseCursorY = 0;
uint16_t mouseDemoWord = 0;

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
    callLogAdd("mouseLeftDownRecord");
}

void mouseCursorMoveTo(int32_t x, int32_t y)
{
    mouseCursorX = x;
    mouseCursorY = y;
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

void mouseShipRemoved(Ship*)
{
    callLogAdd("mouseShipRemoved");
}
