// Missile and mine flight, part of the aiship module: the per-tick step of a
// missile or a mine.  Until homing and the mine state machine are built, a
// step only ages the object.
#pragma once
#include <cstdint>

struct Missile;

// The step of a MISSILE_Regular; 1 when its time to live has run out.  A
// dying missile returns 0 without ageing.  Stand-in: logged; the missile only
// ages.
int32_t aishipMissileFly(Missile* missile);
// The same for a MISSILE_Mine.
int32_t aishipMineFly(Missile* mine);
