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

void svShipTypeSet(int32_t)
{
    STANDIN();
}
