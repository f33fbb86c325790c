// Defense fighters: stand-in until the type is built; each call is only
// logged.
#pragma once
#include <cstdint>

struct Ship;
struct Bullet;

// Bullet flags: defense fighters track the bullet with a beam.
constexpr uint32_t DEFENSE_FIGHTER_TARGETED = 0x2;

// A bullet inside the fighter's bullet range for its tactics; the fighter may
// turn a free beam on it.
void defenseFighterBulletCheck(Ship* fighter, Bullet* bullet);
// Every defense fighter that targets the bullet drops it; called before a
// bullet that defense fighters track is freed.
void defenseFighterBulletForget(Bullet* bullet);
