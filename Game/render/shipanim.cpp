// Ship mesh animations: stand-in that logs its calls.
#include "render/shipanim.h"

#include "core/calllog.h"

void shipAnimUpdate(Ship*)
{
    callLogAdd("shipAnimUpdate");
}

bool shipAnimHasGunOpening(const ShipStatics*)
{
    return false;
}

int32_t shipAnimGunState(const Ship*)
{
    return SHIPANIM_GUNS_CLOSED;
}

void shipAnimGunsOpen(Ship*)
{
    callLogAdd("shipAnimGunsOpen");
}
