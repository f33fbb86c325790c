// DFG frigates: stand-in until the ship type is built.  It holds the type's
// statics record with the field radius; the deflection is only logged.
#pragma once

struct Ship;
struct Bullet;

// The type's own statics record (custstatinfo of its ship statics).
struct DFGStatics {
    float fieldRadius;
    float fieldRadiusSq;
};

// The frigate's field acts on a bullet inside its field radius; the caller
// relies on no result.
void dfgFrigateBulletDeflect(Ship* frigate, Bullet* bullet, float time);
