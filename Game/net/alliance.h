// Alliances between players.  Only the friendliness test and the notice of
// a changed alliance exist so far.
#pragma once
#include <cstdint>

struct Ship;
struct PlayerRecord;

// Nonzero when the ship belongs to the player, is friendly to all (special
// bit 0x100) or its owner is in the player's alliance mask.
int32_t allianceShipIsFriendly(const Ship* ship, const PlayerRecord* player);

// An alliance was formed or broken: raises the blob reset request, since
// blobs kept across a rebuild keep the friend counts they were built with.
void allianceFormed();
