// Ship view: stand-in until the module is built.
#include "ingame/sv.h"

#include "core/calllog.h"

void svInit()
{
    STANDIN();
}

void svExit()
{
    STANDIN();
}

int32_t svShipType = 59;

void svShipTypeSet(int32_t shipType)
{
    STANDIN();
    svShipType = shipType;
}

void svReset()
{
    STANDIN();
    svShipType = 59;
}
