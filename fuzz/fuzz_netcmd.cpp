// Feeds arbitrary bytes to the network command layer as another machine
// would.  The first byte picks the target and this machine's role:
//   bits 0-1  0: a stream of packets into netcmdPacketReceived, each a u16
//                length, a connection byte and the packet, then every queue
//                drained as the universe task and the captain task do;
//             1: the rest as one sync packet into the executor;
//             2: the rest as one captaincy packet into its handler;
//   bits 2-4  this machine's player index (of eight players);
//   bit 5     this machine is the captain (else player 0 is).
// The universe holds no objects, so every command meets missing ships.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/maingame.h"
#include "core/msgqueue.h"
#include "net/captain.h"
#include "net/net.h"
#include "net/netcmd.h"
#include "net/netglue.h"
#include "universe/univ.h"

static void discard(const uint8_t*, uint32_t, bool) {}
static void discardTo(int32_t, const uint8_t*, uint32_t, bool) {}
static const NetglueLink discardLink = {discard, discardTo};

// The queues come from the game heap, which the harness makes first.
static void fuzzNetcmdStart()
{
    netcmdQueuesCreate();
    netcmdResendStoreInit();
    netcmdDropInit();
    netcmdInit(1);
    netglueSettingsReset();
    netglueLinkSet(&discardLink);
}

static void fuzzGameSet(uint8_t role)
{
    for (MsgQueue* queue : {&netcmdSyncQueue, &netcmdCommandQueue, &netcmdResentSyncQueue, &netcmdCaptaincyQueue}) {
        msgQueueLock(queue);
        msgQueueReset(queue);
        msgQueueUnlock(queue);
    }
    netcmdResendStoreReset();
    netcmdDropReset();
    netcmdInit(0);
    netMultiplayerGame = 1;
    netPlayerCount = 8;
    netMyPlayerIndex = (role >> 2) & 7;
    netCaptainIndex = (role & 0x20) != 0 ? netMyPlayerIndex : 0;
    netcmdSyncSource = netCaptainIndex;
    mainGameRunning = 1;
    universe.numPlayers = 8;
    universe.curPlayerIndex = uint16_t(netMyPlayerIndex);
    universe.curPlayer = &universe.players[netMyPlayerIndex];
    for (int32_t player = 0; player < NETCMD_MAX_PLAYERS; player++) {
        netcmdPlayerState[player] = NETCMD_PLAYER_READY;
    }
    captainGameStart();
}

static void fuzzPackets(const uint8_t* data, size_t size)
{
    size_t at = 0;
    while (size - at >= 3) {
        const size_t length = size_t(data[at] | data[at + 1] << 8);
        const int32_t connection = int32_t(data[at + 2] % 9) - 1;
        at += 3;
        const size_t take = length < size - at ? length : size - at;
        netcmdPacketReceived(data + at, uint32_t(take), connection);
        at += take;
    }
    for (int32_t round = 0; round < 4; round++) {
        captainPacketsProcess();
        netcmdDropCheck();
        netcmdCaptainStep();
        while (netcmdReceiveSyncPacket(&universe.orders) != 0) {
        }
    }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool started = (fuzzNetcmdStart(), true);
    if (!started || size < 1) {
        return 0;
    }
    fuzzGameSet(data[0]);
    switch (data[0] & 3) {
    case 0:
        fuzzPackets(data + 1, size - 1);
        break;
    case 1:
        netcmdExecuteSyncPacket(&universe.orders, data + 1, uint32_t(size - 1));
        break;
    default:
        captainPacketHandle(data + 1, uint32_t(size - 1));
        captainPacketsProcess();
        break;
    }
    return 0;
}
