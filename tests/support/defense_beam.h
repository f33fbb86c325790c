// A defence fighter's beam for drawing tests: on the built test universe, a
// defence fighter of player 0 at a point, facing +x, locked on a bullet that
// one of player 1's ships fired, placed ahead of the fighter.
#pragma once
#include "core/vecmath.h"

struct Ship;
struct Bullet;

struct DefenseBeam {
    Ship* fighter = nullptr;
    Bullet* target = nullptr;
    Bullet* beam = nullptr;
};

// The fighter at the point and the shooter's bullet at the offset from it;
// the beam is null when the fighter did not lock on (a test failure is
// added then).
DefenseBeam defenseBeamFire(const Vector3& at, Ship* shooter, const Vector3& targetOffset);
