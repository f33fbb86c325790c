// Attack flight manoeuvres: stand-in until the module is built.
#include "shiptypes/attack.h"

#include "core/calllog.h"
#include "core/vecmath.h"
#include "universe/coll.h"
#include "universe/gun.h"
#include "universe/univ.h"

int32_t attackAimAndFire(Ship* ship, UnivObject* target)
{
    STANDIN();
    Vector3 direction = vecSub(target->worldCollCentre, ship->position);
    const float distance = vecLength(&direction);
    vecUnitize(&direction);
    const int32_t fired = gunFireAllAtTarget(ship, target, collSurfaceDist(ship, target, distance), &direction);
    ship->firing = 0;
    return fired;
}
