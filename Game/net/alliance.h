// Alliances between players.  Only the friendliness test exists so far.
#pragma once
#include <cstdint>

struct Ship;
struct PlayerRecord;

// Nonzero when the ship belongs to the player, is friendly to all (special
// bit 0x100) or its owner is in the player's alliance mask.
int32_t allianceShipIsFriendly(const Ship* ship, const PlayerRecord* player);
