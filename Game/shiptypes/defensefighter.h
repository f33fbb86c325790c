// Defense fighters: stand-in until the type is built; each call is only
// logged.
#pragma once

struct Bullet;

// Every defense fighter that targets the bullet drops it; called before a
// bullet that defense fighters track (flag 0x2) is freed.
void defenseFighterBulletForget(Bullet* bullet);
