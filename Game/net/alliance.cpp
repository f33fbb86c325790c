// Alliances between players.
#include "net/alliance.h"

#include "universe/univ.h"

constexpr uint16_t SPECIAL_FriendlyToAll = 0x100;

int32_t allianceShipIsFriendly(const Ship* ship, const PlayerRecord* player)
{
    if (ship->owner == player || (ship->special & SPECIAL_FriendlyToAll) != 0) {
        return 1;
    }
    if (player == nullptr || ship->owner == nullptr) {
        return 0;
    }
    return (player->allies & (1u << (ship->owner->index % 16))) != 0 ? 1 : 0;
}

void allianceFormed()
{
    universe.blobResetRequest = 1;
}
