// Options screens: the calls of the program shell and the keyboard.
#include "ui/op.h"

#include "core/calllog.h"

int32_t opCountdownActive = 0;
float opCountdownStart = 0.0f;

void opKeymapParse()
{
}

void opKeyCaptured(int)
{
}

void opMainScreenReopen()
{
    opCountdownActive = 0;
}

void opInit()
{
    callLogAdd("opInit");
}
