// The shared service step and the repair beam.
#include "shiptypes/repair.h"

#include <bit>

#include "core/mem.h"
#include "effects/etg.h"
#include "orders/cmd.h"
#include "orders/dock.h"
#include "orders/sellist.h"
#include "universe/aiship.h"
#include "universe/aitrack.h"
#include "universe/coll.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"

namespace {

// Navigation flags of the two approaches: the dock service and the beam.
constexpr uint32_t REPAIR_DOCK_NAV_FLAGS = 7;
constexpr uint32_t REPAIR_BEAM_NAV_FLAGS = 6;
constexpr float REPAIR_TURN_ACCURACY = 0.999f;
constexpr float REPAIR_BEAM_MIN_LENGTH = 200.0f;
constexpr float REPAIR_BEAM_MIN_LENGTH_MOTHERSHIP = 800.0f;
constexpr uint32_t REPAIR_BEAM_FLAGS = EFFECT_FollowPosition | EFFECT_FollowVelocity;
// One step heals a sixteenth of the per-second rate: 32 health per second adds 2 per call.
constexpr float TICK_SECONDS = 1.0f / 16.0f;

bool keepTarget(const Ship* servicer, const Ship* target, bool beamCapable)
{
    if (target->objtype != OBJ_ShipType) {
        return false;
    }
    // A target already on its way to a host is dropped, so it is not given a second docking order.
    if (target->order != nullptr && target->order->type == ORDER_DOCK && target->dockHostRef != nullptr) {
        return false;
    }
    if (target->owner != servicer->owner) {
        return false;
    }
    const int32_t shipClass = univShipStaticsOf(target)->shipclass;
    // Without a beam the servicer can only take ships in to dock, so bigger classes are dropped.
    return shipClass == CLASS_Fighter || shipClass == CLASS_Corvette || beamCapable;
}

void filterTargets(Ship* ship, SelectionList* targets, bool beamCapable)
{
    for (int32_t i = 0; i < targets->numShips;) {
        if (keepTarget(ship, targets->ship[i], beamCapable)) {
            ++i;
        } else {
            // The last ship fills the gap and the index stays put so that it is tested too.
            // Dropping A from A, B, C leaves C, B, so the order is not kept.
            targets->ship[i] = targets->ship[--targets->numShips];
        }
    }
}

// The servicer's nozzle in the world: its position plus its rotated origin.
Vector3 nozzleOf(const Ship* ship)
{
    const RepairNozzleStatic* nozzle = univShipStaticsOf(ship)->repairNozzleStatic;
    // A ship type without a nozzle sends its beam from its own position.
    if (nozzle == nullptr) {
        return ship->position;
    }
    Vector3 turned;
    mat3TransformVec(&turned, &ship->rotation, &nozzle->position);
    return vecAdd(ship->position, turned);
}

float collisionSizeOf(const Ship* ship)
{
    return univShipStaticsOf(ship)->collision.collspheresize;
}

// The dock service of the first target: true when the list ran empty.
bool dockService(Ship* ship, SelectionList* targets, float approachDistance)
{
    // The list must not be empty; repairTargetsStep checks that before calling.
    Ship* target = targets->ship[0];
    aishipNavigateToPoint(ship, &target->position, REPAIR_DOCK_NAV_FLAGS, 0.0f, nullptr);
    Vector3 toTarget;
    aitrackVecToTargetCentre(ship, target, &toTarget);
    if (collSurfaceDist(ship, target, vecLength(&toTarget)) > approachDistance) {
        return false;
    }
    const float maxFuel = univShipStaticsOf(target)->maxfuel;
    // The top-up for the trip to the dock never lifts the fuel above the target's maximum.
    target->fuel = target->fuel + REPAIR_DOCK_FUEL > maxFuel ? maxFuel : target->fuel + REPAIR_DOCK_FUEL;
    // The one-ship list is this function's own and is released as soon as the order is given.
    SelectionList* one = selListOfOne(target);
    dockShips(&universe.orders, one, DOCK_WITH_GIVEN_HOST, ship);
    memRelease(one);
    // Once ordered to dock, the target leaves the list, and the last ship becomes the next one
    // served.
    targets->ship[0] = targets->ship[--targets->numShips];
    return targets->numShips == 0;
}

bool anyDamaged(const SelectionList* targets)
{
    for (int32_t i = 0; i < targets->numShips; i++) {
        if (targets->ship[i]->health < univShipStaticsOf(targets->ship[i])->maxhealth) {
            return true;
        }
    }
    return false;
}

void beamService(Ship* ship, SelectionList* targets)
{
    Ship* target = targets->ship[0];
    const ShipStatics* statics = univShipStaticsOf(ship);
    Vector3 u;
    aitrackVecToTargetCentre(ship, target, &u);
    const float distance = vecLength(&u);
    const float d = collSurfaceDist(ship, target, distance);
    // When both centres coincide there is no direction to scale, so the ship's forward axis is
    // used and a division by zero avoided.
    if (distance > 0.0f) {
        u = vecScaled(u, 1.0f / distance);
    } else {
        u = {ship->rotation.m13, ship->rotation.m23, ship->rotation.m33};
    }
    // The turn call gets a copy, so that u keeps the true direction for the aim test and the beam.
    Vector3 turnTo = u;
    aitrackTurnToHeading(ship, &turnTo, REPAIR_TURN_ACCURACY, REPAIR_TURN_ACCURACY, statics->sinbank, 0);
    // Start distances of 300 and 500 become 600 and 1000 for a Mothership target.
    const float factor = target->shipType == Mothership ? 2.0f : 1.0f;
    const float start = statics->CapitalDistanceRepairStart * factor;
    const float beamReach = statics->CapitalDistanceRepairStart2 * factor;
    // There are three zones. With limits 300 and 500, a ship at 600 closes in without a beam, at
    // 400 it closes in while beaming, and at 250 it halts and beams.
    if (d > start) {
        aishipNavigateToPoint(ship, &target->position, REPAIR_BEAM_NAV_FLAGS, 0.0f, nullptr);
        if (d > beamReach) {
            repairBeamStop(ship);
            return;
        }
    } else {
        aitrackHaltMotion(ship);
    }
    const Vector3 heading = {ship->rotation.m13, ship->rotation.m23, ship->rotation.m33};
    // Both vectors have unit length, so the dot product is the cosine of the angle off target, and
    // the beam waits until the ship has turned far enough. Damage anywhere in the list keeps it
    // running, not just on the first target.
    if (!anyDamaged(targets) || !(vecDot(&heading, &u) > statics->AngleDotProdThreshold)) {
        repairBeamStop(ship);
        return;
    }
    if (ship->beamEffect != nullptr) {
        repairBeamUpdate(ship->beamEffect, ship, &u, d, target);
    } else {
        repairBeamStart(ship, target, &u, d);
    }
    // Healing does not depend on the effect: it goes on even when repairBeamStart could not create
    // a beam.
    target->health += statics->healthPerSecond * TICK_SECONDS;
    const float maxHealth = univShipStaticsOf(target)->maxhealth;
    if (target->health > maxHealth) {
        // The beam ends with its target, and the next step starts a new one. The healed ship moves
        // to the back, so A, B, C becomes B, C, A and the list keeps its length.
        repairBeamStop(ship);
        target->health = maxHealth;
        for (int32_t i = 1; i < targets->numShips; i++) {
            targets->ship[i - 1] = targets->ship[i];
        }
        targets->ship[targets->numShips - 1] = target;
    }
}

} // namespace

// Filters the caller's list in place, then serves its first ship. A result of 1 means the list is
// empty; the beam path always gives 0, so its completion has to be read from
// repairTargetsAllHealed.
int32_t repairTargetsStep(Ship* ship, SelectionList* targets, float approachDistance)
{
    const bool beamCapable = univShipStaticsOf(ship)->repairBeamCapable != 0;
    filterTargets(ship, targets, beamCapable);
    if (targets->numShips == 0) {
        return 1;
    }
    // Fighters are sent to dock even when the servicer has a beam. The choice is made anew on each
    // call from the first target.
    if (!beamCapable || univShipStaticsOf(targets->ship[0])->shipclass == CLASS_Fighter) {
        return dockService(ship, targets, approachDistance) ? 1 : 0;
    }
    beamService(ship, targets);
    return 0;
}

void repairBeamStart(Ship* ship, Ship* target, const Vector3* aim, float distance)
{
    // A running beam is forgotten here, not ended, so call this only when there is none.
    ship->beamEffect = nullptr;
    const EtgEventList* list = etgSpecialPurposeEffects[EGT_REPAIR_BEAM];
    // If no effect can start, beamEffect stays null and the next step tries again.
    if (list == nullptr || ship->lod >= list->count || list->effects[ship->lod] == nullptr ||
        etgRateLimitHit(list->effects[ship->lod]) != 0) {
        return;
    }
    const Vector3 origin = nozzleOf(ship);
    Matrix3 orientation;
    mat3FromHeading(&orientation, aim);
    // The parameters travel as raw 32-bit words, so the floats are passed by their bits, not
    // converted to integers.
    const uint32_t parameters[2] = {std::bit_cast<uint32_t>(distance),
                                    std::bit_cast<uint32_t>(collisionSizeOf(target))};
    ship->beamEffect = etgStartEffect(list->effects[ship->lod], ship, &origin, &ship->velocity, &orientation, 1.0f,
                                      REPAIR_BEAM_FLAGS, 2, parameters);
}

void repairBeamUpdate(Effect* beam, Ship* ship, const Vector3* aim, float distance, Ship* target)
{
    beam->position = nozzleOf(ship);
    mat3FromHeading(&beam->rotation, aim);
    const float least = target->shipType == Mothership ? REPAIR_BEAM_MIN_LENGTH_MOTHERSHIP : REPAIR_BEAM_MIN_LENGTH;
    // At a distance of 120 the beam is still drawn 200 long, or 800 towards a Mothership.
    etgEffectLengthSet(beam, distance < least ? least : distance);
}

void repairBeamStop(Ship* ship)
{
    if (Effect* beam = ship->beamEffect) {
        etgEffectEnd(beam);
    }
    ship->beamEffect = nullptr;
}

int32_t repairTargetsAllHealed(Ship*, const SelectionList* targets)
{
    // An empty list counts as healed.
    return anyDamaged(targets) ? 0 : 1;
}
