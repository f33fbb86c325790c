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

float smDepthCueRadius = 50000.0f;
float smDepthCueStartRadius = 20000.0f;
float smCircleBorder = 1.373291015625f;
float smZoomMax = 250000.0f;
float smZoomMin = 50000.0f;
float smInitialDistance = 0.0f;

void smViewReset()
{
    STANDIN();
    smCircleBorder = 1.373291015625f;
}

int32_t smZoomingIn = 0;
int32_t smZoomingOut = 0;
int32_t smHyperspaceMode = 0;

void SensorsManager(const char*, FibAtom*)
{
    STANDIN();
}

int32_t smPlayerListHitAnswer = -1;

int32_t smPlayerListHit(const SelRect*)
{
    STANDIN();
    return smPlayerListHitAnswer;
}

void smPlayerListDraw(const SelRect*)
{
    STANDIN();
}
