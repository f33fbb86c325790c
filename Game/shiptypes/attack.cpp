// Attack flight manoeuvres.
#include "shiptypes/attack.h"

#include "core/rng.h"
#include "core/tweak.h"
#include "core/tweakfiles.h"
#include "core/vecmath.h"
#include "orders/cmd.h"
#include "orders/tactics.h"
#include "universe/aiship.h"
#include "universe/aitrack.h"
#include "universe/coll.h"
#include "universe/gun.h"
#include "universe/phys.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"

// Flies and fires an attacking ship one tick at a time. Each routine works out an aim, a unit
// vector plus the distance to the target's surface, then steers by it and passes it to the guns.
// The circling attack is the one that carries state between ticks: the phase in the ship, and the
// start time and side axis in its AttackCircleState, which strafeBegin must set before a strafing
// phase runs. The other routines decide afresh on every call.
static const AttackCircleStatics circleTemplate = {};
const TweakStructEntry attackCircleKeys[] = {
    TWEAK_FIELD(circleTemplate, repositionTime, tweakReadReal),
    TWEAK_FIELD(circleTemplate, circleRange, tweakReadReal),
    TWEAK_FIELD(circleTemplate, fullMovementFreedom, tweakReadBool),
    {nullptr, nullptr, 0, 0},
};

namespace {

// The aim at the target's collision centre: its unit vector and the
// distance to the target's surface.
struct Aim {
    Vector3 unit;
    float surface;
};

// The length is taken before the vector is made a unit one, because the surface distance is worked
// out from the full distance between the centres.
Aim aimAt(const Ship* ship, const UnivObject* target)
{
    Aim aim;
    aitrackVecToTargetCentre(ship, target, &aim.unit);
    const float length = vecLength(&aim.unit);
    if (length > 0.0f) {
        vecUnitize(&aim.unit);
    } else {
        // With both centres at one point there is no direction to normalise, so the third column
        // of the ship's rotation stands in and the aim stays a usable vector.
        aim.unit = {ship->rotation.m13, ship->rotation.m23, ship->rotation.m33};
    }
    aim.surface = collSurfaceDist(ship, target, length);
    return aim;
}

int32_t classOf(const Ship* ship)
{
    const int32_t c = univShipStaticsOf(ship)->shipclass;
    // Anything outside the known classes counts as non-combat, so the result can index the
    // per-class tolerance tables.
    return c >= CLASS_Mothership && c <= CLASS_NonCombat ? c : CLASS_NonCombat;
}

float tacticsBulletRange(const Ship* ship)
{
    // Tactics outside the three known values read the neutral range instead of indexing past the
    // table.
    const int32_t t = ship->tactics >= Evasive && ship->tactics <= Aggressive ? ship->tactics : Neutral;
    return univShipStaticsOf(ship)->bulletRange[t];
}

bool hasOwnTargets(const Ship* ship)
{
    const auto* own = static_cast<const ShipGunTargets*>(ship->gunTargets);
    return own != nullptr && own->numTargets > 0;
}

// Fires the per-gun targets when the ship has any, else every gun at the target.
int32_t fireAt(Ship* ship, UnivObject* target, const Aim& aim)
{
    if (hasOwnTargets(ship)) {
        return gunFireAllAtOwnTargets(ship);
    }
    return gunFireAllAtTarget(ship, target, aim.surface, &aim.unit);
}

void turnTo(Ship* ship, Vector3* heading, float accuracy)
{
    aitrackTurnToHeading(ship, heading, accuracy, accuracy, univShipStaticsOf(ship)->sinbank, 0);
}

float speedSqTolerance(int32_t shipClass)
{
    return capShipLieFlatInGeneralSpeedSqrTolerance[shipClass];
}

// A strike craft attacking the ship: the ship keeps its place against it.
bool strikeCraftOnUs(const Ship* ship, const UnivObject* target)
{
    // The object type must be tested before the cast below, since only ships have an order, a
    // target and ship statics.
    if (target->objtype != OBJ_ShipType) {
        return false;
    }
    const auto* attacker = static_cast<const Ship*>(target);
    const int32_t c = univShipStaticsOf(attacker)->shipclass;
    return (c == CLASS_Fighter || c == CLASS_Corvette) && attacker->order != nullptr &&
           attacker->order->type == ORDER_ATTACK && attacker->target == ship;
}

// Flags of the circling attack's flights: heading along the flight, car turns.
constexpr uint32_t CIRCLE_APPROACH_FLAGS = NAV_TRACK_HEADING | NAV_CAR_TURN;

void strafeBegin(Ship* ship, AttackCircleState* state, const AttackCircleStatics* statics)
{
    state->stateStartTime = universe.time;
    // One number is drawn whichever branch follows, so the stream advances equally for all ships.
    // The low two bits give 0 to 3.
    const uint32_t bits = rngNext(RNG_UNIVERSE_STREAM) & 3u;
    if (statics->fullMovementFreedom != 0) {
        // The bits serve directly as the axis number here, which relies on the four side axes
        // being numbered 0 to 3.
        state->sideAxis = int32_t(bits);
    } else if ((ship->flags2 & SHIP2_AttackFromAbove) != 0) {
        // Only one of the four values picks down; the other three pick up. The sideways branch
        // below splits left and right the same way.
        state->sideAxis = bits == 0 ? TRANS_DOWN : TRANS_UP;
    } else {
        state->sideAxis = bits == 0 ? TRANS_LEFT : TRANS_RIGHT;
    }
}

// The thrusts of a strafing run: full along the side axis, half forward.
void strafeThrust(Ship* ship, const AttackCircleState* state)
{
    // The axis indexes thrustStrength, so a stored value outside the side axes falls back to
    // right.
    const int32_t axis = state->sideAxis >= TRANS_UP && state->sideAxis <= TRANS_LEFT ? state->sideAxis : TRANS_RIGHT;
    physAddAxisForce(ship, ship->thrustStrength[axis], axis);
    physAddAxisForce(ship, 0.5f * ship->thrustStrength[TRANS_FORWARD], TRANS_FORWARD);
}

// One tick of a strafing run: face the target, thrust sideways and half
// forward, keep avoiding, and fire only the per-gun targets.
Aim strafeStep(Ship* ship, const UnivObject* target, const AttackCircleState* state)
{
    // The aim is measured before this tick's thrust and returned, so the caller judges its change
    // of phase by the same distance.
    Aim aim = aimAt(ship, target);
    turnTo(ship, &aim.unit, FLYSHIP_HEADINGACCURACY);
    strafeThrust(ship, state);
    aishipNavigateToPoint(ship, nullptr, 0, 0.0f, nullptr);
    if (hasOwnTargets(ship)) {
        gunFireAllAtOwnTargets(ship);
    }
    return aim;
}

} // namespace

void attackCircleStateClear(AttackCircleState* state)
{
    state->stateStartTime = 0.0f;
    state->sideAxis = 0;
}

int32_t attackTargetHoldable(const Ship* ship, const UnivObject* target, float heightTolerance,
                             float speedSqTolerance)
{
    if (ship->shipType == Carrier || ship->shipType == MissileDestroyer || ship->shipType == P1Mothership) {
        return 1;
    }
    // Both sides are squared speeds: a tolerance of 10000 stands for a speed of 100, and a target
    // at exactly 100 is still too slow.
    if (vecLengthSquared(target->velocity) <= speedSqTolerance) {
        return 0;
    }
    const float height = ship->position.z - target->position.z;
    return (height < 0.0f ? -height : height) > heightTolerance ? 1 : 0;
}

void attackFlyAndFire(Ship* ship, UnivObject* target, float far, float near)
{
    Aim aim = aimAt(ship, target);
    const int32_t c = classOf(ship);
    const float s = speedSqTolerance(c);
    // A tolerance of zero switches level flight off for the whole class, even for the ship types
    // that attackTargetHoldable always accepts.
    if (s != 0.0f && attackTargetHoldable(ship, target, capShipLieFlatInGeneralDistanceTolerance[c], s) != 0) {
        // Inside near the ship keeps its x and y and only matches the target's height. Farther out
        // it makes for the midpoint: from x = 0 towards a target at x = 1000 the goal is 500,
        // worked out anew each tick.
        Vector3 goal = {ship->position.x, ship->position.y, target->position.z};
        if (aim.surface > near) {
            goal.x = 0.5f * (ship->position.x + target->position.x);
            goal.y = 0.5f * (ship->position.y + target->position.y);
        }
        // Against a strike craft attacking this very ship no flight order is given, but it still
        // turns and fires.
        if (!strikeCraftOnUs(ship, target)) {
            aishipNavigateToPoint(ship, &goal, 0, 0.0f, &target->velocity);
        }
        Vector3 level = {aim.unit.x, aim.unit.y, 0.0f};
        // A target straight above or below leaves no level direction, so the ship keeps its
        // heading.
        if (vecLengthSquared(level) > 0.0f) {
            vecUnitize(&level);
            turnTo(ship, &level, FLYSHIP_ATTACKACCURACY);
        }
        if (aim.surface < far) {
            fireAt(ship, target, aim);
        }
        return;
    }
    if (aim.surface > near) {
        aishipNavigateToPoint(ship, &target->position, 0, 0.0f, &target->velocity);
    } else {
        aitrackHaltMotion(ship);
    }
    turnTo(ship, &aim.unit, FLYSHIP_ATTACKACCURACY);
    if (aim.surface <= far) {
        fireAt(ship, target, aim);
    }
}

void attackCircleAndFire(Ship* ship, UnivObject* target, AttackCircleState* state, const AttackCircleStatics* statics)
{
    const float range = tacticsBulletRange(ship);
    // One case runs per tick, and a phase set here takes effect on the next call.
    switch (ship->attackPhase) {
    case ATTACK_CIRCLE_APPROACH: {
        Vector3 toTarget;
        aitrackVecToTargetCentre(ship, target, &toTarget);
        aishipNavigateToPoint(ship, &target->position, CIRCLE_APPROACH_FLAGS, 0.0f, nullptr);
        Aim aim;
        // This call takes the full vector to the target, so the unit vector is made from a copy
        // afterwards.
        aim.surface = collSurfaceDistVec(ship, target, &toTarget);
        aim.unit = toTarget;
        if (vecLengthSquared(aim.unit) > 0.0f) {
            vecUnitize(&aim.unit);
        }
        // The guns are tried only within the tactics' bullet range, and a shot takes precedence
        // over holding. With a bullet range of 2000 and a circle range of 1500, a ship at 1800
        // that fires nothing keeps approaching, while at 1400 it goes over to holding.
        if (aim.surface < range && fireAt(ship, target, aim) != 0) {
            ship->attackPhase = ATTACK_CIRCLE_STRAFE_IN;
            strafeBegin(ship, state, statics);
        } else if (aim.surface < statics->circleRange) {
            ship->attackPhase = ATTACK_CIRCLE_HOLD;
        }
        break;
    }
    case ATTACK_CIRCLE_HOLD: {
        Aim aim = aimAt(ship, target);
        aishipNavigateToPoint(ship, nullptr, 0, 0.0f, &ship->velocity);
        turnTo(ship, &aim.unit, FLYSHIP_ATTACKACCURACY);
        if (aim.surface < range && fireAt(ship, target, aim) != 0) {
            ship->attackPhase = ATTACK_CIRCLE_STRAFE;
            strafeBegin(ship, state, statics);
        } else if (aim.surface > statics->circleRange) {
            ship->attackPhase = ATTACK_CIRCLE_APPROACH;
        }
        break;
    }
    case ATTACK_CIRCLE_STRAFE: {
        const Aim aim = strafeStep(ship, target, state);
        // Distance is tested before time, so drifting outside the circle range ends the run at
        // once.
        if (aim.surface > statics->circleRange) {
            ship->attackPhase = ATTACK_CIRCLE_APPROACH;
        } else if (universe.time - state->stateStartTime > statics->repositionTime) {
            ship->attackPhase = ATTACK_CIRCLE_HOLD;
        }
        break;
    }
    case ATTACK_CIRCLE_STRAFE_IN: {
        const Aim aim = strafeStep(ship, target, state);
        // This run began from the approach and may start outside the circle range, so it lasts its
        // full time before the distance chooses the next phase.
        if (universe.time - state->stateStartTime > statics->repositionTime) {
            ship->attackPhase = aim.surface < statics->circleRange ? ATTACK_CIRCLE_HOLD : ATTACK_CIRCLE_APPROACH;
        }
        break;
    }
    default:
        // An unknown phase only resets to approach; the ship neither steers nor fires in this
        // tick.
        ship->attackPhase = ATTACK_CIRCLE_APPROACH;
        break;
    }
}

int32_t attackTurnAndFire(Ship* ship, UnivObject* target)
{
    if ((ship->flags & SOF_Hyperspace) != 0) {
        return int32_t(ship->flags);
    }
    Vector3 vector;
    aitrackVecToTargetCentre(ship, target, &vector);
    const ShipStatics* statics = univShipStaticsOf(ship);
    if (ship->shipType == Carrier || ship->shipType == MissileDestroyer ||
        (statics->isCapitalShip != 0 && vecLengthSquared(target->velocity) > speedSqTolerance(classOf(ship)))) {
        // Flattened before the length is taken, so the surface distance is also worked out from
        // the level part: (300, 0, 400) counts as 300, not 500.
        vector.z = 0.0f;
    }
    const float length = vecLength(&vector);
    Aim aim;
    aim.unit = vector;
    if (length > 0.0f) {
        vecUnitize(&aim.unit);
        // Turns with a bank of 0, unlike turnTo, which uses the ship's own sinbank.
        aitrackTurnToHeading(ship, &aim.unit, FLYSHIP_ATTACKACCURACY, FLYSHIP_ATTACKACCURACY, 0.0f, 0);
    }
    aim.surface = collSurfaceDist(ship, target, length);
    return fireAt(ship, target, aim);
}

int32_t attackFireNoTurn(Ship* ship, UnivObject* target)
{
    if ((ship->flags & SOF_Hyperspace) != 0) {
        return 0;
    }
    if (hasOwnTargets(ship)) {
        return gunFireAllAtOwnTargets(ship);
    }
    const Aim aim = aimAt(ship, target);
    return gunFireAllAtTarget(ship, target, aim.surface, &aim.unit);
}

int32_t attackAimAndFire(Ship* ship, UnivObject* target)
{
    const Aim aim = aimAt(ship, target);
    const int32_t fired = gunFireAllAtTarget(ship, target, aim.surface, &aim.unit);
    // Cleared after the guns have run, so the marker ends at 0 whether or not one fired.
    ship->firing = 0;
    return fired;
}
