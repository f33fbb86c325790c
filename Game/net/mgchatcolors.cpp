// Player_Options: the player's colours and race, picked from the room chat
// or a game set-up, sent to the game when it is being set up.
#include "core/mainoptions.h"
#include "net/mg.h"
#include "net/mglocal.h"
#include "net/netglue.h"
#include "ui/cp.h"
#include "ui/fe.h"

namespace {

// The colours and race as Player_Options found them.
struct KeptColours {
    uint32_t base;
    uint32_t stripe;
    int32_t race;
};
KeptColours mgKeptColours{};

bool pressed(const FibAtom* atom)
{
    return (atom->status & (FAS_CREATING | FAS_DELETING)) == 0;
}

} // namespace

void MG_ChangeColors(const char*, FibAtom* atom)
{
    if (!pressed(atom)) {
        return;
    }
    mgKeptColours = {PlayerBaseColor, PlayerStripeColor, PlayerRace};
    cpColoursAttach(&PlayerBaseColor, &PlayerStripeColor);
    mgShowScreen(mgLanMode ? MG_LPLAYER_OPTIONS : MG_PLAYER_OPTIONS, MG_MODE_REPLACE);
}

void MG_SetColorsNow(const char*, FibAtom* atom)
{
    if (!pressed(atom)) {
        return;
    }
    cpColoursStore();
    cpReset();
    if (mgInGameSetup) {
        netglueSendMyOptions(netIsCaptainBeforeStart);
    }
    mgShowScreen(mgPreviousScreen, MG_MODE_REPLACE);
}

void MG_BackFromPlayerOptions(const char*, FibAtom* atom)
{
    if (!pressed(atom)) {
        return;
    }
    cpReset();
    PlayerBaseColor = mgKeptColours.base;
    PlayerStripeColor = mgKeptColours.stripe;
    PlayerRace = mgKeptColours.race;
    mgShowScreen(mgPreviousScreen, MG_MODE_REPLACE);
}
