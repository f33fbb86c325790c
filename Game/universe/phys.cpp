// Physics: the integrators of ships, derelicts, missiles and resources, and
// the bullet motion.
#include "universe/phys.h"

#include <bit>

#include "audio/chatter.h"
#include "core/tweakfiles.h"
#include "core/vecmath.h"
#include "net/netglue.h"
#include "orders/tactics.h"
#include "render/trail.h"
#include "script/sp.h"
#include "universe/coll.h"
#include "universe/gun.h"
#include "universe/otherstatics.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"

// Game option bit: ships burn fuel in a skirmish or network game.
constexpr uint16_t PHYS_OPTION_FUEL_BURN = 0x400;

// A float is not zero (a not-a-number among them) when any bit but the sign
// is set: one integer test for a component, or for a vector's three.
static bool physIsNonZero(float c)
{
    return (std::bit_cast<uint32_t>(c) << 1) != 0;
}

static bool physIsNonZero(const Vector3& v)
{
    return ((std::bit_cast<uint32_t>(v.x) | std::bit_cast<uint32_t>(v.y) | std::bit_cast<uint32_t>(v.z)) << 1) != 0;
}

// The steps of the integrators are always inlined into them: one function per
// integrator, with no calls between its steps.

// Velocity from the force (returns the change), then the per-component speed
// cap and the move; motionBits 1 when the object moves, else 0.
[[gnu::always_inline]] static inline Vector3 physLinear(UnivObject* object, float inverseMass, float limit, float dt,
                                                      Vector3* displacement)
{
    const float scale = inverseMass * dt;
    const Vector3 change = {object->force.x * scale, object->force.y * scale, object->force.z * scale};
    object->velocity.x += change.x;
    object->velocity.y += change.y;
    object->velocity.z += change.z;
    *displacement = {0.0f, 0.0f, 0.0f};
    if (!physIsNonZero(object->velocity)) {
        object->motionBits = 0;
        return change;
    }
    object->motionBits = 1;
    vecComponentsClamp(&object->velocity, limit);
    *displacement = {object->velocity.x * dt, object->velocity.y * dt, object->velocity.z * dt};
    object->position.x += displacement->x;
    object->position.y += displacement->y;
    object->position.z += displacement->z;
    return change;
}

// Drift damping of an object that moved without force this tick: a component
// outside the "still" band keeps all three damped by friction, otherwise the
// object stops dead.
static void physDamp(UnivObject* object, const Vector3& change, float friction)
{
    if (object->motionBits == 0 || physIsNonZero(change)) {
        return;
    }
    const Vector3& v = object->velocity;
    const auto outside = [](float c) { return !(c > CONSIDERED_STILL_LO && c < CONSIDERED_STILL_HI); };
    if (outside(v.x) || outside(v.y) || outside(v.z)) {
        object->velocity = {v.x * friction, v.y * friction, v.z * friction};
    } else {
        object->velocity = {0.0f, 0.0f, 0.0f};
        object->motionBits = 0;
    }
}

// The rotation times the turn by angle about one axis.
[[gnu::always_inline]] static inline Matrix3Lanes physTurn(const Matrix3Lanes& rotation, int32_t axis, float angle)
{
    float sine, cosine;
    mathSinCosOf(angle, &sine, &cosine);
    switch (axis) {
    case TURN_YAW:
        return mat3LanesRotX(rotation, cosine, sine);
    case TURN_PITCH:
        return mat3LanesRotY(rotation, cosine, sine);
    default:
        return mat3LanesRotZ(rotation, cosine, sine);
    }
}

void physTurnBy(UnivObject* object, int32_t axis, float angle)
{
    mat3LanesStore(&object->rotation, physTurn(mat3LanesLoad(&object->rotation), axis, angle));
}

// Torque into rotation speed (capped at maxrot) and the turns of this tick,
// yaw, pitch, then roll; true when the object turned.  The sines and cosines
// come first (the series' calls would clear the vector registers), then the
// products on the rotation held in registers, which *rotation returns.
[[gnu::always_inline]] static inline bool physAngular(UnivObject* object, const ObjStatics* statics, float dt,
                                                      Matrix3Lanes* rotation)
{
    if (physIsNonZero(object->torque)) {
        Vector3& r = object->rotationSpeed;
        r.x += statics->inverseMomentOfInertiaX * object->torque.x * dt;
        r.y += statics->inverseMomentOfInertiaY * object->torque.y * dt;
        r.z += statics->inverseMomentOfInertiaZ * object->torque.z * dt;
        vecComponentsClamp(&r, statics->maxrot);
    }
    const Vector3& speed = object->rotationSpeed;
    if (!physIsNonZero(speed)) {
        return false;
    }
    const bool yaw = physIsNonZero(speed.x), pitch = physIsNonZero(speed.y), roll = physIsNonZero(speed.z);
    float sines[3] = {}, cosines[3] = {};
    if (yaw) {
        mathSinCosOf(speed.x * dt, &sines[TURN_YAW], &cosines[TURN_YAW]);
    }
    if (pitch) {
        mathSinCosOf(speed.y * dt, &sines[TURN_PITCH], &cosines[TURN_PITCH]);
    }
    if (roll) {
        mathSinCosOf(speed.z * dt, &sines[TURN_ROLL], &cosines[TURN_ROLL]);
    }
    Matrix3Lanes m = mat3LanesLoad(&object->rotation);
    if (yaw) {
        m = mat3LanesRotX(m, cosines[TURN_YAW], sines[TURN_YAW]);
    }
    if (pitch) {
        m = mat3LanesRotY(m, cosines[TURN_PITCH], sines[TURN_PITCH]);
    }
    if (roll) {
        m = mat3LanesRotZ(m, cosines[TURN_ROLL], sines[TURN_ROLL]);
    }
    mat3LanesStore(&object->rotation, m);
    *rotation = m;
    return true;
}

// The world collision data after the move: after a turn the sphere offset
// (by the new rotation), and the box corners on one frame in four; the
// collision centre always.
[[gnu::always_inline]] static inline void physCollisionRefresh(UnivObject* object, bool turned,
                                                               const Matrix3Lanes& rotation)
{
    if ((object->flags & SOF_Impactable) == 0) {
        return;
    }
    if (turned) {
        object->worldSphereOffset = mat3LanesTransform(rotation, object->statics->collision.sphereCentre);
        if ((universe.frame & 3) == 3) {
            collBoxCornersUpdate(object);
        }
    }
    object->worldCollCentre = vecAdd(object->position, object->worldSphereOffset);
}

static void physEndStep(UnivObject* object)
{
    object->torque = {0.0f, 0.0f, 0.0f};
    object->force = {0.0f, 0.0f, 0.0f};
}

// The ship's hot-key group (its lowest group), or -1 when it is in none.
static int32_t physHotkeyGroup(const Ship* ship)
{
    const int32_t low = ship->hotkeyBits & 0xF;
    return low != 0 ? low - 1 : -1;
}

static void physChatter(Ship* ship, int32_t event)
{
    if (chatterCanSay(event, ship) != 0) {
        chatterSay(-1, event, ship, physHotkeyGroup(ship));
    }
}

static void physBurnFuel(Ship* ship, const ShipStatics* statics, const Vector3& displacement)
{
    if (statics->maxfuel == 0.0f || (ship->flags & SOF_Attached) != 0 || ship->fuel <= 0.0f) {
        return;
    }
    const bool wasAbove = ship->fuel > statics->lowfuelpoint;
    if (singlePlayerGame != 0 || (gameDescription.flag & PHYS_OPTION_FUEL_BURN) != 0) {
        const float rate = ship->firing != 0 ? statics->attackfuelburnrate : statics->fuelburnrate;
        ship->fuel -= mathAbsMax3(displacement.x, displacement.y, displacement.z) * rate;
    }
    if (ship->owner != universe.curPlayer) {
        return;
    }
    if (ship->fuel <= 0.0f) {
        physChatter(ship, STAT_Strike_OutOfFuel);
    } else if (wasAbove && ship->fuel <= statics->lowfuelpoint) {
        physChatter(ship, STAT_Strike_LowOnFuel);
    }
}

void physIntegrateShip(Ship* ship, float dt)
{
    const auto* statics = univShipStaticsOf(ship);
    Vector3 displacement;
    const Vector3 change = physLinear(ship, statics->inverseMass, tacticsMaxVelocityGet(ship), dt, &displacement);
    if ((ship->flags & SOF_Dead) == 0) {
        if ((ship->flags & (SOF_Disabled | SOF_Salvaged)) == 0) {
            if (ship->motionBits != 0) {
                physBurnFuel(ship, statics, displacement);
            }
        } else {
            physDamp(ship, change, SHIP_CRAZY_FRICTION);
        }
    }
    Matrix3Lanes rotation = {};
    const bool turned = physAngular(ship, statics, dt, &rotation);
    if (turned) {
        ship->motionBits |= 2;
    }
    physCollisionRefresh(ship, turned, rotation);
    if ((ship->flags & SOF_Impactable) != 0) {
        const Vector3& nozzle = statics->engineNozzleOffset[0];
        if (turned && physIsNonZero(nozzle)) {
            ship->engineOffset = mat3LanesTransform(rotation, nozzle);
        }
        ship->enginePosition = vecAdd(ship->position, ship->engineOffset);
    }
    physEndStep(ship);
}

void physIntegrateDerelict(Derelict* derelict, float dt)
{
    const ObjStatics* statics = derelict->statics;
    Vector3 displacement;
    const Vector3 change = physLinear(derelict, statics->inverseMass, statics->maxvelocity, dt, &displacement);
    physDamp(derelict, change, DONT_DRIFT_FRICTION);
    Matrix3Lanes rotation = {};
    const bool turned = physAngular(derelict, statics, dt, &rotation);
    if (turned) {
        derelict->motionBits |= 2;
    }
    physCollisionRefresh(derelict, turned, rotation);
    physEndStep(derelict);
}

void physIntegrateResource(ResourceObject* object, float dt)
{
    const ObjStatics* statics = object->statics;
    Vector3 displacement;
    physLinear(object, statics->inverseMass, statics->maxvelocity, dt, &displacement);
    Matrix3Lanes rotation = {};
    bool turned = false;
    if ((object->flags & SOF_Rotatable) != 0) {
        turned = physAngular(object, statics, dt, &rotation);
        if (turned) {
            object->motionBits |= 2;
        }
    }
    physCollisionRefresh(object, turned, rotation);
    physEndStep(object);
}

// Mine state of a forced mine still leaving its minelayer.
constexpr int32_t PHYS_MINE_LEAVING = 1;
// Bullet kind that never moves.
constexpr int32_t PHYS_BULLET_STILL = 3;

void physIntegrateMissile(Missile* missile, float dt)
{
    const ObjStatics* statics = missile->statics;
    float limit = statics->maxvelocity;
    if (missile->missileType == MISSILE_Mine && missile->mineState == PHYS_MINE_LEAVING) {
        limit = static_cast<const MineStatics*>(statics)->maxvelocity_FORCED;
    }
    Vector3 displacement;
    physLinear(missile, statics->inverseMass, limit, dt, &displacement);
    Matrix3Lanes rotation = {};
    const bool turned = physAngular(missile, statics, dt, &rotation);
    physCollisionRefresh(missile, turned, rotation);
    if (missile->trail != nullptr) {
        trailMissileUpdate(missile->trail, &missile->position);
    }
    physEndStep(missile);
}

// A beam follows its gun: aimed first when the gun is gimballed and has a
// target, then laid along the gun from its muzzle.
static void physBeamFollowGun(Bullet* beam)
{
    Ship* ship = beam->owner;
    ShipGun* gun = beam->gun;
    const GunStatics* statics = gun->gunstatic;
    if ((statics->Type == GUN_Gimble || statics->Type == GUN_NewGimble) && gun->target != nullptr) {
        gunTurnTowardTarget(ship, gun, gun->target);
    }
    mat3TransformVec(&beam->direction, &ship->rotation, &gun->gunheading);
    mat3FromHeading(&beam->rotation, &beam->direction);
    beam->lengthVec = {beam->direction.x * beam->beamLength, beam->direction.y * beam->beamLength,
                       beam->direction.z * beam->beamLength};
    Vector3 muzzle;
    mat3TransformVec(&muzzle, &ship->rotation, &statics->position);
    beam->position = vecAdd(ship->position, muzzle);
    gunTurretOffsetAdd(ship, gun, &beam->position);
}

bool physMoveBullet(Bullet* bullet, float dt)
{
    if (bullet->bulletType == BULLET_Beam) {
        if (bullet->owner != nullptr && bullet->gun != nullptr) {
            physBeamFollowGun(bullet);
        }
    } else if (bullet->bulletType != PHYS_BULLET_STILL) {
        bullet->position = {bullet->position.x + bullet->velocity.x * dt, bullet->position.y + bullet->velocity.y * dt,
                            bullet->position.z + bullet->velocity.z * dt};
    }
    bullet->motionBits = 1;
    bullet->age += dt;
    return bullet->age > bullet->timeToLive;
}
