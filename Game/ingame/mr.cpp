// Game view: the program shell's call.
#include "ingame/mr.h"

#include "core/calllog.h"

void mrTacticalDisplaySync(int)
{
}

void* mrGameRegion = nullptr;

void mrInit()
{
    callLogAdd("mrInit");
}

void mrExit()
{
    callLogAdd("mrExit");
}
