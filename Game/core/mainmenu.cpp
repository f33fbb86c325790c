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

void mainDemoSettingsBuild(uint8_t** block, int32_t* size)
{
    callLogAdd("mainDemoSettingsBuild");
    *block = nullptr;
    *size = 0;
}

void mainDemoReplayBegin(const uint8_t*, int32_t)
{
    callLogAdd("mainDemoReplayBegin");
}

void mainDemoReplayEnd()
{
    callLogAdd("mainDemoReplayEnd");
}
