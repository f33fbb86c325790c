// The captain starts the game: the player-count checks, the server picker
// when firewalled players force the game through a routing server, the
// start handshake, and the start itself, which always runs on the main
// thread (the glue's service thread only asks for it).
#include "Win32/borea.h"
#include "core/lang.h"
#include "core/rng.h"
#include "net/mg.h"
#include "net/mglocal.h"
#include "net/net.h"
#include "ui/cs.h"
#include "ui/fe.h"

#include <algorithm>
#include <mutex>

namespace {

constexpr int32_t MG_LEAST_HUMANS = 2;
constexpr int RNG_COMPUTER_RACES = 0;

// The start the service thread asked for, taken by the lobby's task.
bool captainStartRequested;

} // namespace

int32_t mgStartShortfall()
{
    int32_t humans, computers;
    {
        std::lock_guard lock(netglueDescriptionMutex);
        humans = gameDescription.numPlayers;
        computers = gameDescription.numComputers;
    }
    if (humans <= 0) {
        return -1;
    }
    if (humans == 1) {
        return MG_LEAST_HUMANS;
    }
    const int32_t least = csScenarioMinPlayers(spCurrentSelected);
    return humans + computers < least ? least : 0;
}

void mgStartDescriptionClose()
{
    std::lock_guard lock(netglueDescriptionMutex);
    GameDescription& d = gameDescription;
    d.flag |= GAME_CLOSED;
    const int32_t last = std::min<int32_t>(d.numPlayers + d.numComputers, NETGLUE_MAX_ROWS);
    for (int32_t row = d.numPlayers; row < last; ++row) {
        d.playerRows[row].race = uint16_t(rngNext(RNG_COMPUTER_RACES) & 1);
    }
}

void mgCaptainStart()
{
    mgStartDescriptionClose();
    netglueDescriptionBroadcast(NETGLUE_KIND_START);
    netglueAdvertRepublish();
    {
        std::lock_guard lock(netglueDescriptionMutex);
        netMyPlayerIndex = 0;
    }
    std::lock_guard start(mgStartMutex);
    mgStartRequested = 1; // the lobby's task sets the count and the running flag and leaves
}

void mgStartGameNow()
{
    std::lock_guard lock(mgStartMutex);
    captainStartRequested = true;
}

bool mgCaptainStartTake()
{
    {
        std::lock_guard lock(mgStartMutex);
        if (!captainStartRequested) {
            return false;
        }
        captainStartRequested = false;
    }
    mgCaptainStart();
    return true;
}

void mgStartWith(const uint8_t* server)
{
    if (boreaCheckGameStart(server)) {
        mgCaptainStart();
    }
}

void MG_StartGame(const char*, FibAtom* atom)
{
    if ((atom->status & (FAS_CREATING | FAS_DELETING)) != 0 || !netIsCaptainBeforeStart) {
        return;
    }
    const int32_t shortfall = mgStartShortfall();
    if (shortfall > 0) {
        mgShowMessageBox(mgFormatted(strMinNumPlayersRequired, shortfall).text);
        return;
    }
    if (shortfall < 0) {
        return;
    }
    bool firewalled;
    {
        std::lock_guard lock(netglueDescriptionMutex);
        firewalled = gameDescription.anyBehindFirewall != 0;
    }
    if (firewalled) {
        mgShowScreen(MG_CHOOSE_SERVER, MG_MODE_REPLACE);
    } else {
        mgStartWith(nullptr);
    }
}
