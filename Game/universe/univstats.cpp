// Game statistics: stand-in until the module is built.
#include "universe/univstats.h"

#include "core/calllog.h"
#include "universe/shipstatics.h"
#include "universe/univ.h"

void univStatsStartFleetValue()
{
    STANDIN();
}

void univStatsDamageAgainstAdd(int32_t, int32_t, float)
{
    STANDIN();
}

void univStatsShipDied(Ship*)
{
    STANDIN();
}

float univSyncChecksum(int32_t* count)
{
    STANDIN(CALL_LOG_QUIET);
    float x = 0.0f, y = 0.0f, z = 0.0f;
    int32_t summed = 0;
    for (ListNode* node = universe.ships.head; node != nullptr; node = node->next) {
        const Ship* ship = static_cast<const Ship*>(node->object);
        if ((ship->flags & SOF_Dead) != 0) {
            continue;
        }
        x += ship->position.x;
        y += ship->position.y;
        z += ship->position.z;
        summed++;
    }
    *count = summed;
    return x + y + z;
}

void univStatsShipBuilt(Ship* ship, int32_t playerIndex)
{
    if (playerIndex < 0 || playerIndex >= UNIV_PLAYER_RECORDS) {
        return;
    }
    const auto* statics = static_cast<const ShipStatics*>(ship->statics);
    GameStatsPlayer& stats = universe.stats[playerIndex];
    ++stats.shipsAcquired;
    ++stats.acquiredByType[ship->shipType];
    if (statics->shipclass >= 0 && statics->shipclass < 9) {
        ++stats.acquiredByClass[statics->shipclass];
    }
    stats.fleetValue += statics->buildCost;
    universe.fleetValueTotal += statics->buildCost;
}
