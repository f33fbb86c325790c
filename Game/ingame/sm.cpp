// Sensors manager: stand-in until the module is built.
#include "ingame/sm.h"

#include "core/calllog.h"

void smInit()
{
    STANDIN();
}

void smExit()
{
    STANDIN();
}

float smUniverseSizeX = 100000.0f;
float smUniverseSizeY = 100000.0f;
float smUniverseSizeZ = 100000.0f;

int32_t smSensorsActive = 0;

void smFocusShipRemove(UnivObject*)
{
    STANDIN();
}
