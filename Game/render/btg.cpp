// Background: stand-in until the module is built.
#include "render/btg.h"

#include "core/calllog.h"

void btgInit()
{
    STANDIN();
}

void btgClose()
{
    STANDIN();
}

void btgLoad(const char*)
{
    STANDIN();
}

void btgAzimuthSet(float)
{
    STANDIN();
}

void btgElevationSet(float)
{
    STANDIN();
}

void btgRelease()
{
    STANDIN();
}
