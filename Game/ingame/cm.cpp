// Construction manager: the keyboard's call.
#include "ingame/cm.h"

#include "core/calllog.h"

int cmKeyPressed(int, int)
{
    return 0;
}

void cmInit()
{
    callLogAdd("cmInit");
}

void cmExit()
{
    callLogAdd("cmExit");
}
