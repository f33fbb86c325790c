// Fleet production manager of the computer players: stand-in until the module is built.
#include "ai/aifleetman.h"

#include "ai/aiplayer.h"
#include "core/calllog.h"
#include "universe/univ.h"

void aifDistributeNewShips()
{
    STANDIN(CALL_LOG_QUIET);
}

void aifReserveStep()
{
    STANDIN(CALL_LOG_QUIET);
}

void aifBuildQueuesStep()
{
    STANDIN(CALL_LOG_QUIET);
}

void aifShipDied(AIPlayer*, Ship*)
{
    STANDIN(CALL_LOG_QUIET);
}

bool aifShipTypeAvailable(int32_t shipType, bool)
{
    STANDIN(CALL_LOG_QUIET);
    const PlayerRecord* player = aiCurrentPlayer == nullptr ? nullptr : aiCurrentPlayer->player;
    return player != nullptr && player->mothership != nullptr && shipType >= 0 &&
           shipType < UNIV_SHIP_TYPE_COUNT && univShipStaticsIfLoaded(shipType, player->race) != nullptr;
}

void aifRequestShipsForTeam(int32_t, int32_t, AITeam*, const char*, int32_t)
{
    STANDIN(CALL_LOG_QUIET);
}
