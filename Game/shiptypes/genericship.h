// The default operations many ship types share: firing every gun in order,
// the fly-and-fire attack of a ship with guns, the attack in place that turns
// only where the statics allow it, and the junk-yard guns that never leave
// their place.  Main thread only, inside universe ticks.
#pragma once
#include <cstdint>

struct Ship;
struct UnivObject;

// Every gun of the ship that is ready fires in order: fixed and gimballed
// guns a bullet at the target (along the gun when it is null), launchers a
// missile or mine while they have one left.  A ship without guns does nothing.
void genericShipFire(Ship* ship, UnivObject* target);
// Fly and fire with the ship's tactics' bullet range as far and 0.9 x its
// least bullet range as near; a ship without guns only warns.
void genericShipAttack(Ship* ship, UnivObject* target, float maxDist);
// Turn and fire when mayRotate and the statics let the ship turn to answer,
// else fire without turning; nonzero when a gun fired.
int32_t genericShipAttackInPlace(Ship* ship, UnivObject* target, int32_t mayRotate);
// One missile more for the missile launcher with the fewest (the first of
// equals, in gun order) among those below their maximum; nothing when all
// are full.
void genericShipMissileRegain(Ship* ship);
// The junk-yard guns: the attack in place with mayRotate 1.
void junkGunAttack(Ship* ship, UnivObject* target, float maxDist);
