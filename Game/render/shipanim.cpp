// Ship mesh animations: stand-in until the module is built.
#include "render/shipanim.h"

#include "core/calllog.h"
#include "core/rng.h"
#include "universe/univ.h"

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

void shipAnimDockOpen(Ship*)
{
    STANDIN();
}

void shipAnimDockClose(Ship*)
{
    STANDIN();
}

void shipAnimDockOpenAll(const SelectionList*)
{
    STANDIN();
}

void shipAnimSpecialOpen(Ship*)
{
    STANDIN();
}

void shipAnimSpecialClose(Ship*)
{
    STANDIN();
}

void shipAnimMothershipOpen(Ship* mothership)
{
    STANDIN();
    mothership->animState[3] = SHIPANIM_DOOR_OPEN;
}

void shipAnimMothershipClose(Ship* mothership)
{
    STANDIN();
    rngNext(RNG_UNIVERSE_STREAM);
    mothership->animState[3] = SHIPANIM_DOOR_CLOSED;
}
