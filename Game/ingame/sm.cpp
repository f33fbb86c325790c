// Sensors manager: stand-in that logs its calls.
#include "ingame/sm.h"

#include "core/calllog.h"

void smInit()
{
    callLogAdd("smInit");
}

void smExit()
{
    callLogAdd("smExit");
}

float smUniverseSizeX = 100000.0f;
float smUniverseSizeY = 100000.0f;
float smUniverseSizeZ = 100000.0f;

int32_t smSensorsActive = 0;

void smFocusShipRemove(UnivObject*)
{
    callLogAdd("smFocusShipRemove");
}
