// Missile and mine flight: stand-ins that age the object.
#include "universe/aishipmissile.h"

#include "core/calllog.h"
#include "universe/univ.h"

// Marks the object moved and ages it by one tick; 1 once it outlived its time.
static int32_t aishipWeaponAge(Missile* missile)
{
    if ((missile->flags & SOF_Dead) != 0) {
        return 0;
    }
    missile->motionBits = 1;
    missile->age += universe.step;
    return missile->timeToLive < missile->age ? 1 : 0;
}

int32_t aishipMissileFly(Missile* missile)
{
    callLogAdd("aishipMissileFly");
    return aishipWeaponAge(missile);
}

int32_t aishipMineFly(Missile* mine)
{
    callLogAdd("aishipMineFly");
    return aishipWeaponAge(mine);
}
