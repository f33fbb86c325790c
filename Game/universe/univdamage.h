// Collision responses, hits, blasts and damage: until they are built the
// collision responders only record the contacts handed to them (the pair in
// order, and which responder), and log each call.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/vecmath.h"

struct UnivObject;

// Damage of a collision; d is second's collision centre minus first's.
void univCollisionDamage(UnivObject* first, UnivObject* second, const Vector3* d, float distance);
// Push of a collision; radiusSum is the sum of the two collspheresize values.
void univCollisionPush(UnivObject* first, UnivObject* second, float radiusSum, const Vector3* d, float distance,
                       float distanceSquared);

enum class UnivResponder : uint8_t { Damage, Push };
struct UnivContact {
    UnivObject* first;
    UnivObject* second;
    UnivResponder responder;
    float distance;
};
// Contacts recorded since the last clear (at most the first 65536 are kept;
// the count includes the rest).
size_t univContactCount();
const UnivContact* univContactAt(size_t index);
void univContactsClear();
