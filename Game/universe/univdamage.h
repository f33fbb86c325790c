// Collision responses, hits, blasts and damage.  The collision passes hand
// each touching pair and each weapon hit to these responders, which push,
// rock and damage the objects and show the hit; blasts of exploding ships and
// burst bullets push and damage everything around them.  univInflictDamage is
// the one way health is taken off an object: it keeps the fight statistics
// and decides when an object starts to die.  The responders change forces
// and torques only; physics turns them into motion in the same tick.  Main
// thread only.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/vecmath.h"

struct UnivObject;
struct ObjStatics;
struct Ship;
struct Bullet;
struct Missile;

// Damage of a collision; d is second's collision centre minus first's, and
// distance its length (never below 1: the pass moves coincident centres apart).
void univCollisionDamage(UnivObject* first, UnivObject* second, const Vector3* d, float distance);
// Push of a collision; radiusSum is the sum of the two collspheresize values.
// Within COLLISION_CLEAR_TIME of both objects' last collision the contact
// continues and only pushes them apart; otherwise it is a new collision that
// exchanges momentum (deflected sideways when glancing).
void univCollisionPush(UnivObject* first, UnivObject* second, float radiusSum, const Vector3* d, float distance,
                       float distanceSquared);

// A bullet or beam hit on the object's side (0-5: up, down, right, left,
// forward, back; -1 unknown) at the distance along the bullet.
void univBulletHit(UnivObject* object, ObjStatics* statics, Bullet* bullet, float distance, int32_t side);
// A missile or mine hit on the object's side at the distance along its path.
void univMissileHit(UnivObject* object, ObjStatics* statics, Missile* missile, float distance, int32_t side);

// Takes damage off the object (weaponKind: the weapon's gun sound type, 9 for
// missiles, 0 for collisions and blasts, -1 unknown; cause: the death cause;
// player: the attacker's player index, 99 none); 1 when the object starts to
// die from it.  Nothing is taken while a cinematic plays.
int32_t univInflictDamage(UnivObject* object, float damage, int32_t weaponKind, int32_t cause, int32_t player);

// Blast of an exploding ship (scuttle: it died without a weapon): the objects
// around it are pushed, rocked and, when they take blast damage, damaged with
// a falloff from its centre.
void univShipBlast(Ship* ship, int32_t scuttle);
// Blast of a burst bullet around a point: the objects within radius are
// pushed and rocked with a falloff and take the whole damage for the player.
void univBurstBlast(const Vector3* point, float radius, float damage, int32_t player);

// Spins, each three draws of the universe stream (yaw, pitch, roll):
// a dying ship's careen (rotationSpeed), a disabled ship's crazy spin
// (rotationSpeed, each component held within maxrot), and the rocking of a
// blast or a hit (torque, scaled).
void univAddCareenSpin(Ship* ship);
void univAddRandomSpin(UnivObject* object);
void univAddExplosionRock(UnivObject* object, float scale);
void univAddHitRock(UnivObject* object, float scale);

// Observation point for tests of the collision passes: once univContactsClear
// has been called, every responder call made from outside this module (not
// the damage a responder deals itself) is recorded, in order, before the
// responder acts.  The game never calls univContactsClear, so it records
// nothing.  Weapon hits are recorded with the object hit first and the weapon
// second; damage taken with the object first and no second, the damage as
// distance.
enum class UnivResponder : uint8_t { Damage, Push, BulletHit, MissileHit, InflictDamage };
struct UnivContact {
    UnivObject* first;
    UnivObject* second;
    UnivResponder responder;
    float distance;
    int32_t face;       // weapon hits; -1 for collisions
    int32_t weaponKind; // damage taken
    int32_t cause;
    int32_t player;
};
// Contacts recorded since the last clear (at most the first 65536 are kept;
// the count includes the rest).
size_t univContactCount();
const UnivContact* univContactAt(size_t index);
// Empties the record and starts recording.
void univContactsClear();
