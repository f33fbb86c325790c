// Pinging the open games of Available_Games: one address a second, each
// address once a round; the replies give the games (and the servers of
// ChooseServer) their ping values.
#include "Win32/borea.h"
#include "core/task.h"
#include "net/mg.h"
#include "net/mglocal.h"
#include "ui/fe.h"

#include <cstring>
#include <vector>

namespace {

constexpr float MG_PING_INTERVAL = 1.0f;
constexpr int32_t MG_PING_GAME = 2;

// Per session: the round's addresses, the next one, and its timed call.
std::vector<NetAddress> pingAddresses;
// Index of the address to ping next; the round is over when it reaches the vector's size.
size_t pingNext;
// Null when no round is running, which is how mgPingRoundStop knows whether there is a call to
// remove.
TimedCallback* pingCall;

// Compares the four address bytes and the port, and no other part of the structure.
bool sameAddress(const NetAddress& a, const NetAddress& b)
{
    return std::memcmp(a.bytes, b.bytes, 4) == 0 && netAddressPort(a) == netAddressPort(b);
}

// Sends one ping per call and returns 0 to be called again. With three addresses the fourth call
// finds none left and ends the round.
int32_t pingStep(int32_t, int32_t, TimedCallback*)
{
    if (pingNext >= pingAddresses.size()) {
        pingAddresses.clear();
        // The return value ends the timed call, so the pointer is forgotten here; mgPingRoundStop
        // would otherwise remove a call that is already gone.
        pingCall = nullptr;
        return 1; // the round is finished
    }
    boreaSendPing(pingAddresses[pingNext++], MG_PING_GAME);
    return 0;
}

// The bytes are taken in the order they lie in memory, the same form in which mgPingApply compares
// them with a reply.
uint32_t addressWord(const NetAddress& address)
{
    uint32_t word;
    std::memcpy(&word, address.bytes, sizeof word);
    return word;
}

} // namespace

void mgPingRoundStop()
{
    if (pingCall != nullptr) {
        taskTimedCallRemove(pingCall);
        pingCall = nullptr;
    }
    pingAddresses.clear();
}

// A new round replaces one still running and starts again from the first game. The addresses are
// copied, so games may leave the list while the round goes on.
void mgPingRoundStart()
{
    mgPingRoundStop();
    pingNext = 0;
    for (const ListNode* node = mgGameList.head; node != nullptr; node = node->next) {
        const auto* entry = static_cast<const MgGameEntry*>(node->object);
        if (mgGameInProgress(entry->listing)) {
            continue;
        }
        const NetAddress address = netAddressMake(addressWord(entry->listing.advert.creatorLocal),
                                                  netAddressPort(entry->listing.advert.creatorLocal));
        bool known = false;
        for (const NetAddress& listed : pingAddresses) {
            known = known || sameAddress(listed, address);
        }
        // Several games at one address and port cost a single ping; mgPingApply later gives the
        // reply to each of them.
        if (!known) {
            pingAddresses.push_back(address);
        }
    }
    // Added even when no open game was found; the first step then just ends the round.
    pingCall = taskTimedCallAdd(pingStep, 0, 0, MG_PING_INTERVAL);
}

void MG_PingAllGames(const char*, FibAtom* atom)
{
    if ((atom->status & (FAS_CREATING | FAS_DELETING)) == 0) {
        mgPingRoundStart();
    }
}

void mgPingApply(const MgEventPing& ping)
{
    for (ListNode* node = mgGameList.head; node != nullptr; node = node->next) {
        auto* entry = static_cast<MgGameEntry*>(node->object);
        // The port is not compared, so every game at that address takes the value, and the loop
        // goes on after a match.
        if (addressWord(entry->listing.advert.creatorLocal) == ping.address) {
            entry->ping = int32_t(ping.ping);
        }
    }
    // Passed on whether or not a game matched, since the reply may belong to a server of
    // ChooseServer.
    mgServerPingApply(ping.address, ping.ping);
}
