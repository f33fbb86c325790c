// Guarding: stand-in until the module is built.
#include "orders/protect.h"

#include "core/calllog.h"

void cmdProtectFollowShip(Ship*, Ship*, int32_t)
{
    STANDIN();
}

void cmdProtectFollowGroup(Ship*, SelectionList*, int32_t)
{
    STANDIN();
}

void cmdProtectRetaliate()
{
    STANDIN();
}
