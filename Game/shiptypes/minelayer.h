// Minelayer corvette: stand-in until the module is built; each call is only logged.
#pragma once
#include <cstdint>

#include "core/list.h"
#include "core/vecmath.h"

// The type's own statics record (custstatinfo of its ship statics).
struct MinelayerCorvetteStatics {
    float forced_drop_damage_lo;
    float forced_drop_damage_hi;
    float forced_drop_lifetime;
    float MineClearDistance;
    float MineClearDistanceSquared; // MineClearDistance squared
};

struct PlayerRecord;

// A group of mines laid in a formation, in the universe's mine formation list.
struct MineFormation {
    ListNode node;
    LinkedList mines; // linked through each mine's group node
    PlayerRecord* player;
};

// The mine-laying part of a minelayer's type data, read at every mine launch.
struct MinelayerCorvetteData {
    int32_t forcedMineMode;    // 1: forced placement; a mine's first state
    Vector3 forcedPlacement;   // where a forced mine goes
    MineFormation* mineGroup;  // the group forced mines join
    uint32_t formationWords[2];
};

// Per-tick update of the universe's mine formations.
void minelayerMineFormationsUpdate();
