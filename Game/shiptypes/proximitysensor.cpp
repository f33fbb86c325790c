// Proximity sensors.
#include "shiptypes/proximitysensor.h"

#include "universe/univ.h"

int32_t proximityShipSeenByPlayer(const PlayerRecord* player, const Ship* ship)
{
    if (player == nullptr) {
        return 0;
    }
    return (ship->seenByPlayers & (1u << (player->index % 32))) != 0 ? 1 : 0;
}
