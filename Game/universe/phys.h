// Physics: every motion of a space object comes from the force and torque
// that steering, manoeuvres, collisions and blasts add during a tick; once
// per tick the object passes integrate each object (force into velocity and
// position, torque into rotation speed and orientation), ships burn fuel and
// the world collision data follow.  Both accumulators are cleared at the end
// of every integration.  Main thread only, inside universe ticks.
//
// Local axes: the rotation's columns are up, right and heading; rotation
// speed and torque components are about up (yaw), right (pitch) and heading
// (roll).
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "universe/univ.h"

struct Derelict;
struct ResourceObject;
struct Missile;
struct Bullet;

// Thrust directions (force along a local axis) and rotation directions
// (torque about one): even numbers are positive, odd ones negative.
enum : int32_t { TRANS_UP, TRANS_DOWN, TRANS_RIGHT, TRANS_LEFT, TRANS_FORWARD, TRANS_BACK };
enum : int32_t { ROT_YAWLEFT, ROT_YAWRIGHT, ROT_PITCHUP, ROT_PITCHDOWN, ROT_ROLLRIGHT, ROT_ROLLLEFT };
enum : int32_t { TURN_YAW, TURN_PITCH, TURN_ROLL };

// Turns the object's orientation by angle radians about its own up
// (TURN_YAW), right (TURN_PITCH) or heading (TURN_ROLL) axis; the world
// collision data are the caller's.
void physTurnBy(UnivObject* object, int32_t axis, float angle);

// Adds size times the local axis of the direction to the force; any other
// direction adds nothing.  Ignored for a ship whose thrust is held (enginesOff)
// or that is locked (SOF_Disabled).  (Defined below.)
inline void physAddAxisForce(UnivObject* object, float size, int32_t direction);
// Adds +-size to one torque component; directions above 5 are ignored.
// Ignored for a locked ship.  (Defined below.)
inline void physAddAxisTorque(UnivObject* object, float size, int32_t direction);

// One integration step of dt seconds.  A ship's speed is capped per
// component at its effective top speed, a derelict's and a resource's at the
// statics' maxvelocity; a resource turns only when it is rotatable.
void physIntegrateShip(Ship* ship, float dt);
void physIntegrateDerelict(Derelict* derelict, float dt);
void physIntegrateResource(ResourceObject* object, float dt);
// A missile's or mine's step: capped at maxvelocity (a forced mine leaving its
// minelayer at maxvelocity_FORCED), never damped; a turn refreshes the
// collision data but sets no turn bit.  The trail's head follows the missile.
void physIntegrateMissile(Missile* missile, float dt);
// A bullet's step: a beam whose ship and gun still exist follows the gun, a
// bullet of kind 3 stays put, any other moves by its velocity.  True when the
// bullet has outlived its lifetime.
bool physMoveBullet(Bullet* bullet, float dt);

// ---- defined here: the steering adds force and torque many times a tick,
// and inlined the calls cost little and fold their constant directions ------

static_assert(offsetof(Matrix3, m12) == sizeof(Vector3) && offsetof(Matrix3, m13) == 2 * sizeof(Vector3),
              "a rotation's columns, the local axes, are three vectors in a row");

inline void physAddAxisForce(UnivObject* object, float size, int32_t direction)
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
    Vector3 axis;
    std::memcpy(&axis, reinterpret_cast<const unsigned char*>(&object->rotation) + sizeof(Vector3) * size_t(direction / 2),
                sizeof axis);
    const float signedSize = (direction & 1) != 0 ? -size : size;
    object->force.x += axis.x * signedSize;
    object->force.y += axis.y * signedSize;
    object->force.z += axis.z * signedSize;
}

inline void physAddAxisTorque(UnivObject* object, float size, int32_t direction)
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
