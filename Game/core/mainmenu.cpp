// Main-menu screens: stand-in until the module is built.
#include "core/mainmenu.h"

#include "core/calllog.h"

void mainScreensLoad()
{
    STANDIN();
}

void mainScreensUnload()
{
    STANDIN();
}

void mainDemoSettingsBuild(uint8_t** block, int32_t* size)
{
    STANDIN();
    *block = nullptr;
    *size = 0;
}

void mainDemoReplayBegin(const uint8_t*, int32_t)
{
    STANDIN();
}

void mainDemoReplayEnd()
{
    STANDIN();
}
