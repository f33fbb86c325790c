// Minelayer corvette: stand-in until the module is built; each call is only logged.
#pragma once

// The type's own statics record (custstatinfo of its ship statics).
struct MinelayerCorvetteStatics {
    float forced_drop_damage_lo;
    float forced_drop_damage_hi;
    float forced_drop_lifetime;
    float MineClearDistance;
    float MineClearDistanceSquared; // MineClearDistance squared
};

// Per-tick update of the universe's mine formations.
void minelayerMineFormationsUpdate();
