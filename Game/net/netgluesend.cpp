// The network glue's sends: game packets and the glue's transport messages,
// to the glue object or to a link the program installs instead.
#include "Win32/borea.h"
#include "Win32/borealog.h"
#include "net/netcmd.h"
#include "net/netglue.h"
#include "net/netgluelocal.h"

#include <atomic>

// Per program: the installed link.
static std::atomic<const NetglueLink*> netglueLink{nullptr};

// The pointer itself is stored, with no copy made, so the link has to outlive every send that may
// still be using it. Null switches the sends back to the borea calls.
void netglueLinkSet(const NetglueLink* link)
{
    netglueLink.store(link);
}

bool netglueTransportLink(int32_t player, uint8_t kind, const uint8_t* bytes, uint32_t size)
{
    // Loaded once, so the null test and the call below see the same link even if netglueLinkSet
    // runs in between.
    const NetglueLink* link = netglueLink.load();
    // A link may leave its transport member null; that gives the same false as having no link
    // installed.
    if (link == nullptr || link->transport == nullptr) {
        return false;
    }
    link->transport(player, kind, bytes, size);
    return true;
}

// The packet's type, its first 16-bit word, for the log.
static unsigned netgluePacketType(const uint8_t* packet, uint32_t size)
{
    // Low byte first: bytes 34 12 (hex) are logged as 1234. A packet too short to hold the word is
    // logged as type 0.
    return size >= 2 ? unsigned(packet[0] | packet[1] << 8) : 0u;
}

static const NetAddress* netglueRowAddress(int32_t player)
{
    // A player outside 0 to NETGLUE_MAX_ROWS - 1 gives null, and the point sends then drop the
    // packet after logging it.
    return player >= 0 && player < NETGLUE_MAX_ROWS ? &gameDescription.playerRows[player].address : nullptr;
}

void netglueBroadcast(const uint8_t* packet, uint32_t size)
{
    boreaLogPrint("bw: broadcast gamepkt %x size %d", netgluePacketType(packet, size), int(size));
    if (const NetglueLink* link = netglueLink.load()) {
        // The last argument is what tells a link this send from netglueBroadcastAny, which passes
        // true; the point sends differ in the same way.
        link->broadcast(packet, size, false);
    } else {
        boreaBroadcastPacket(NETGLUE_KIND_GAME_PACKET, packet, size);
    }
}

void netglueSendToPlayer(int32_t player, const uint8_t* packet, uint32_t size)
{
    boreaLogPrint("bw: pointmsg gamepkt %x size %d", netgluePacketType(packet, size), int(size));
    if (const NetglueLink* link = netglueLink.load()) {
        link->sendToPlayer(player, packet, size, false);
    } else if (const NetAddress* address = netglueRowAddress(player)) {
        boreaSendPacketToPlayer(*address, NETGLUE_KIND_GAME_PACKET, packet, size);
    }
}

void netglueBroadcastAny(const uint8_t* packet, uint32_t size)
{
    boreaLogPrint("bw: broadcastany gamepkt %x size %d", netgluePacketType(packet, size), int(size));
    if (const NetglueLink* link = netglueLink.load()) {
        link->broadcast(packet, size, true);
    } else {
        boreaSendPacketToAllOthers(NETGLUE_KIND_GAME_PACKET, packet, size);
    }
}

void netgluePointAny(int32_t player, const uint8_t* packet, uint32_t size)
{
    boreaLogPrint("bw: pointmsgany gamepkt %x size %d", netgluePacketType(packet, size), int(size));
    if (const NetglueLink* link = netglueLink.load()) {
        link->sendToPlayer(player, packet, size, true);
    } else if (const NetAddress* address = netglueRowAddress(player)) {
        boreaConnectAndSendPacket(*address, NETGLUE_KIND_GAME_PACKET, packet, size);
    }
}

void netgluePacketReceived(const uint8_t* packet, uint32_t size, int32_t connectionPlayer)
{
    netcmdPacketReceived(packet, size, connectionPlayer);
}
