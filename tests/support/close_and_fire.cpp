// The plain attack of the order-layer scenarios.
#include "close_and_fire.h"

#include "core/vecmath.h"
#include "shiptypes/attack.h"
#include "shiptypes/shiptypeops.h"
#include "universe/aiship.h"
#include "universe/aitrack.h"
#include "universe/coll.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"

void closeAndFire(Ship* ship, UnivObject* target, float maxRange)
{
    Vector3 unit;
    aitrackVecToTargetCentre(ship, target, &unit);
    // The length has to be read before vecUnitize scales the vector to 1.
    const float distance = vecLength(&unit);
    vecUnitize(&unit);
    // With a maxRange of 3000 the ship closes in until the surface distance is 1500 or less.
    if (collSurfaceDist(ship, target, distance) > maxRange * 0.5f) {
        aishipNavigateToPoint(ship, &target->position, NAV_TRACK_HEADING, -200.0f, nullptr);
    } else {
        aitrackHaltMotion(ship);
        aitrackTurnToHeading(ship, &unit, 0.999f, -1.0f, 0.0f, AITRACK_NO_UPRIGHT);
    }
    // Reached from both branches, so the ship also aims and fires while it is still closing in.
    attackAimAndFire(ship, target);
}

CloseAndFireInterceptors::CloseAndFireInterceptors()
{
    for (int32_t race : {R1, R2}) {
        univShipStatics(LightInterceptor, race)->custshipheader.attack = closeAndFire;
    }
}

CloseAndFireInterceptors::~CloseAndFireInterceptors()
{
    // Takes the attack from the type table, not from a value saved at construction, so the first
    // of two overlapping objects to end restores it for both.
    for (int32_t race : {R1, R2}) {
        univShipStatics(LightInterceptor, race)->custshipheader.attack = shipTypeOpsTable[LightInterceptor]->attack;
    }
}
