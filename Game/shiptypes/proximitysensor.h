// Proximity sensors: only the detection test of cloaked ships exists so far.
#pragma once
#include <cstdint>

struct Ship;
struct PlayerRecord;

// Nonzero when the player is given and detects the ship this tick (its
// seenByPlayers word has the bit of the player's index, modulo 32).
int32_t proximityShipSeenByPlayer(const PlayerRecord* player, const Ship* ship);
