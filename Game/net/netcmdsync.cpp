// Network command layer: sync packets.  The captain task merges the command
// packets of each period into one numbered sync packet; every machine takes
// sync packets in number order, asks the captain for missing ones, and
// executes their commands; the resend store keeps the last 1,024 executed.
//
// Command payloads, read by the executor (see netcmd.cpp for the sizes):
// every read checks the bytes left, and a command that runs past the end of
// its packet ends the packet's execution.  A command whose values are out of
// range (a formation above 6, tactics outside 0-2, unknown dock flags, ship
// types, races, labs or technologies beyond their tables, players outside
// the game or not commanded by the command's player) is skipped with a
// warning, alike on every machine, since every machine reads the same bytes
// and the same lockstep state.
#include "net/netcmd.h"

#include <cstring>

#include "Win32/borealog.h"
#include "core/calllog.h"
#include "core/debug.h"
#include "core/maingame.h"
#include "core/mem.h"
#include "core/task.h"
#include "net/captain.h"
#include "net/net.h"
#include "net/netcmdlocal.h"
#include "net/netglue.h"
#include "orders/cmd.h"
#include "orders/cmdentry.h"
#include "orders/dock.h"
#include "orders/formation.h"
#include "orders/harvest.h"
#include "orders/sellist.h"
#include "universe/univ.h"
#include "universe/univtick.h"

// Filled by netcmdSyncQueuePut and drained by netcmdReceiveSyncPacket, which leaves a packet at
// the head while numbers before it are missing.
MsgQueue netcmdSyncQueue;
// Filled through netcmdCommandQueuePut and emptied by netcmdCaptainStep, which merges what it
// finds into one sync packet.
MsgQueue netcmdCommandQueue;
// Resent packets have their own queue, so they can be run ahead of the newer packets already lined
// up in netcmdSyncQueue.
MsgQueue netcmdResentSyncQueue;
MsgQueue netcmdCaptaincyQueue;

// Per game: cleared by netcmdInit.
int32_t netcmdSyncSource = -1;
// Captain side: the number stamped on the next sync packet. It counts apart from
// netcmdNextSyncExpected, the executing side's counter, and both start at 0 so that the first
// packet issued is the first one expected.
uint32_t netcmdNextSyncToIssue;
uint32_t netcmdNextSyncExpected;
// While set, netcmdReceiveSyncPacket takes from netcmdResentSyncQueue and leaves netcmdSyncQueue
// untouched.
int32_t netcmdResendWaiting;
// The captain held none of the packets last asked for: the gap is given up
// and the next packet runs with a packet-order error, instead of asking again.
static int32_t netcmdResendRefused;
// Both ends are inclusive. The arrival of netcmdResendLast is what ends the wait.
uint32_t netcmdResendFirst, netcmdResendLast;
int32_t netcmdSyncPacketsWaiting;
int32_t netcmdPacketOrderErrors;

// Per program: the copies of the statistics last printed.
static int32_t netcmdPrintedUnknown, netcmdPrintedSyncOverruns, netcmdPrintedCommandOverruns;

// Every dock flag the dock order knows, research labs and technologies.
static constexpr uint32_t NETCMD_DOCK_FLAGS = 0x3FF;
static constexpr uint32_t NETCMD_RESEARCH_LABS = 6;
static constexpr uint32_t NETCMD_TECHNOLOGIES = 32;
// A backlog of this many packets lets both ticks of a packet run at once.
static constexpr uint32_t NETCMD_BACKLOG = 11;
// The captain answers at most this many numbers of one request.
static constexpr uint32_t NETCMD_RESEND_RANGE = NETCMD_RESEND_SLOTS;

// Forgets the packet source and the whole state of a resend wait, and sets both packet counters
// back to 0 together. Resetting one counter without the other would make the first packet of the
// next game look late or missing.
void netcmdSyncStateReset()
{
    // A negative source makes netcmdReceiveSyncPacket return 0 outside playback, so nothing runs
    // until a source is set.
    netcmdSyncSource = -1;
    netcmdNextSyncToIssue = 0;
    netcmdNextSyncExpected = 0;
    netcmdResendWaiting = 0;
    netcmdResendRefused = 0;
    netcmdResendFirst = 0;
    netcmdResendLast = 0;
    netcmdSyncPacketsWaiting = 0;
    netcmdPacketOrderErrors = 0;
}

// ---- queues -----------------------------------------------------------------

void netcmdQueuesCreate()
{
    // The puts, the captain step and the receivers lock these queues without testing that they
    // exist, so creation comes before any of them runs.
    msgQueueCreate(&netcmdSyncQueue, 50000);
    msgQueueCreate(&netcmdCommandQueue, 50000);
    msgQueueCreate(&netcmdResentSyncQueue, 20000);
    msgQueueCreate(&netcmdCaptaincyQueue, 10000);
}

void netcmdQueuesDestroy()
{
    msgQueueDestroy(&netcmdCommandQueue);
    msgQueueDestroy(&netcmdSyncQueue);
    msgQueueDestroy(&netcmdResentSyncQueue);
    msgQueueDestroy(&netcmdCaptaincyQueue);
}

void netcmdSyncQueuePut(const uint8_t* packet, uint32_t size)
{
    msgQueueLock(&netcmdSyncQueue);
    msgQueuePut(&netcmdSyncQueue, packet, size);
    msgQueueUnlock(&netcmdSyncQueue);
}

// Takes a command packet for the next merge. A machine that neither is the captain nor records a
// one-player game drops it, because its netcmdCaptainStep does not run and nothing would drain the
// queue.
void netcmdCommandQueuePut(const uint8_t* packet, uint32_t size)
{
    if (!netcmdIsCaptain() && !netcmdRecordingOnePlayer) {
        return;
    }
    msgQueueLock(&netcmdCommandQueue);
    msgQueuePut(&netcmdCommandQueue, packet, size);
    msgQueueUnlock(&netcmdCommandQueue);
}

void netcmdResendQueuePut(const uint8_t* packet, uint32_t size)
{
    msgQueueLock(&netcmdResentSyncQueue);
    msgQueuePut(&netcmdResentSyncQueue, packet, size);
    msgQueueUnlock(&netcmdResentSyncQueue);
}

// Prints a counter when it differs from the value printed last, so repeated calls stay silent
// until something new is lost or unknown.
void netcmdPrintQueueStats()
{
    if (netcmdUnknownPackets != netcmdPrintedUnknown) {
        netcmdPrintedUnknown = netcmdUnknownPackets;
        debugPrintf("\nUnknown packets %d", netcmdPrintedUnknown);
    }
    if (int32_t(netcmdSyncQueue.overflowCount) != netcmdPrintedSyncOverruns) {
        netcmdPrintedSyncOverruns = int32_t(netcmdSyncQueue.overflowCount);
        debugPrintf("\nSync Q Overruns: %d", netcmdPrintedSyncOverruns);
    }
    if (int32_t(netcmdCommandQueue.overflowCount) != netcmdPrintedCommandOverruns) {
        netcmdPrintedCommandOverruns = int32_t(netcmdCommandQueue.overflowCount);
        debugPrintf("\nCmd Q Overruns: %d", netcmdPrintedCommandOverruns);
    }
}

// ---- the captain task ---------------------------------------------------------

void netcmdCaptainStep()
{
    // A recorded one-player game needs none of the network conditions. A network game needs all
    // four: network mode, a running main game, this machine as captain and all players ready.
    const bool runs = netcmdRecordingOnePlayer ||
                      (netMultiplayerGame && mainGameRunning && netcmdIsCaptain() && netcmdAllPlayersReady());
    // A pause stops the issuing of packets while recording or playing back. Outside those two
    // modes univPaused is not looked at here.
    if (!runs || ((netRecording || netPlayback) && univPaused)) {
        return;
    }
    // Every command packet in arrival order; the records stay where they are
    // in the ring until the next put, which waits for the lock.
    msgQueueLock(&netcmdCommandQueue);
    // The count is fixed under the lock and bounds both arrays. The extra element in each
    // allocation keeps its size above zero when no command is waiting.
    const uint32_t records = netcmdCommandQueue.recordCount;
    const uint8_t** parts = static_cast<const uint8_t**>(memAlloc(sizeof(uint8_t*) * (records + 1), 0));
    uint32_t* lengths = static_cast<uint32_t*>(memAlloc(sizeof(uint32_t) * (records + 1), 0));
    uint32_t taken = 0;
    // The merged packet has one header, and each part adds its payload without its own. With a
    // header of H bytes, parts of H+10 and H+30 bytes give size H+40.
    uint32_t size = NETCMD_HEADER_SIZE;
    uint32_t commands = 0;
    while (netcmdCommandQueue.recordCount > 0 && taken < records) {
        const uint8_t* data;
        const uint32_t length = msgQueueGet(&netcmdCommandQueue, &data);
        // A record too short for a header is consumed but not counted in taken; otherwise the size
        // subtraction below would wrap around.
        if (length < NETCMD_HEADER_SIZE || data == nullptr) {
            continue;
        }
        parts[taken] = data;
        lengths[taken] = length;
        size += length - NETCMD_HEADER_SIZE;
        // Offset 20 of the header holds the command count. The sum becomes the merged packet's
        // count, which tells the executor how many commands to read.
        commands += netcmdRead16(data + 20);
        taken++;
    }
    // With no commands waiting this is a bare header with count 0. It is still numbered and sent,
    // so the receivers get a packet for this period too.
    uint8_t* packet = static_cast<uint8_t*>(memAlloc(size, 0));
    uint32_t at = NETCMD_HEADER_SIZE;
    for (uint32_t i = 0; i < taken; i++) {
        std::memcpy(packet + at, parts[i] + NETCMD_HEADER_SIZE, lengths[i] - NETCMD_HEADER_SIZE);
        at += lengths[i] - NETCMD_HEADER_SIZE;
    }
    // The lock can go only now: parts points into the queue's ring, and the copy loop above was
    // its last reader.
    msgQueueUnlock(&netcmdCommandQueue);
    memRelease(lengths);
    memRelease(parts);

    NetPacketHeader header{};
    header.type = NETCMD_PKT_SYNC;
    header.sender = uint16_t(netMyPlayerIndex);
    header.number = netcmdNextSyncToIssue++;
    header.commandCount = uint16_t(commands);
    netcmdHeaderWrite(packet, header);
    netcmdSyncHistoryStore(packet);
    // Sampled before the packet goes out, so that the comparison below shows an overflow that
    // happened during this send and not an older one.
    const uint32_t overflows = netcmdSyncQueue.overflowCount;
    // A one-player recording has no one to broadcast to, so the packet goes straight to this
    // machine's own sync queue.
    if (netcmdRecordingOnePlayer) {
        netcmdSyncQueuePut(packet, size);
    } else {
        netcmdBroadcastSyncPacket(packet, size);
    }
    if (netcmdSyncQueue.overflowCount != overflows) {
        netSyncOverrun = 1; // the captain's own packet is lost: the game cannot go on
    }
    memRelease(packet);
}

// Never returns. The yield after each step gives the other tasks their turn and sets the pace at
// which sync packets are issued.
void netcmdCaptainTask()
{
    for (;;) {
        netcmdCaptainStep();
        taskYield();
    }
}

// ---- taking sync packets ------------------------------------------------------

// A heap copy of a queue record.
static uint8_t* netcmdCopy(const uint8_t* data, uint32_t size)
{
    // Callers copy while they hold the queue's lock, since the record's bytes may be overwritten
    // by a later put. The caller owns the result.
    uint8_t* copy = static_cast<uint8_t*>(memAlloc(size > 0 ? size : 1, 0));
    std::memcpy(copy, data, size);
    return copy;
}

// Executes the copy and hands it to the resend store.
static void netcmdExecuteAndStore(LinkedList* orders, uint8_t* copy, uint32_t size)
{
    // Execution comes first, so the store holds packets that have already run here. The put takes
    // ownership of the copy and may release it at once, so the copy must not be touched
    // afterwards.
    netcmdExecuteSyncPacket(orders, copy, size);
    netcmdResendStorePut(netcmdRead32(copy + 4), copy, size);
}

// While waiting for resends: the next resent packet of the sync source, or 0.
static int32_t netcmdReceiveResent(LinkedList* orders)
{
    msgQueueLock(&netcmdResentSyncQueue);
    for (;;) {
        if (netcmdResentSyncQueue.recordCount == 0) {
            msgQueueUnlock(&netcmdResentSyncQueue);
            return 0;
        }
        const uint8_t* data;
        const uint32_t size = msgQueueGet(&netcmdResentSyncQueue, &data);
        // Records that are too short or come from a sender other than the current sync source are
        // dropped, and the loop goes on to the next one with the lock still held.
        if (size < NETCMD_HEADER_SIZE || data == nullptr || int32_t(netcmdRead16(data + 2)) != netcmdSyncSource) {
            continue;
        }
        uint8_t* copy = netcmdCopy(data, size);
        msgQueueUnlock(&netcmdResentSyncQueue);
        // Turns the resent type back into the ordinary one, so the recording, the network log and
        // the resend store get the packet as a normal sync packet.
        netcmdWrite16(copy, NETCMD_PKT_SYNC);
        const uint32_t number = netcmdRead32(copy + 4);
        // Say 5 is expected and 8 arrives: 5 to 7 are requested. Packets 5 and 6 leave the wait
        // on, 7 ends it, and the next call finds 8 still at the head of the sync queue.
        if (number == netcmdResendLast) {
            netcmdResendWaiting = 0;
        }
        // This number is the captain's answer in netcmdResendRequestHandle when it does not hold
        // the last packet asked for. It must be caught before execution, because running it would
        // count as a packet and advance netcmdNextSyncExpected.
        if (number == 0xFFFFFFFFu) {
            netcmdResendWaiting = 0;
            netcmdResendRefused = 1;
            memRelease(copy);
            return 0;
        }
        netcmdExecuteAndStore(orders, copy, size);
        return 1;
    }
}

// Runs at most one packet per call. Returns 0 when nothing ran, 1 after a packet, and 2 after a
// packet taken from a sync queue with a backlog of NETCMD_BACKLOG or more. The network path looks
// for missing packets first and then at the sync queue.
int32_t netcmdReceiveSyncPacket(LinkedList* orders)
{
    // Playback takes packets in file order and bypasses the queues, the gap check and the resend
    // store. The packet belongs to this function, which releases it after execution.
    if (netPlayback) {
        uint32_t size = 0;
        uint8_t* packet = netcmdPlaybackNextPacket(&size);
        if (packet == nullptr) {
            return 0;
        }
        netcmdExecuteSyncPacket(orders, packet, size);
        memRelease(packet);
        return 1;
    }
    if (netcmdSyncSource < 0) {
        return 0;
    }
    if (netcmdResendWaiting) {
        return netcmdReceiveResent(orders);
    }
    msgQueueLock(&netcmdSyncQueue);
    for (;;) {
        netcmdSyncPacketsWaiting = int32_t(netcmdSyncQueue.recordCount);
        if (netcmdSyncQueue.recordCount == 0) {
            msgQueueUnlock(&netcmdSyncQueue);
            return 0;
        }
        const uint8_t* data;
        // Peeked, not taken: if the number shows a gap, the packet has to stay at the head until
        // the missing ones have run.
        const uint32_t size = msgQueuePeek(&netcmdSyncQueue, &data);
        if (size < NETCMD_HEADER_SIZE || data == nullptr || int32_t(netcmdRead16(data + 2)) != netcmdSyncSource) {
            msgQueueGet(&netcmdSyncQueue, &data);
            continue;
        }
        const uint32_t number = netcmdRead32(data + 4);
        // A repeated or late packet, for example 9 when 12 is expected, has already had its turn.
        // Running it again would apply its commands twice on this machine alone.
        if (number < netcmdNextSyncExpected) {
            msgQueueGet(&netcmdSyncQueue, &data);
            debugPrintf("\nDiscarding packet %u already got it", number);
            continue;
        }
        // The missing range runs from the expected number to the one before this packet. After a
        // refusal the test is passed over once, so the packet runs in spite of the gap.
        if (number > netcmdNextSyncExpected && !netcmdResendRefused) {
            const uint32_t first = netcmdNextSyncExpected;
            // The queue is unlocked before the request is sent, so threads that put packets do not
            // wait for the send.
            msgQueueUnlock(&netcmdSyncQueue);
            netcmdResendFirst = first;
            netcmdResendLast = number - 1;
            netcmdResendWaiting = 1;
            netcmdSendResendRequest(first, number - 1);
            return 0;
        }
        // A refusal excuses one packet; the next gap is asked for again.
        netcmdResendRefused = 0;
        // Counted before the packet is taken, so it includes this one: with 11 records in the
        // queue the call returns 2, with 10 it returns 1.
        const uint32_t waiting = netcmdSyncQueue.recordCount;
        msgQueueGet(&netcmdSyncQueue, &data);
        // Copied before the unlock, because data points into the queue's ring. Execution then runs
        // without the lock.
        uint8_t* copy = netcmdCopy(data, size);
        netcmdSyncPacketsWaiting = int32_t(netcmdSyncQueue.recordCount);
        msgQueueUnlock(&netcmdSyncQueue);
        netcmdExecuteAndStore(orders, copy, size);
        return waiting >= NETCMD_BACKLOG ? 2 : 1;
    }
}

// ---- the executor -------------------------------------------------------------

namespace {

// A bounded reader of one packet's command bytes.
struct NetcmdReader {
    // Borrowed: the reader neither copies nor releases the packet, which must outlive it.
    const uint8_t* packet;
    uint32_t size;
    uint32_t at;
    // Once false it stays false, and the get functions return 0 from then on. A command can
    // therefore read all its fields and test ok once at the end.
    bool ok;

    // With size 30 and at 28, two more bytes fit and four do not. The test at <= size covers the
    // case where the unsigned difference would wrap to a large number.
    bool has(uint32_t bytes) const { return ok && size - at >= bytes && at <= size; }
    // Steps over the next bytes; false, and not ok from then on, past the end.
    bool step(uint32_t bytes)
    {
        if (!has(bytes)) {
            ok = false;
            return false;
        }
        at += bytes;
        return true;
    }
    // step moves the cursor first, so the value is read from just behind the new position.
    uint8_t get8() { return step(1) ? packet[at - 1] : 0; }
    uint16_t get16() { return step(2) ? netcmdRead16(packet + at - 2) : 0; }
    uint32_t get32() { return step(4) ? netcmdRead32(packet + at - 4) : 0; }
    float getFloat()
    {
        // The bits are carried over unchanged, with no numeric conversion, so each machine gets
        // exactly the same float.
        const uint32_t bits = get32();
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    Vector3 getVector()
    {
        Vector3 v;
        // Separate statements fix the order of the reads; as arguments of one function call the
        // three could be evaluated in any order.
        v.x = getFloat();
        v.y = getFloat();
        v.z = getFloat();
        return v;
    }
};

// The rebuilt lists of one command, released with it.
struct NetcmdLists {
    // By the executor's convention, entry 0 holds the ships that get the order and entry 1 the
    // targets or protected ships. Both are released on every way out of netcmdExecuteCommand,
    // early returns included.
    SelectionList* lists[2] = {nullptr, nullptr};
    ~NetcmdLists()
    {
        for (SelectionList* list : lists) {
            if (list != nullptr) {
                memRelease(list);
            }
        }
    }
};

} // namespace

// A ship list from its IDs: ships gone, and ships of another human player
// than player (any player for player -1), leave the list.
static SelectionList* netcmdShipListFromIds(NetcmdReader* reader, bool includeRemoved, int32_t player)
{
    const uint16_t count = reader->get16();
    // An ID takes two bytes, so a count of 5 needs 10 more. The check comes before the allocation,
    // so a count that does not fit allocates nothing. Null is returned for this case alone; a list
    // that loses all its ships comes back empty.
    if (!reader->has(2u * count)) {
        reader->ok = false;
        return nullptr;
    }
    SelectionList* list = selListAlloc(count);
    list->numShips = count;
    const int32_t humans = gameDescription.numPlayers;
    bool wrongPlayer = false;
    for (uint16_t i = 0; i < count; i++) {
        Ship* ship = univShipFromId(reader->get16(), includeRemoved);
        // The ownership test covers owners below the human player count. Ships without an owner
        // and ships of players from that count on pass for any command.
        if (ship != nullptr && player >= 0 && ship->owner != nullptr && ship->owner->index < humans &&
            ship->owner->index != player) {
            wrongPlayer = true;
            ship = nullptr;
        }
        // Null marks a ship that is gone or refused, and the selListRemove call below takes out
        // all the marks together.
        list->ship[i] = ship;
    }
    selListRemove(list, nullptr);
    if (wrongPlayer) {
        debugPrint("\nWARNING: Some ships ordered by wrong player!");
    }
    return list;
}

// The four resource types share one lookup. An unknown type gives null, and
// netcmdTargetListFromIds then drops the target.
static UnivObject* netcmdTargetFromId(uint16_t id, uint16_t type)
{
    switch (type) {
    case OBJ_ShipType:
        return univShipFromId(id, false);
    case OBJ_AsteroidType:
    case OBJ_NebulaType:
    case OBJ_GasType:
    case OBJ_DustType:
        return univResourceFromId(id);
    case OBJ_DerelictType:
        return univDerelictFromId(id);
    case OBJ_MissileType:
        return univMissileFromId(id);
    default:
        return nullptr;
    }
}

static SelectionList* netcmdTargetListFromIds(NetcmdReader* reader)
{
    const uint16_t count = reader->get16();
    // A target takes four bytes, an ID and an object type, against two for an entry of a plain
    // ship list.
    if (!reader->has(4u * count)) {
        reader->ok = false;
        return nullptr;
    }
    SelectionList* list = selListAlloc(count);
    list->numShips = count;
    for (uint16_t i = 0; i < count; i++) {
        const uint16_t id = reader->get16();
        const uint16_t type = reader->get16();
        // The slot is typed as a ship but may hold an asteroid, a derelict or a missile, so code
        // that reads a target list has to look at the object's type before using ship fields.
        // Owners are not checked here.
        list->ship[i] = static_cast<Ship*>(netcmdTargetFromId(id, type));
    }
    if (selListRemove(list, nullptr)) {
        debugPrint("\nWARNING: Some targets died before order executed");
    }
    return list;
}

static bool netcmdUniversePlayer(int32_t index)
{
    // Callers widen 16-bit values to int32_t, so 0xFFFF arrives as 65535 and fails the upper
    // bounds instead of turning into -1.
    return index >= 0 && index < universe.numPlayers && index < NETCMD_MAX_PLAYERS;
}

// A player value of a command: in the game and commanded by the command's player.
static bool netcmdCommanded(int32_t player, int32_t index)
{
    // The range test comes first, so netcmdPlayerCommands is asked here only about a player that
    // exists.
    return netcmdUniversePlayer(index) && netcmdPlayerCommands(player, index);
}

static void netcmdSkip(int32_t player, int32_t code, const char* why)
{
    debugWarningPrintf(__FILE__, __LINE__, "command %d of player %d skipped: %s", code, player, why);
}

// 0xFFFF stands for no ship. A ship that is gone also gives null, so the order called cannot tell
// the two apart.
static Ship* netcmdShipOrNone(uint16_t id)
{
    return id == 0xFFFF ? nullptr : univShipFromId(id, false);
}

// Runs one command; false when its payload runs past the packet.
static bool netcmdExecuteCommand(LinkedList* orders, NetcmdReader* reader, int32_t player, int32_t code)
{
    // The cases below read their whole payload before they judge its values. A skipped command
    // thus leaves the reader at the next command word, and false is kept for a payload that does
    // not fit.
    NetcmdLists lists;
    switch (code) {
    case NETCMD_MOVE:
    case NETCMD_HYPERSPACE: {
        const Vector3 from = reader->getVector();
        const Vector3 to = reader->getVector();
        lists.lists[0] = netcmdShipListFromIds(reader, false, player);
        if (!reader->ok) {
            return false;
        }
        if (code == NETCMD_MOVE) {
            cmdMoveShips(orders, lists.lists[0], from, to);
        } else {
            cmdHyperspaceShips(orders, lists.lists[0], from, to);
        }
        return true;
    }
    case NETCMD_ATTACK:
    case NETCMD_SPECIAL: {
        // The targets come before the ships in the payload, so entry 1 is filled first; swapping
        // the two reads would misread both lists.
        lists.lists[1] = netcmdTargetListFromIds(reader);
        lists.lists[0] = reader->ok ? netcmdShipListFromIds(reader, false, player) : nullptr;
        if (!reader->ok) {
            return false;
        }
        if (code == NETCMD_ATTACK) {
            cmdAttackShips(orders, lists.lists[0], lists.lists[1]);
        } else {
            // A special order without any remaining target is passed on with null, while an attack
            // gets its target list even when that is empty.
            cmdSpecialShips(orders, lists.lists[0], lists.lists[1]->numShips > 0 ? lists.lists[1] : nullptr);
        }
        return true;
    }
    case NETCMD_FORMATION: {
        const uint16_t formation = reader->get16();
        lists.lists[0] = netcmdShipListFromIds(reader, false, player);
        if (!reader->ok) {
            return false;
        }
        if (formation > CUSTOM_FORMATION) {
            netcmdSkip(player, code, "formation out of range");
        } else {
            formationShips(orders, lists.lists[0], formation);
        }
        return true;
    }
    case NETCMD_DOCK: {
        const uint16_t target = reader->get16();
        const uint16_t flags = reader->get16();
        lists.lists[0] = netcmdShipListFromIds(reader, false, player);
        if (!reader->ok) {
            return false;
        }
        // The mask covers the low ten bits: 0x3FF passes, 0x400 is refused.
        if ((flags & ~uint32_t(NETCMD_DOCK_FLAGS)) != 0) {
            netcmdSkip(player, code, "unknown dock flags");
        } else {
            dockShips(orders, lists.lists[0], flags, netcmdShipOrNone(target));
        }
        return true;
    }
    case NETCMD_BUILDSHIP:
    case NETCMD_TIMEDBUILD: {
        const uint16_t type = reader->get16();
        const uint16_t race = reader->get16();
        const uint16_t owner = reader->get16();
        const uint16_t builder = reader->get16();
        if (!reader->ok) {
            return false;
        }
        if (type >= UNIV_SHIP_TYPE_COUNT || race >= UNIV_RACE_COUNT || !netcmdCommanded(player, owner)) {
            netcmdSkip(player, code, "build values out of range");
        } else if (code == NETCMD_BUILDSHIP) {
            cmdBuiltShipCreate(orders, type, race, owner, netcmdShipOrNone(builder));
        } else {
            cmdBuildShipTimed(orders, type, race, owner, netcmdShipOrNone(builder));
        }
        return true;
    }
    case NETCMD_COLLECT: {
        const uint16_t resource = reader->get16();
        lists.lists[0] = netcmdShipListFromIds(reader, false, player);
        if (!reader->ok) {
            return false;
        }
        harvestShips(orders, lists.lists[0], resource == 0xFFFF ? nullptr : univResourceFromId(resource));
        return true;
    }
    case NETCMD_PROTECT: {
        // Player -1 turns the ownership filter off, since the ships to protect may belong to
        // anyone. The ships that do the protecting are filtered as usual.
        lists.lists[1] = netcmdShipListFromIds(reader, false, -1);
        lists.lists[0] = reader->ok ? netcmdShipListFromIds(reader, false, player) : nullptr;
        if (!reader->ok) {
            return false;
        }
        cmdProtectShips(orders, lists.lists[0], lists.lists[1]);
        return true;
    }
    case NETCMD_MISC: {
        const int32_t value = int32_t(reader->get32());
        const uint16_t sub = reader->get16();
        lists.lists[0] = netcmdShipListFromIds(reader, false, player);
        // Two unused bytes follow the ship list. They must be consumed, or the next command word
        // would be read two bytes too early.
        reader->get16();
        if (!reader->ok) {
            return false;
        }
        switch (sub) {
        case MISCCMD_HALT:
            cmdHaltShips(orders, lists.lists[0]);
            break;
        case MISCCMD_SCUTTLE:
            cmdScuttleShips(orders, lists.lists[0]);
            break;
        case MISCCMD_TACTICS:
            if (value < 0 || value > 2) {
                netcmdSkip(player, code, "tactics out of range");
            } else {
                cmdTacticsSet(orders, lists.lists[0], value);
            }
            break;
        case MISCCMD_KAMIKAZE:
            cmdKamikazeShips(orders, lists.lists[0]);
            break;
        case MISCCMD_PARADE:
            cmdParadeShips(orders, lists.lists[0]);
            break;
        default:
            netcmdSkip(player, code, "unknown sub-command");
            break;
        }
        return true;
    }
    case NETCMD_AUTOLAUNCH: {
        const uint16_t owner = reader->get16();
        const uint16_t bits = reader->get16();
        if (!reader->ok) {
            return false;
        }
        if (!netcmdCommanded(player, owner)) {
            netcmdSkip(player, code, "player out of range");
        } else {
            cmdAutoLaunchSet(bits, owner);
        }
        return true;
    }
    case NETCMD_LAUNCH: {
        const uint16_t host = reader->get16();
        // The one ship list looked up with includeRemoved set; the other cases leave removed ships
        // out.
        lists.lists[0] = netcmdShipListFromIds(reader, true, player);
        if (!reader->ok) {
            return false;
        }
        cmdLaunchShips(orders, lists.lists[0], netcmdShipOrNone(host));
        return true;
    }
    case NETCMD_ALLIANCE: {
        const int32_t type = int32_t(reader->get32());
        const uint16_t first = reader->get16();
        const uint16_t second = reader->get16();
        if (!reader->ok) {
            return false;
        }
        // Both players must exist, but the sender needs to command just one of them. A player who
        // commands only player 2 can name 2 and 5 in either order, but not 4 and 5.
        if (!netcmdUniversePlayer(first) || !netcmdUniversePlayer(second) ||
            (!netcmdPlayerCommands(player, first) && !netcmdPlayerCommands(player, second))) {
            netcmdSkip(player, code, "alliance does not name the command's player");
        } else {
            cmdAllianceRequest(type, first, second);
        }
        return true;
    }
    case NETCMD_RUTRANSFER: {
        const uint8_t to = reader->get8();
        const uint8_t from = reader->get8();
        const uint8_t kind = reader->get8();
        // A filler byte that brings the amount to offset 4 of the payload.
        reader->get8();
        const int32_t amount = int32_t(reader->get32());
        if (!reader->ok) {
            return false;
        }
        // The receiver merely has to be in the game; the player who pays must be commanded by the
        // sender, so no one can give away another's resources.
        if (!netcmdUniversePlayer(to) || !netcmdCommanded(player, from)) {
            netcmdSkip(player, code, "player out of range");
        } else {
            cmdResourcesTransfer(0, to, from, amount, kind);
        }
        return true;
    }
    case NETCMD_DROPPLAYERS: {
        const uint32_t mask = reader->get32();
        const uint32_t check = reader->get32();
        if (!reader->ok) {
            return false;
        }
        netcmdDropCommandValid(mask, check);
        return true;
    }
    case NETCMD_CONSTRUCTION: {
        const uint8_t kind = reader->get8();
        reader->get8();
        const uint16_t a = reader->get16();
        const uint16_t type = reader->get16();
        const uint16_t race = reader->get16();
        const uint16_t owner = reader->get16();
        const uint16_t builder = reader->get16();
        if (!reader->ok) {
            return false;
        }
        // Job kinds run from 1 to 4, so 0 is refused too, unlike ship type and race, which count
        // from 0.
        if (kind < 1 || kind > 4 || type >= UNIV_SHIP_TYPE_COUNT || race >= UNIV_RACE_COUNT ||
            !netcmdCommanded(player, owner)) {
            netcmdSkip(player, code, "job values out of range");
        } else {
            cmdConstructionJob(kind, orders, a, type, race, owner, netcmdShipOrNone(builder));
        }
        return true;
    }
    case NETCMD_RESEARCH: {
        const uint8_t operation = reader->get8();
        const uint8_t owner = reader->get8();
        const uint8_t lab = reader->get8();
        const uint8_t technology = reader->get8();
        if (!reader->ok) {
            return false;
        }
        // Valid values are operations 0 and 1, labs 0 to 5 and technologies 0 to 31. The fields
        // are unsigned bytes, so upper bounds are enough.
        if (operation > 1 || lab >= NETCMD_RESEARCH_LABS || technology >= NETCMD_TECHNOLOGIES ||
            !netcmdCommanded(player, owner)) {
            netcmdSkip(player, code, "research values out of range");
        } else {
            cmdResearchCommand(operation, owner, lab, technology);
        }
        return true;
    }
    default: // 16 and codes outside 1-19 have no payload
        // Not a failure: the reader stands just behind the command word, and the packet goes on
        // with the next command.
        return true;
    }
}

// Checks the number, records and logs the packet, then runs its commands in order. The packet is
// borrowed: the caller stores or releases it afterwards. One shorter than a header is ignored and
// does not advance the expected number.
void netcmdExecuteSyncPacket(LinkedList* orders, const uint8_t* packet, uint32_t size)
{
    if (size < NETCMD_HEADER_SIZE) {
        return;
    }
    NetPacketHeader header;
    netcmdHeaderRead(packet, &header);
    // A played-back packet may carry any number, since a recording can begin in the middle of a
    // game.
    if (!netPlayback && header.number != netcmdNextSyncExpected) {
        debugPrintf("\nExpected pkt %u got %u", netcmdNextSyncExpected, header.number);
        netcmdPacketOrderErrors++;
        netcmdSyncErrors.packetErrors++;
    }
    netcmdNextSyncExpected++;
    netcmdLastSyncFrame = int32_t(header.number);
    // Recorded and logged before the commands run, so a packet whose commands break off halfway is
    // still kept whole in the recording.
    netcmdRecordExecuted(packet, size);
    netcmdNetlogPacket(packet, size);
    NetcmdReader reader{packet, size, NETCMD_HEADER_SIZE, true};
    for (uint32_t i = 0; i < header.commandCount; i++) {
        // The high byte is the player and the low byte the command code: 0x0302 is command 2 of
        // player 3.
        const uint16_t word = reader.get16();
        // Commands carry no length of their own, so after an overrun the start of the next one is
        // unknown and the rest is dropped. Commands already run stay in effect.
        if (!reader.ok || !netcmdExecuteCommand(orders, &reader, word >> 8, word & 0xFF)) {
            debugPrintf("\nSync packet %u: command %u of %u runs past the end", header.number, i, header.commandCount);
            return;
        }
    }
}

// ---- resends ----------------------------------------------------------------

static void netcmdSendToPlayerFn(int32_t player, const uint8_t* packet, uint32_t size)
{
    // Gives netglueSendToPlayer the shape of a NetcmdSendFn, so the resend store does not depend
    // on how packets are sent.
    netglueSendToPlayer(player, packet, size);
}

void netcmdResendRequestHandle(const uint8_t* request, uint32_t size, int32_t connectionPlayer)
{
    if (size < NETCMD_RESEND_REQUEST_SIZE || !netcmdIsCaptain()) {
        return;
    }
    // The player known from the connection takes precedence over the sender field, which the
    // requester fills in itself; the field is used when the connection gives no player.
    const int32_t requester = connectionPlayer >= 0 ? connectionPlayer : int32_t(netcmdRead16(request + 2));
    uint32_t first = netcmdRead32(request + 4);
    const uint32_t last = netcmdRead32(request + NETCMD_HEADER_SIZE);
    // A reversed range is ignored; the unsigned subtraction below relies on last not being smaller
    // than first.
    if (last < first) {
        return;
    }
    // Keeps the newest part of a long range. With 1,024 slots, a request for 0 to 2000 becomes 977
    // to 2000, exactly 1,024 numbers.
    if (last - first >= NETCMD_RESEND_RANGE) {
        first = last - (NETCMD_RESEND_RANGE - 1);
    }
    // Held over the whole loop, so that no put can replace a slot between two sends.
    std::lock_guard<std::recursive_mutex> lock(netcmdResendStoreMutex);
    // The loop ends by the break and not by a condition: with last at 0xFFFFFFFF, number <= last
    // would always hold.
    for (uint32_t number = first;; number++) {
            if (!netcmdResendStoreSend(number, uint16_t(netMyPlayerIndex), true, netcmdSendToPlayerFn, requester)) {
                boreaLogPrint("Warning: Do not have sync pkt %u to send by request to %d\n", number, requester);
                // Numbers missing earlier in the range are only logged. The requester's wait ends
                // with the last number, so when that one is missing a bare header numbered
                // 0xFFFFFFFF is sent to end it.
                if (number == last) {
                    uint8_t none[NETCMD_HEADER_SIZE];
                    NetPacketHeader header{};
                    header.type = NETCMD_PKT_RESENT_SYNC;
                    header.sender = uint16_t(netMyPlayerIndex);
                    header.number = 0xFFFFFFFFu;
                    netcmdHeaderWrite(none, header);
                    netglueSendToPlayer(requester, none, sizeof none);
                }
            }
            if (number == last) {
                break;
            }
        }
}

// ---- the resend store ---------------------------------------------------------

namespace {
struct NetcmdStoreSlot {
    // Meaningful only while packet is not null, because 0 is also a real packet number.
    uint32_t number;
    uint8_t* packet; // owned, game heap
    uint32_t size;
};
} // namespace

// Recursive because netcmdResendRequestHandle holds it while netcmdResendStoreSend locks it again
// on the same thread.
std::recursive_mutex netcmdResendStoreMutex;
// Per program, emptied at game end: the ring and its next slot.
static NetcmdStoreSlot* netcmdStore;
// Once the ring has filled up, this is also the slot that has gone longest without being replaced,
// so a put overwrites it first.
static uint32_t netcmdStoreNext;

// Allocates the ring and clears it, since a null packet marks an empty slot. The old pointer is
// overwritten, so an earlier ring must have been freed first.
void netcmdResendStoreInit()
{
    CALL_TRACE();
    std::lock_guard<std::recursive_mutex> lock(netcmdResendStoreMutex);
    netcmdStore = static_cast<NetcmdStoreSlot*>(memAlloc(sizeof(NetcmdStoreSlot) * NETCMD_RESEND_SLOTS, 0));
    std::memset(netcmdStore, 0, sizeof(NetcmdStoreSlot) * NETCMD_RESEND_SLOTS);
    netcmdStoreNext = 0;
}

// Releases the stored packets but keeps the ring for the next game. Does nothing when there is no
// ring.
void netcmdResendStoreReset()
{
    std::lock_guard<std::recursive_mutex> lock(netcmdResendStoreMutex);
    if (netcmdStore == nullptr) {
        return;
    }
    for (int32_t i = 0; i < NETCMD_RESEND_SLOTS; i++) {
        if (netcmdStore[i].packet != nullptr) {
            memRelease(netcmdStore[i].packet);
        }
        netcmdStore[i] = {};
    }
    netcmdStoreNext = 0;
}

void netcmdResendStoreFree()
{
    CALL_TRACE();
    // Must come before the ring is released, because the slots hold the only pointers to the
    // stored packets.
    netcmdResendStoreReset();
    std::lock_guard<std::recursive_mutex> lock(netcmdResendStoreMutex);
    if (netcmdStore != nullptr) {
        memRelease(netcmdStore);
        netcmdStore = nullptr;
    }
}

// Takes ownership of the packet in every case: without a ring it is released at once, otherwise
// the slot keeps it until it is replaced or the store is reset. With 1,024 slots, the 1,025th put
// lands in slot 0 again and releases the first packet.
void netcmdResendStorePut(uint32_t number, uint8_t* packet, uint32_t size)
{
    std::lock_guard<std::recursive_mutex> lock(netcmdResendStoreMutex);
    if (netcmdStore == nullptr) {
        memRelease(packet);
        return;
    }
    NetcmdStoreSlot& slot = netcmdStore[netcmdStoreNext];
    if (slot.packet != nullptr) {
        memRelease(slot.packet);
    }
    slot = {number, packet, size};
    netcmdStoreNext = (netcmdStoreNext + 1) % NETCMD_RESEND_SLOTS;
}

// The caller must hold netcmdResendStoreMutex. All slots are searched, because a packet's place
// follows the order of the puts and not its number.
static NetcmdStoreSlot* netcmdStoreFind(uint32_t number)
{
    if (netcmdStore == nullptr) {
        return nullptr;
    }
    for (int32_t i = 0; i < NETCMD_RESEND_SLOTS; i++) {
        // Without the null test, a request for packet 0 would match an empty, zeroed slot.
        if (netcmdStore[i].packet != nullptr && netcmdStore[i].number == number) {
            return &netcmdStore[i];
        }
    }
    return nullptr;
}

// The packet stays owned by the store, and the pointer ends with the slot's next replacement or a
// reset. Hold netcmdResendStoreMutex while using it if puts can happen meanwhile. A number not
// held gives null and size 0.
const uint8_t* netcmdResendStoreGet(uint32_t number, uint32_t* size)
{
    std::lock_guard<std::recursive_mutex> lock(netcmdResendStoreMutex);
    const NetcmdStoreSlot* slot = netcmdStoreFind(number);
    *size = slot != nullptr ? slot->size : 0;
    return slot != nullptr ? slot->packet : nullptr;
}

bool netcmdResendStoreSend(uint32_t number, uint16_t sender, bool retag, NetcmdSendFn send, int32_t player)
{
    std::lock_guard<std::recursive_mutex> lock(netcmdResendStoreMutex);
    NetcmdStoreSlot* slot = netcmdStoreFind(number);
    if (slot == nullptr) {
        return false;
    }
    // The sender, and with retag the type, are written into the stored packet itself and stay that
    // way. The receiver accepts a resent packet only if this sender is its sync source.
    netcmdWrite16(slot->packet + 2, sender);
    if (retag) {
        netcmdWrite16(slot->packet, NETCMD_PKT_RESENT_SYNC);
    }
    // Called with the mutex held, so send must not wait for another thread that needs the store.
    send(player, slot->packet, slot->size);
    return true;
}
