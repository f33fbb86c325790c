// Background: stand-in until the module is built.
#include "render/btg.h"

#include "core/calllog.h"
#include "core/mem.h"

// The background asked for last; kept per program.
static char btgName[264] = "";
static float btgAzimuth = 0.0f;
static float btgElevation = 0.0f;

void btgInit()
{
    STANDIN();
}

void btgClose()
{
    STANDIN();
}

void btgLoad(const char* path)
{
    STANDIN();
    memStrCopyBounded(btgName, path, sizeof btgName);
}

void btgAzimuthSet(float degrees)
{
    STANDIN();
    btgAzimuth = degrees;
}

void btgElevationSet(float degrees)
{
    STANDIN();
    btgElevation = degrees;
}

float btgAzimuthGet()
{
    STANDIN();
    return btgAzimuth;
}

float btgElevationGet()
{
    STANDIN();
    return btgElevation;
}

const char* btgFileName()
{
    STANDIN();
    return btgName;
}

void btgReload()
{
    STANDIN();
}

void btgRelease()
{
    STANDIN();
}
