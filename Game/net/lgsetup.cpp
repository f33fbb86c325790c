// A LAN game's set-up: creating it from the option pages (there is no
// server: this machine becomes the captain at once and advertises it),
// leaving it and the captain's start.
#include "core/lang.h"
#include "net/lg.h"
#include "net/lglocal.h"
#include "net/mg.h"
#include "net/mglocal.h"
#include "net/net.h"
#include "ui/fe.h"

#include <cstring>

namespace {

bool pressed(const FibAtom* atom)
{
    return (atom->status & (FAS_CREATING | FAS_DELETING)) == 0;
}

} // namespace

void LG_CreateGameNow(const char*, FibAtom* atom)
{
    if (!pressed(atom)) {
        return;
    }
    if (lgViewedGame.name[0] != 0) {
        lgViewedGameForget();
        mgShowScreen(MG_LCHANNEL_CHAT, MG_MODE_REPLACE);
        return;
    }
    if (mgInGameSetup) {
        if (netIsCaptainBeforeStart) {
            mgScenarioNamesCopy();
            netglueAdvertRepublish();
            mgShowScreen(MG_LCAPTAIN_WAIT, MG_MODE_REPLACE);
        } else {
            mgShowScreen(MG_LPLAYER_WAIT, MG_MODE_REPLACE);
        }
        return;
    }
    chatLinesFree(&mgGameChat);
    const MgRefusal refusal = mgCreateRefusal(false);
    if (refusal.refused()) {
        // The name entry is on the basic page.
        if (refusal.first == strYouMustTypeInGameName && mgCurrentScreen != MG_BASIC_OPTIONS) {
            mgShowScreen(MG_BASIC_OPTIONS, MG_MODE_REPLACE);
        }
        lgMessageShow(langStrings[refusal.first], refusal.second >= 0 ? langStrings[refusal.second] : nullptr);
        return;
    }
    mgRowZeroFill(false);
    netglueAdvertRepublish();
    uint16_t name[NETGLUE_GAME_NAME_CHARS];
    {
        std::lock_guard<std::recursive_mutex> lock(netglueDescriptionMutex);
        std::memcpy(name, gameDescription.gameName, sizeof name);
    }
    netglueCurrentGameSet(name);
    netIsCaptainBeforeStart = 1;
    mgInGameSetup = 1;
    netCaptainIndex = 0;
    mgShowScreen(MG_LCAPTAIN_WAIT, MG_MODE_REPLACE);
    lgPostPlayerRows();
}

void LG_LeaveGame(const char* name, FibAtom* atom)
{
    if (pressed(atom) && netIsCaptainBeforeStart) {
        // The game leaves this lobby's list at once; its advertisements still
        // on their way are ignored for the rest of the task's run.
        std::lock_guard<std::recursive_mutex> lock(netglueDescriptionMutex);
        std::memcpy(lgDissolvedName, gameDescription.gameName, sizeof lgDissolvedName);
        lgGameForget(lgDissolvedName);
    }
    MG_LeaveGame(name, atom);
}

void LG_StartGame(const char*, FibAtom* atom)
{
    if (!pressed(atom) || !netIsCaptainBeforeStart) {
        return;
    }
    const int32_t shortfall = mgStartShortfall();
    if (shortfall > 0) {
        lgMessageShow(mgFormatted(strMinNumPlayersRequired, shortfall).text, nullptr);
    } else if (shortfall == 0) {
        // No server to move to: the start goes out at once, and the task
        // leaves the lobby.
        mgCaptainStart();
    }
}
