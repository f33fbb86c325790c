// Main-menu screens: stand-in that logs its calls.
#include "core/mainmenu.h"

#include "core/calllog.h"

void mainScreensLoad()
{
    callLogAdd("mainScreensLoad");
}

void mainScreensUnload()
{
    callLogAdd("mainScreensUnload");
}
