// Ship mesh animations: stand-in until the module is built.
#include "render/shipanim.h"

#include "core/calllog.h"

void shipAnimUpdate(Ship*)
{
    STANDIN();
}

bool shipAnimHasGunOpening(const ShipStatics*)
{
    STANDIN(CALL_LOG_QUIET);
    return false;
}

int32_t shipAnimGunState(const Ship*)
{
    STANDIN(CALL_LOG_QUIET);
    return SHIPANIM_GUNS_CLOSED;
}

void shipAnimGunsOpen(Ship*)
{
    STANDIN();
}

void shipAnimGunsCloseAll(const SelectionList*)
{
    STANDIN();
}
