// Player elimination and game end: stand-in until the module is built.
#include "universe/univelim.h"

#include "core/calllog.h"
#include "universe/univ.h"

void univGameOverBanner()
{
    STANDIN();
}

// Until elimination is built, only the owner's mothership field lets go of
// the dying ship, so that no player record keeps a pointer to a freed ship.
void univMothershipLost(Ship* ship)
{
    STANDIN();
    PlayerRecord* owner = ship->owner;
    if (owner != nullptr && owner->mothership == ship) {
        owner->mothership = nullptr;
    }
}

void univEliminatePlayer(int32_t playerIndex, int32_t)
{
    STANDIN();
    if (playerIndex >= 0 && playerIndex < UNIV_PLAYER_RECORDS) {
        universe.players[playerIndex].state = 1;
    }
}

void univTestForWinner()
{
    STANDIN();
}
