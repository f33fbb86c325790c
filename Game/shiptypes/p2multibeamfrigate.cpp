// The second other race's multi-beam frigate.
#include "shiptypes/p2multibeamfrigate.h"

#include <cstring>

#include "core/tweak.h"
#include "orders/tactics.h"
#include "universe/aiship.h"
#include "universe/aitrack.h"
#include "universe/coll.h"
#include "universe/gun.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"

namespace {

constexpr uint32_t APPROACH_NAV_FLAGS = NAV_TRACK_HEADING | NAV_CAR_TURN;
constexpr float ROLL_ACCURACY = 0.9999f;
constexpr float AIM_ACCURACY = 0.99f;
constexpr uint32_t AIM_FLAGS = AITRACK_NO_UPRIGHT | AITRACK_KEEP_SPIN;

// The one record of every race, per program run.
P2MultiBeamFrigateStatics frigateStatics;

const P2MultiBeamFrigateStatics frigateTemplate = {};
const TweakStructEntry frigateKeys[] = {
    TWEAK_FIELD(frigateTemplate, MultiBeamRange, tweakReadReal),
    TWEAK_FIELD(frigateTemplate, AttackRotationSpeed, tweakReadReal),
    TWEAK_FIELD(frigateTemplate, BeamFireTime, tweakReadReal),
    TWEAK_FIELD(frigateTemplate, fireDownTime, tweakReadReal),
    {nullptr, nullptr, 0, 0},
};

P2MultiBeamFrigateData* dataOf(const Ship* ship)
{
    if (ship->shipType != P2MultiBeamFrigate || ship->typeData == nullptr ||
        ship->typeDataSize < int32_t(sizeof(P2MultiBeamFrigateData))) {
        return nullptr;
    }
    return reinterpret_cast<P2MultiBeamFrigateData*>(ship->typeData);
}

// Comparing the loader proves that typeStaticData holds this type's record before it is cast.
const P2MultiBeamFrigateStatics* staticsOf(const Ship* ship)
{
    const ShipStatics* statics = univShipStaticsOf(ship);
    if (statics->custshipheader.staticLoad != p2MultiBeamFrigateStaticLoad || statics->typeStaticData == nullptr) {
        return nullptr;
    }
    return static_cast<const P2MultiBeamFrigateStatics*>(statics->typeStaticData);
}

} // namespace

void p2MultiBeamFrigateStaticLoad(const char* directory, const char* fileName, ShipStatics* statics)
{
    P2MultiBeamFrigateStatics* record = &frigateStatics;
    tweakFileLoadStruct(directory, fileName, frigateKeys, record);
    for (int32_t t = 0; t < 3; t++) {
        // Needs the factor just loaded and bullet ranges already present in statics: a factor of
        // 0.5 on a bullet range of 3000 gives a beam range of 1500.
        record->beamRange[t] = record->MultiBeamRange * statics->bulletRange[t];
    }
    statics->typeStaticData = record;
}

void p2MultiBeamFrigateCreate(Ship* ship)
{
    if (P2MultiBeamFrigateData* data = dataOf(ship)) {
        std::memset(static_cast<void*>(data), 0, sizeof *data);
    }
    // Stands outside the data test, so it is cleared for any ship passed in; each attack step with
    // valid data and a target clears it again.
    ship->passiveCheck = 0;
}

int32_t p2MultiBeamFrigateAttackStep(Ship* ship, UnivObject* target, int32_t inPlace)
{
    P2MultiBeamFrigateData* data = dataOf(ship);
    const P2MultiBeamFrigateStatics* s = staticsOf(ship);
    if (data == nullptr || s == nullptr || target == nullptr) {
        return 0;
    }
    ship->passiveCheck = 0;
    // Noted before the range test, so a step that only flies closer counts as an attack step too.
    data->lastAttackTime = universe.time;
    Vector3 toTarget;
    aitrackVecToTargetCentre(ship, target, &toTarget);
    // Tactics outside Evasive to Aggressive are read as Neutral, so the value is fit to index the
    // three beam ranges.
    const int32_t t = ship->tactics >= Evasive && ship->tactics <= Aggressive ? ship->tactics : Neutral;
    // A distance equal to the beam range counts as inside. Out of range, an in-place attack just
    // gives up for this step, while the normal one flies on towards the target.
    if (collSurfaceDistVec(ship, target, &toTarget) > s->beamRange[t]) {
        if (inPlace == 0) {
            aishipNavigateToPoint(ship, &target->position, APPROACH_NAV_FLAGS, 0.0f, nullptr);
        }
        return 0;
    }
    if (inPlace == 0) {
        aitrackHaltMotion(ship);
    }
    Vector3 heading = toTarget;
    vecUnitize(&heading);
    // The ship's present right axis is passed as the up it should reach. As it rolls, that axis
    // rolls along, so the goal stays a quarter turn ahead and the spin never settles. A fixed up
    // vector would let the roll end and the beams fall silent.
    const Vector3 right = {ship->rotation.m12, ship->rotation.m22, ship->rotation.m32};
    aitrackTurnToHeadingAndUp(ship, &heading, &right, ROLL_ACCURACY);
    // The threshold is compared with the squared speed: 0.25 stands for a rotation speed of 0.5.
    // Until the ship spins faster than that, the second turn call isn't made at all, and its
    // non-zero result is what allows the shot.
    if (vecLengthSquared(ship->rotationSpeed) > s->AttackRotationSpeed &&
        aitrackTurnToHeading(ship, &heading, AIM_ACCURACY, AIM_ACCURACY, 0.0f, AIM_FLAGS) != 0) {
        p2MultiBeamFrigateFire(ship, target);
        return 1;
    }
    return 0;
}

void p2MultiBeamFrigateAttack(Ship* ship, UnivObject* target, float)
{
    p2MultiBeamFrigateAttackStep(ship, target, 0);
}

int32_t p2MultiBeamFrigateAttackInPlace(Ship* ship, UnivObject* target, int32_t)
{
    // The rotate argument is ignored: in place, the ship neither flies nor halts, but it still
    // turns and rolls, since it couldn't fire without spinning.
    return p2MultiBeamFrigateAttackStep(ship, target, 1);
}

void p2MultiBeamFrigateFire(Ship* ship, UnivObject* target)
{
    auto* set = static_cast<ShipGunSet*>(ship->guns);
    if (set == nullptr || target == nullptr) {
        return;
    }
    for (int32_t i = 0; i < set->numGuns; i++) {
        ShipGun* gun = &set->guns[i];
        // Guns that aren't ready are neither turned nor fired. The attack step returns 1 even if
        // this leaves no gun firing.
        if (gun->gunstatic->Type == GUN_Gimble && gunReadyToFire(ship, gun)) {
            // The turn comes before the shot so that the gun fires from its new direction.
            gunTurnTowardTarget(ship, gun, target);
            gunFireBullet(ship, gun, target);
        }
    }
}

void p2MultiBeamFrigateFrameUpdate(Ship*)
{
}
