// Tutorial: stand-in that logs its calls.
#include "script/tut.h"

#include "core/calllog.h"

void tutImagesReset()
{
    callLogAdd("tutImagesReset");
}

void tutShutdown()
{
    callLogAdd("tutShutdown");
}

int32_t tutorialGame = 0;
uint32_t tutFlags = 0;

int32_t tutCommandEnabled(const char*)
{
    return 1;
}

void tutForgetShip(Ship*)
{
    callLogAdd("tutForgetShip");
}
