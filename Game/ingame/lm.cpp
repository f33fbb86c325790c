// Launch manager: stand-in until the module is built.
#include "ingame/lm.h"

#include "core/calllog.h"

void lmInit()
{
    STANDIN();
}

void lmExit()
{
    STANDIN();
}

int32_t lmActive = 0;

void lmShipRemoved(Ship*)
{
    STANDIN();
}

void lmShipListRefresh()
{
    STANDIN();
}

void lmScreenOpen(Region*, Ship*)
{
    STANDIN();
}
