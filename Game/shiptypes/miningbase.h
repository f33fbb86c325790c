// Mining bases: a base is built of several MiningBase pieces that die
// together.  Main thread only.
#pragma once
#include <cstdint>

struct Ship;

// A piece's per-ship record.
struct MiningBaseData {
    int32_t miningBaseDying; // 1 once the piece dies because another piece died
};

// Clears the piece's dying mark.
void miningBaseCreate(Ship* ship);
// The other live pieces (not dying, not placed by a cinematic) die with the
// piece, each once, with its death cause and killer.  Nothing while the
// universe is being cleared, nor for a piece that dies with another.
void miningBaseDied(Ship* ship);
