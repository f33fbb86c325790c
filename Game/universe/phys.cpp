// Physics: the integrators of ships, derelicts, missiles and resources, and
// the bullet motion.
#include "universe/phys.h"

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

static bool physIsNonZero(const Vector3& v)
{
    return v.x != 0.0f || v.y != 0.0f || v.z != 0.0f;
}

static Vector3 physAxis(const UnivObject* object, int32_t axis)
{
    const Matrix3& m = object->rotation;
    switch (axis) {
    case 0:
        return {m.m11, m.m21, m.m31};
    case 1:
        return {m.m12, m.m22, m.m32};
    default:
        return {m.m13, m.m23, m.m33};
    }
}

void physAddAxisForce(UnivObject* object, float size, int32_t direction)
{
    if (object->objtype == OBJ_ShipType) {
        const Ship* ship = static_cast<const Ship*>(object);
        if (ship->enginesOff != 0 || (ship->flags & SOF_Disabled) != 0) {
            return;
        }
    }
    if (direction < TRANS_UP || direction > TRANS_BACK) {
        return;
    }
    const Vector3 axis = physAxis(object, direction / 2);
    const float signedSize = (direction & 1) != 0 ? -size : size;
    object->force.x += axis.x * signedSize;
    object->force.y += axis.y * signedSize;
    object->force.z += axis.z * signedSize;
}

void physAddAxisTorque(UnivObject* object, float size, int32_t direction)
{
    if (object->objtype == OBJ_ShipType && (object->flags & SOF_Disabled) != 0) {
        return;
    }
    if (direction < ROT_YAWLEFT || direction > ROT_ROLLLEFT) {
        return;
    }
    const float signedSize = (direction & 1) != 0 ? -size : size;
    switch (direction / 2) {
    case 0:
        object->torque.x += signedSize;
        break;
    case 1:
        object->torque.y += signedSize;
        break;
    default:
        object->torque.z += signedSize;
        break;
    }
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

// Always inlined: the axis is known at each call in physAngular.
[[gnu::always_inline]] static inline void physTurn(UnivObject* object, int32_t axis, float angle)
{
    float sine, cosine;
    mathSinCosOf(angle, &sine, &cosine);
    switch (axis) {
    case TURN_YAW:
        mat3MultiplyRotX(&object->rotation, cosine, sine);
        break;
    case TURN_PITCH:
        mat3MultiplyRotY(&object->rotation, cosine, sine);
        break;
    default:
        mat3MultiplyRotZ(&object->rotation, cosine, sine);
        break;
    }
}

void physTurnBy(UnivObject* object, int32_t axis, float angle)
{
    physTurn(object, axis, angle);
}

// Torque into rotation speed (capped at maxrot) and the turns of this tick,
// yaw, pitch, then roll; true when the object turned.
[[gnu::always_inline]] static inline bool physAngular(UnivObject* object, const ObjStatics* statics, float dt)
{
    if (physIsNonZero(object->torque)) {
        Vector3& r = object->rotationSpeed;
        r.x += statics->inverseMomentOfInertiaX * object->torque.x * dt;
        r.y += statics->inverseMomentOfInertiaY * object->torque.y * dt;
        r.z += statics->inverseMomentOfInertiaZ * object->torque.z * dt;
        vecComponentsClamp(&r, statics->maxrot);
    }
    bool turned = false;
    if (object->rotationSpeed.x != 0.0f) {
        physTurn(object, TURN_YAW, object->rotationSpeed.x * dt);
        turned = true;
    }
    if (object->rotationSpeed.y != 0.0f) {
        physTurn(object, TURN_PITCH, object->rotationSpeed.y * dt);
        turned = true;
    }
    if (object->rotationSpeed.z != 0.0f) {
        physTurn(object, TURN_ROLL, object->rotationSpeed.z * dt);
        turned = true;
    }
    return turned;
}

// The world collision data after the move: after a turn the sphere offset,
// and the box corners on one frame in four; the collision centre always.
[[gnu::always_inline]] static inline void physCollisionRefresh(UnivObject* object, bool turned)
{
    if ((object->flags & SOF_Impactable) == 0) {
        return;
    }
    if (turned) {
        mat3TransformVec(&object->worldSphereOffset, &object->rotation, &object->statics->collision.sphereCentre);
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
    const bool turned = physAngular(ship, statics, dt);
    if (turned) {
        ship->motionBits |= 2;
    }
    physCollisionRefresh(ship, turned);
    if ((ship->flags & SOF_Impactable) != 0) {
        const Vector3& nozzle = statics->engineNozzleOffset[0];
        if (turned && physIsNonZero(nozzle)) {
            mat3TransformVec(&ship->engineOffset, &ship->rotation, &nozzle);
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
    const bool turned = physAngular(derelict, statics, dt);
    if (turned) {
        derelict->motionBits |= 2;
    }
    physCollisionRefresh(derelict, turned);
    physEndStep(derelict);
}

void physIntegrateResource(ResourceObject* object, float dt)
{
    const ObjStatics* statics = object->statics;
    Vector3 displacement;
    physLinear(object, statics->inverseMass, statics->maxvelocity, dt, &displacement);
    bool turned = false;
    if ((object->flags & SOF_Rotatable) != 0) {
        turned = physAngular(object, statics, dt);
        if (turned) {
            object->motionBits |= 2;
        }
    }
    physCollisionRefresh(object, turned);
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
    const bool turned = physAngular(missile, statics, dt);
    physCollisionRefresh(missile, turned);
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
