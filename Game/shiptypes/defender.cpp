// Defenders.
#include "shiptypes/defender.h"

#include "core/tweak.h"
#include "shiptypes/fighter.h"
#include "shiptypes/genericship.h"
#include "universe/aiship.h"
#include "universe/aitrack.h"
#include "universe/coll.h"
#include "universe/gun.h"
#include "universe/phys.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"

namespace {

// One record per defender type and race group (R1, the others).
DefenderStatics defenderStaticsRecords[2][2];

const DefenderStatics defenderTemplate = {};
// Only the circling values can be tuned; the range triples are derived from the ship statics in
// defenderStaticLoad.
const TweakStructEntry defenderKeys[] = {
    TWEAK_FIELD(defenderTemplate, CIRCLE_RIGHT_VELOCITY, tweakReadReal),
    TWEAK_FIELD(defenderTemplate, CIRCLE_RIGHT_THRUST, tweakReadReal),
    {nullptr, nullptr, 0, 0},
};

constexpr float DEFENDER_APPROACH_PADDING = 100.0f;

const DefenderStatics* staticsOf(const Ship* ship)
{
    const ShipStatics* statics = univShipStaticsOf(ship);
    if (statics->custshipheader.staticLoad != defenderStaticLoad || statics->typeStaticData == nullptr) {
        return nullptr;
    }
    return static_cast<const DefenderStatics*>(statics->typeStaticData);
}

// Expects u as a unit vector towards the target and t as the tactics index. The turn keeps the
// nose on the target while the push goes sideways, and together they bend the path into a circle.
void engage(Ship* ship, UnivObject* target, const DefenderStatics* s, int32_t t, float surface, Vector3* u)
{
    aitrackTurnToHeading(ship, u, FLYSHIP_ATTACKACCURACY, FLYSHIP_ATTACKACCURACY, univShipStaticsOf(ship)->sinbank,
                         0);
    // The second column of the rotation is the ship's right. Thrust is added only below the wanted
    // speed: at 15 against 20 the ship is pushed, at 20 it coasts.
    const Vector3 right = {ship->rotation.m12, ship->rotation.m22, ship->rotation.m32};
    if (vecDot(&ship->velocity, &right) < s->CIRCLE_RIGHT_VELOCITY) {
        physAddAxisForce(ship, s->CIRCLE_RIGHT_THRUST * ship->thrustStrength[TRANS_RIGHT], TRANS_RIGHT);
    }
    if (surface < s->approachRange[t]) {
        aitrackHaltForwardMotion(ship);
    }
    // Guns that have picked targets of their own fire at those; otherwise they all fire at the
    // ordered target.
    const auto* own = static_cast<const ShipGunTargets*>(ship->gunTargets);
    if (own != nullptr && own->numTargets > 0) {
        gunFireAllAtOwnTargets(ship);
    } else {
        gunFireAllAtTarget(ship, target, surface, u);
    }
}

} // namespace

void defenderStaticLoad(const char* directory, const char* fileName, ShipStatics* statics)
{
    DefenderStatics* record =
        &defenderStaticsRecords[statics->shiptype == HeavyDefender ? 1 : 0][statics->shiprace == R1 ? 0 : 1];
    *record = DefenderStatics{};
    // Defaults go in before the file is read, so a key the file leaves out keeps them. The bullet
    // ranges in the statics must already be filled in.
    record->CIRCLE_RIGHT_VELOCITY = 20.0f;
    record->CIRCLE_RIGHT_THRUST = 0.1f;
    for (int32_t t = 0; t < 3; t++) {
        record->attackRange[t] = statics->bulletRange[t];
        record->approachRange[t] = 0.9f * statics->minBulletRange[t];
    }
    tweakFileLoadStruct(directory, fileName, defenderKeys, record);
    statics->typeStaticData = record;
}

void defenderAttack(Ship* ship, UnivObject* target, float maxDist)
{
    const DefenderStatics* s = staticsOf(ship);
    if (s == nullptr) {
        return;
    }
    const int32_t t = fighterTacticsOf(ship);
    // With an attack range of 1000 and an approach range of 700, a maxDist of 800 gives 1200, cut
    // to 1000; 1500 gives 500; 2500 gives -500, which is replaced by 700 + 100 = 800.
    float hold = 2.0f * s->attackRange[t] - maxDist;
    hold = hold < 0.0f ? s->approachRange[t] + DEFENDER_APPROACH_PADDING
                       : (s->attackRange[t] < hold ? s->attackRange[t] : hold);
    Vector3 u;
    aitrackVecToTargetCentre(ship, target, &u);
    const float length = vecLength(&u);
    if (length > 0.0f) {
        vecUnitize(&u);
    } else {
        // The centres coincide, so there is no direction to unitize; the ship's own heading stands
        // in.
        u = {ship->rotation.m13, ship->rotation.m23, ship->rotation.m33};
    }
    const float surface = collSurfaceDist(ship, target, length);
    if (ship->attackPhase == DEFENDER_START) {
        ship->attackPhase = DEFENDER_APPROACH;
    }
    if (ship->attackPhase == DEFENDER_APPROACH) {
        if (surface > hold) {
            aishipNavigateToPoint(ship, &target->position, NAV_TRACK_HEADING | NAV_RAW_VELOCITY, 0.0f,
                                  &target->velocity);
            return;
        }
        // Falls through, so the ship engages in the same call in which it arrives.
        ship->attackPhase = DEFENDER_ENGAGE;
    } else if (surface > hold) {
        // Only the phase changes in this call; the next one starts navigating.
        ship->attackPhase = DEFENDER_APPROACH;
        return;
    }
    engage(ship, target, s, t, surface, &u);
}

int32_t defenderAttackInPlace(Ship* ship, UnivObject* target, int32_t mayRotate)
{
    return genericShipAttackInPlace(ship, target, mayRotate);
}
