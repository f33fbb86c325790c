// Proximity sensors: only the type's statics record and the detection test
// of cloaked ships exist so far.
#pragma once
#include <cstdint>

// The type's own statics record (custstatinfo of its ship statics).
struct ProximitySensorStatics {
    float SearchRadius;
};

struct Ship;
struct PlayerRecord;

// Nonzero when the player is given and detects the ship this tick (its
// seenByPlayers word has the bit of the player's index, modulo 32).
int32_t proximityShipSeenByPlayer(const PlayerRecord* player, const Ship* ship);
