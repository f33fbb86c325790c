// Feeds arbitrary bytes to the network glue and the lobbies as a peer, the
// routing server or a LAN host would.  The first byte picks the reader:
//   0  a join request (the first 12 bytes the joiner's address)
//   1  a player's option change (the first 12 bytes its address)
//   2  a received description
//   3  a received game start
//   4  a LAN advertisement
//   5  a game listing
//   6  a room chat line (UTF-16)
//   7  a game chat packet
// The second byte sets the transport mode (bit 0) and captaincy (bit 1).
// Both lobby queues are drained after every input.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/msgqueue.h"
#include "net/lg.h"
#include "net/mg.h"
#include "net/mglocal.h"
#include "net/netglue.h"

static void discard(const uint8_t*, uint32_t, bool) {}
static void discardTo(int32_t, const uint8_t*, uint32_t, bool) {}
static void discardTransport(int32_t, uint8_t, const uint8_t*, uint32_t) {}
static const NetglueLink discardLink = {discard, discardTo, discardTransport};

static void fuzzNetglueStart()
{
    msgQueueCreate(&mgEventQueue, MG_EVENT_QUEUE_BYTES);
    msgQueueCreate(&lgEventQueue, LG_EVENT_QUEUE_BYTES);
    netglueLinkSet(&discardLink);
}

static void fuzzDrain(MsgQueue* queue)
{
    msgQueueLock(queue);
    msgQueueReset(queue);
    msgQueueUnlock(queue);
}

static NetAddress fuzzAddress(const uint8_t* data, size_t size)
{
    NetAddress address = {};
    std::memcpy(address.bytes, data, size < 12 ? size : 12);
    return address;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool started = (fuzzNetglueStart(), true);
    if (!started || size < 2) {
        return 0;
    }
    const uint8_t reader = data[0];
    netUseTcpIp = data[1] & 1;
    netIsCaptainBeforeStart = (data[1] >> 1) & 1;
    data += 2;
    size -= 2;
    const uint32_t length = uint32_t(size);
    switch (reader % 8) {
    case 0:
        netglueAddPlayer(fuzzAddress(data, size), size > 12 ? data + 12 : nullptr, size > 12 ? length - 12 : 0);
        break;
    case 1:
        netglueUpdatePlayer(fuzzAddress(data, size), size > 12 ? data + 12 : nullptr, size > 12 ? length - 12 : 0);
        break;
    case 2:
        netglueDescriptionReceived(data, length);
        break;
    case 3:
        mgGameStartReceived(data, length);
        break;
    case 4:
        lgAdvertisementReceived(data, int32_t(length));
        break;
    case 5:
        if (size >= NETGLUE_LISTING_BYTES) {
            GameListing listing;
            netglueListingDecode(data, &listing);
            mgGameAdded(listing);
            // What the game list reads of a listing: its tail's two strings.
            mgGameListApply(MG_EVENT_GAME_ADDED, listing);
            char map[NETGLUE_GAME_NAME_CHARS];
            mgGameMapName(listing, map, sizeof map);
            mgJoinCheck(listing);
            mgGameStatusKey(listing);
            mgGameListFree();
        }
        break;
    case 6: {
        uint16_t text[MG_CHAT_BYTES] = {};
        std::memcpy(text, data, size < sizeof text ? size : sizeof text);
        mgChatReceived(1, reader & 8, 0, length, text);
        break;
    }
    default:
        mgPostGameChat(data, length);
        break;
    }
    fuzzDrain(&mgEventQueue);
    fuzzDrain(&lgEventQueue);
    gameDescription.numPlayers = 1;
    return 0;
}
