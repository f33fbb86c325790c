// Player elimination and game end: stand-in until the module is built.
#include "universe/univelim.h"

#include "audio/speech.h"
#include "core/calllog.h"
#include "core/maingame.h"
#include "universe/shipstatics.h"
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

int32_t univFindNewMothership(PlayerRecord* player)
{
    for (ListNode* node = universe.ships.head; node != nullptr; node = node->next) {
        auto* ship = static_cast<Ship*>(node->object);
        if ((ship->flags & SOF_Dead) != 0 || ship->owner != player || ship == player->mothership) {
            continue;
        }
        if (ship->shipType == Carrier || static_cast<ShipStatics*>(ship->statics)->shipclass == CLASS_Mothership) {
            if (player->mothership != nullptr && player->mothership->shipType == Mothership && mainGameRunning) {
                speechEventRequest(nullptr, SPEECH_NewMothership, 0, -1, player->index, 0, 0.0f, 0);
            }
            player->mothership = ship;
            return 1;
        }
    }
    return 0;
}
