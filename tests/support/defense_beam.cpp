/*
 * Stages one lock-on without running any ticks. It creates the fighter, has the shooter fire a
 * real bullet at it, moves that bullet to the wanted offset and calls the fighter's bullet check
 * directly. The beam is then read from the fighter's first target entry.
 */
#include "tests/support/defense_beam.h"

#include <gtest/gtest.h>

#include "shiptypes/defensefighter.h"
#include "universe/aitrack.h"
#include "universe/gun.h"
#include "universe/shipstatics.h"
#include "universe/statics.h"
#include "universe/staticsload.h"
#include "universe/univ.h"
#include "universe/univnew.h"

DefenseBeam defenseBeamFire(const Vector3& at, Ship* shooter, const Vector3& targetOffset)
{
    DefenseBeam made;
    // The type's statics are marked and loaded before a ship of it is created.
    univShipStatics(DefenseFighter, R1)->loadFlags |= STATICS_NEEDED;
    univStaticsLoadMarked(false);
    made.fighter = univNewShipLinked(DefenseFighter, R1, &at, 0, 2);
    made.fighter->position = at;
    made.fighter->worldCollCentre = at;
    const Vector3 heading = {1.0f, 0.0f, 0.0f};
    const Vector3 up = {0.0f, 0.0f, 1.0f};
    aitrackSetOrientation(made.fighter, &heading, &up);

    auto* guns = static_cast<ShipGunSet*>(shooter->guns);
    EXPECT_TRUE(guns != nullptr && guns->numGuns > 0) << "the shooter has a gun";
    // EXPECT_TRUE only records the failure and carries on, so this return keeps the null gun set
    // from being used; target and beam stay null.
    if (guns == nullptr || guns->numGuns == 0) {
        return made;
    }
    gunFireBullet(shooter, &guns->guns[0], made.fighter);
    // The shot just fired is taken from the tail of the bullet list.
    made.target = static_cast<Bullet*>(universe.bullets.tail->object);
    made.target->position = vecAdd(at, targetOffset);
    made.target->velocity = {0.0f, 0.0f, 0.0f};
    made.target->timeToLive = 60.0f;
    made.target->age = 1.0f;
    defenseFighterBulletCheck(made.fighter, made.target);
    const DefenseFighterData* data = defenseFighterData(made.fighter);
    EXPECT_TRUE(data != nullptr && data->targets.count == 1) << "the fighter locked on";
    if (data != nullptr && data->targets.head != nullptr) {
        made.beam = static_cast<DefenseTarget*>(data->targets.head->object)->beam;
    }
    return made;
}
