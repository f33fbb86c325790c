// Attack flight manoeuvres: stand-in that logs its calls.
#include "shiptypes/attack.h"

#include "core/calllog.h"
#include "universe/univ.h"

int32_t attackAimAndFire(Ship* ship, UnivObject*)
{
    callLogAdd("attackAimAndFire");
    ship->firing = 0;
    return 0;
}
