// Game statistics: stand-in until the module is built; each call is only logged.
#pragma once
#include <cstdint>

// Sets every player's starting fleet value (frame 1).
void univStatsStartFleetValue();
// Damage that the player's weapons and blasts dealt to the ships of victim
// (both player indices).
void univStatsDamageAgainstAdd(int32_t player, int32_t victim, float damage);
struct Ship;
// Counts a ship the player acquired (built, placed by the level, carried on,
// found, launched as a drone).
void univStatsShipBuilt(Ship* ship, int32_t playerIndex);
// Counts a lost ship.
void univStatsShipDied(Ship* ship);
// The universe checksum of the sync check: the f32 sum of the position
// components of every ship not dying, and their count.
float univSyncChecksum(int32_t* count);
