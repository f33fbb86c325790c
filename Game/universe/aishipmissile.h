// Missile and mine flight, part of the aiship module.  Once per universe tick
// the missile pass runs one step for every missile and mine: a missile homes
// on its target with a simple lead and may lose a ship target by chance when
// close; a mine waits until clear of its minelayer, flies to its placement
// point or drifts to a stop, looks for the heaviest enemy ship in range and
// chases it.  Each step ages the object and tells whether its time is up.
// Also the nearby-ship iterator over the collision blobs.  Random draws come
// from stream 10 only.  Main thread only.
#pragma once
#include <cstdint>

struct Missile;
struct UnivObject;
struct Ship;

// Mine states (mineState).
enum : int32_t {
    MINE_Launched,   // just launched, not forced: becomes chasing
    MINE_Leaving,    // forced mine still near its minelayer
    MINE_Drifting,   // slows down and searches
    MINE_Chasing,    // chases its target
    MINE_Holding,    // searches; flies to its placement point and stops there
};

// The step of a MISSILE_Regular; 1 when its time to live has run out.  A
// dying missile returns 0 and neither moves nor ages.
int32_t aishipMissileFly(Missile* missile);
// The step of a MISSILE_Mine, the same way.
int32_t aishipMineFly(Missile* mine);

// Thrusts the missile towards flying at full speed at the target's collision
// centre, led by the target's velocity when close and fast enough.
void aishipMissileHomeOn(Missile* missile, const UnivObject* target);
// 1 when the missile loses its target now (nebulae and dust clouds once close;
// non-capital ships by a random draw inside the loss cube).
int32_t aishipMissileTargetLost(Missile* missile);

// 1 while chasing the target (which may be a placement-point record of kind
// -1); 0 when the chase is given up, the mine's target then being cleared.
int32_t aishipMineChase(Missile* mine, const UnivObject* target);
// 1 when the mine has come to rest (all velocity components within [-1, 1]:
// velocity and spin become zero); otherwise both are scaled by factor.
int32_t aishipMineSlowDown(Missile* mine, float factor);
// On the mine's search ticks: 1 when it has or finds a target; 0 otherwise.
int32_t aishipMineSearch(Missile* mine);
// The heaviest enemy ship within the mine's range, or null.
Ship* aishipMineFindTarget(Missile* mine);

// The next ship inside the cube of half size `size` around the centre's
// collision centre (strict on every axis), or null when there are no more.
// The first call passes the centre; later calls pass null and the same size.
// One iteration at a time: a first call restarts it.
Ship* aishipNextNearbyShip(const UnivObject* centre, float size);
