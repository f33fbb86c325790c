// Collision responses, hits, blasts and damage: until they are built the
// collision responders only record the contacts handed to them (the pair in
// order, and which responder), and log each call.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/vecmath.h"

struct UnivObject;
struct ObjStatics;
struct Bullet;
struct Missile;

// Damage of a collision; d is second's collision centre minus first's.
void univCollisionDamage(UnivObject* first, UnivObject* second, const Vector3* d, float distance);
// Push of a collision; radiusSum is the sum of the two collspheresize values.
void univCollisionPush(UnivObject* first, UnivObject* second, float radiusSum, const Vector3* d, float distance,
                       float distanceSquared);

// A bullet or beam hit on the object's face at the distance along the bullet.
void univBulletHit(UnivObject* object, ObjStatics* statics, Bullet* bullet, float distance, int32_t face);
// A missile or mine hit on the object's face at the distance along its path.
void univMissileHit(UnivObject* object, ObjStatics* statics, Missile* missile, float distance, int32_t face);

// Takes damage off the object (weaponKind: the weapon's gun sound type, 0 for
// collisions and blasts, -1 unknown; cause: the death cause; player: the
// killer's player index, 99 none); 1 when the object starts to die from it.
// Until damage is built nothing is taken and 0 is returned.
int32_t univInflictDamage(UnivObject* object, float damage, int32_t weaponKind, int32_t cause, int32_t player);

// Weapon hits are recorded with the object hit first and the weapon second;
// damage taken with the object first and no second, the damage as distance.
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
void univContactsClear();

// Blast of a burst bullet around a point: every impactable object near it is
// pushed and takes the damage for the player.  Stand-in: logged.
void univBurstBlast(const Vector3* point, float radius, float damage, int32_t player);
