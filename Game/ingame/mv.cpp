// Move interface: stand-in until the module is built.
#include "ingame/mv.h"

#include "core/calllog.h"

void mvInit()
{
    STANDIN();
}

void mvShipRemoved(Ship*)
{
    STANDIN();
}

int32_t mvMoveModeActive = 0;

void mvModeToggle()
{
    STANDIN();
    mvMoveModeActive = 0;
}
