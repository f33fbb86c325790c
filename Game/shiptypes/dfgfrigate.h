// DFG frigates: they fly at their target until it is well inside their field,
// and the field turns enemy bullets that enter it aside: each bullet is
// judged once, a share of them gets through, the others leave in a new
// direction with their speed kept, their damage scaled and their life
// lengthened.  Main thread only, inside universe ticks.
#pragma once
#include <cstdint>

struct Ship;
struct Bullet;
struct ShipStatics;
struct UnivObject;

// The type's tunables (typeStaticData of its ship statics).
struct DFGStatics {
    float fieldRadius;
    float fieldRadiusSq;
    float BulletDamageMultiplier;
    float BulletLifeExtension;        // seconds
    uint32_t percentageThatGetThrough; // 0 to 100
    uint32_t angleVariance;            // degrees
};

// Bullet flag: the field has judged the bullet.
constexpr uint32_t BULLET_DeflectTested = 0x40;

void dfgFrigateStaticLoad(const char* directory, const char* fileName, ShipStatics* statics);
// Fly and fire with the field radius as far and 1000 as near.
void dfgFrigateAttack(Ship* ship, UnivObject* target, float maxDist);
// The collision pass's call for a bullet inside the frigate's field.
void dfgFrigateBulletDeflect(Ship* frigate, Bullet* bullet, float time);
