// Guarding: stand-in that logs its calls.
#include "orders/protect.h"

#include "core/calllog.h"

void cmdProtectFollowShip(Ship*, Ship*, int32_t)
{
    callLogAdd("cmdProtectFollowShip");
}

void cmdProtectFollowGroup(Ship*, SelectionList*, int32_t)
{
    callLogAdd("cmdProtectFollowGroup");
}

void cmdProtectRetaliate()
{
    callLogAdd("cmdProtectRetaliate");
}
