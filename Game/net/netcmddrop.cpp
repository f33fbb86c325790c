// Network command layer: the sync check, heartbeats and drops.
//
// Sync data of an executed packet (every machine, before its commands run):
// the universe checksum, then the player checksum, then the low 16 bits of
// the next number of the universe's random stream, kept in a history of 128
// entries by packet number.  The captain writes its latest entry into bytes
// 8-19 of each sync packet it builds; every machine compares what arrives
// with its own entry of that number, once.
//
// Drop bytes, one per player: 0 alive, 1 being asked about, 2 timed out and
// waiting to be asked about, 3 dropped.  A drop-states packet carries them
// as 8 bytes at offset 24.  The captain times players out on their
// heartbeats and drops them with NETCMD_DROPPLAYERS {u32 mask, u32 check},
// whose check word is the mask's (netcmdDropCheckWord): not a secret, a
// guard against a mask that no captain built.
#include "net/netcmd.h"

#include <cstring>

#include "core/crc32.h"
#include "core/calllog.h"
#include "core/debug.h"
#include "core/perftimer.h"
#include "core/rng.h"
#include "ingame/sm.h"
#include "net/captain.h"
#include "net/net.h"
#include "net/netcmdlocal.h"
#include "net/netglue.h"
#include "universe/univ.h"
#include "universe/univelim.h"
#include "universe/univstats.h"

// Per game: cleared by netcmdSyncErrorsReset.
NetcmdSyncErrors netcmdSyncErrors;
int32_t netcmdLastSyncFrame;
static NetcmdSyncEntry netcmdHistory[NETCMD_SYNC_HISTORY];
// Parallel to netcmdHistory: 0 marks an empty slot, 1 an entry not yet compared, 3 (filled and
// checked) one already compared.
static uint32_t netcmdHistoryStatus[NETCMD_SYNC_HISTORY];
// Slot index of the newest entry, not a packet number; -1 until the first packet has been
// recorded.
static int32_t netcmdHistoryLatest = -1;
static int32_t netcmdLastUniverseCount;
constexpr uint32_t NETCMD_ENTRY_FILLED = 1;
constexpr uint32_t NETCMD_ENTRY_CHECKED = 2;

// Per game: the drop bookkeeping, cleared by netcmdDropReset; the bytes and
// timers are netcmdDropMutex's.
std::recursive_mutex netcmdDropMutex;
uint8_t netcmdDropStates[NETCMD_MAX_PLAYERS];
int32_t netcmdDroppedPlayers[NETCMD_MAX_PLAYERS];
int32_t netcmdDroppedCount;
float netcmdDroppedTime;
int32_t netcmdDropScreenPlayer = -1;
static PerfTimer netcmdHeartbeatTimers[NETCMD_MAX_PLAYERS];
static PerfTimer netcmdHeartbeatSendTimer;
static PerfTimer netcmdDropStatesTimer;
static int32_t netcmdDropStarted;
// Set once a player's drop has gone into a command. The player state stays at left or dropped
// afterwards, so without this byte netcmdDropPlayers would send the same drop again at every
// check.
static uint8_t netcmdDropIssued[NETCMD_MAX_PLAYERS];
// Per program: set by the shell at start-up.
static NetcmdDropScreenHook netcmdDropScreenHook;

// The derivation of the drop command's check word.
static constexpr uint32_t NETCMD_DROP_CHECK_FACTOR = 0x9E3779B1u;
// Sender and executor both derive the check word from these two constants, so machines built with
// different values would ignore each other's drop commands.
static constexpr uint32_t NETCMD_DROP_CHECK_KEY = 0x0D50C0DEu;

// ---- the sync check -----------------------------------------------------------

void netcmdSyncErrorsReset()
{
    netcmdSyncErrors = {};
    netcmdLastSyncFrame = 0;
    std::memset(netcmdHistory, 0, sizeof netcmdHistory);
    std::memset(netcmdHistoryStatus, 0, sizeof netcmdHistoryStatus);
    netcmdHistoryLatest = -1;
    netcmdLastUniverseCount = 0;
}

const char* netcmdPlayerSyncErrorFormat()
{
    return "PLAYER SYNC ERR: %d";
}

// The pointer leads into the ring itself, so a later packet that falls in the same slot overwrites
// what it shows.
const NetcmdSyncEntry* netcmdSyncLatest()
{
    return netcmdHistoryLatest >= 0 ? &netcmdHistory[netcmdHistoryLatest] : nullptr;
}

// CRC-32 of the first bytes of the player's per-ship-type unit counts, as
// little-endian words.
static uint32_t netcmdUnitCountsCrc(const PlayerRecord& player, size_t bytes)
{
    // Writing the counts out as little-endian bytes first makes the CRC independent of the
    // machine's byte order. The caller's byte count must not exceed this buffer.
    uint8_t counts[UNIV_SHIP_TYPE_COUNT * 4];
    for (int32_t type = 0; type < UNIV_SHIP_TYPE_COUNT; type++) {
        netcmdWrite32(counts + 4 * type, uint32_t(player.capByType[type]));
    }
    return crc32Calc(counts, bytes);
}

// Adds up the human players' unit totals, resource units and two count CRCs, then the bounty
// levels of all universe players, computer players included. The sum is unsigned, so it wraps in
// the same way on every machine. The research fields go to the log but not into the sum, so a
// difference there does not show up in the checksum.
int32_t netcmdSyncDumpPlayers()
{
    uint32_t sum = 0;
    const int32_t humans = gameDescription.numPlayers;
    for (int32_t i = 0; i < humans && i < UNIV_PLAYER_RECORDS; i++) {
        const PlayerRecord& player = universe.players[i];
        const uint32_t allCounts = netcmdUnitCountsCrc(player, UNIV_SHIP_TYPE_COUNT * 4);
        // 36 bytes are the counts of the first nine ship types, at four bytes each.
        const uint32_t firstCounts = netcmdUnitCountsCrc(player, 36);
        sum += uint32_t(player.capTotal);
        sum += uint32_t(player.resourceUnits);
        sum += allCounts;
        sum += firstCounts;
        netcmdNetlogPlayerRecord(uint32_t(player.capTotal), uint32_t(player.resourceUnits), allCounts, firstCounts,
                                 player.research.researched, uint32_t(player.research.flag));
    }
    uint8_t levels[NETCMD_MAX_PLAYERS] = {};
    for (int32_t i = 0; i < universe.numPlayers && i < UNIV_PLAYER_RECORDS; i++) {
        sum += universe.players[i].bountyLevel;
        if (i < NETCMD_MAX_PLAYERS) {
            levels[i] = universe.players[i].bountyLevel;
        }
    }
    netcmdNetlogBountyRecord(levels);
    return int32_t(sum);
}

// Has to run exactly once per executed packet, at the same point on every machine: it draws a
// number from the universe's random stream, so an extra or skipped call would shift every later
// draw and split the games.
void netcmdNetlogPacket(const uint8_t* packet, uint32_t size)
{
    if (size < NETCMD_HEADER_SIZE) {
        return;
    }
    NetPacketHeader header;
    netcmdHeaderRead(packet, &header);
    NetcmdSyncEntry entry;
    entry.checksum = univSyncChecksum(&netcmdLastUniverseCount);
    entry.players = netcmdSyncDumpPlayers();
    entry.random = uint16_t(rngNext(RNG_UNIVERSE_STREAM));
    // Keeps the low 16 bits, as the header field does. 65,536 is a multiple of 128, so the slot is
    // the same from either form: packet 65,836 is stored as 300, and both give slot 44.
    entry.number = uint16_t(header.number);
    const int32_t slot = int32_t(header.number % NETCMD_SYNC_HISTORY);
    // Overwrites the entry of 128 packets earlier and drops its checked bit, so the new entry can
    // be compared once in its turn.
    netcmdHistoryStatus[slot] = NETCMD_ENTRY_FILLED;
    netcmdHistoryLatest = slot;
    netcmdHistory[slot] = entry;
    // The entry has to be in the history before this call, since the header may carry data for any
    // number still held there.
    netcmdSyncCheck(header);
    netcmdNetlogWrite(header.number, entry, netcmdLastUniverseCount);
}

void netcmdSyncHistoryStore(uint8_t* packet)
{
    const NetcmdSyncEntry* latest = netcmdSyncLatest();
    if (latest == nullptr) {
        // A zero random value alone tells receivers that there are no sync data; the other sync
        // fields keep what the packet already held.
        netcmdWrite16(packet + 10, 0);
        return;
    }
    // The header is read back and rewritten whole so that type, sender, number and command count
    // survive; just the four sync fields change.
    NetPacketHeader header;
    netcmdHeaderRead(packet, &header);
    header.syncPacket = latest->number;
    header.syncRandom = latest->random;
    header.syncChecksum = latest->checksum;
    header.syncPlayers = latest->players;
    netcmdHeaderWrite(packet, header);
}

static void netcmdErrorCount(int32_t* count, int32_t* frame)
{
    // The old count is tested, so the frame is taken at the first error and later errors leave it
    // alone.
    if ((*count)++ == 0) {
        *frame = int32_t(universe.frame);
    }
}

void netcmdSyncCheck(const NetPacketHeader& data)
{
    // Zero stands for no data, so an entry whose drawn value happens to be 0 is passed over as
    // well.
    if (data.syncRandom == 0) {
        return;
    }
    const int32_t slot = data.syncPacket % NETCMD_SYNC_HISTORY;
    const NetcmdSyncEntry& own = netcmdHistory[slot];
    // Skips a slot that is empty or already compared, and one whose number differs because this
    // machine has not executed that packet yet or has since overwritten it.
    if (netcmdHistoryStatus[slot] != NETCMD_ENTRY_FILLED || own.number != data.syncPacket) {
        return;
    }
    if (own.random != data.syncRandom) {
        netcmdErrorCount(&netcmdSyncErrors.randomErrors, &netcmdSyncErrors.randomFrame);
    }
    // The comparison is exact, with no tolerance: the machines must arrive at the same float
    // value, not merely a close one.
    if (own.checksum != data.syncChecksum) {
        netcmdErrorCount(&netcmdSyncErrors.universeErrors, &netcmdSyncErrors.universeFrame);
    }
    if (own.players != data.syncPlayers) {
        // Read before the count goes up, so the sync error packet goes out for the first
        // player-checksum mismatch of a game and not for later ones.
        const bool first = netcmdSyncErrors.playerErrors == 0;
        netcmdErrorCount(&netcmdSyncErrors.playerErrors, &netcmdSyncErrors.playerFrame);
        if (first && netMultiplayerGame) {
            netcmdSendSyncError();
        }
    }
    netcmdHistoryStatus[slot] |= NETCMD_ENTRY_CHECKED;
}

// ---- drops ------------------------------------------------------------------

void netcmdDropScreenHookSet(NetcmdDropScreenHook hook)
{
    netcmdDropScreenHook = hook;
}

// The common body of init, close and reset. It takes the lock because heartbeats and drop states
// arrive on the glue's thread. Clearing netcmdDropStarted makes the next netcmdDropCheck start the
// timers afresh.
void netcmdDropStateReset()
{
    std::lock_guard<std::recursive_mutex> lock(netcmdDropMutex);
    std::memset(netcmdDropStates, 0, sizeof netcmdDropStates);
    std::memset(netcmdDropIssued, 0, sizeof netcmdDropIssued);
    std::memset(netcmdDroppedPlayers, 0, sizeof netcmdDroppedPlayers);
    netcmdDroppedCount = 0;
    netcmdDroppedTime = 0.0f;
    netcmdDropScreenPlayer = -1;
    for (PerfTimer& timer : netcmdHeartbeatTimers) {
        perfTimerInit(&timer);
    }
    perfTimerInit(&netcmdHeartbeatSendTimer);
    perfTimerInit(&netcmdDropStatesTimer);
    netcmdDropStarted = 0;
}

void netcmdDropInit()
{
    CALL_TRACE();
    netcmdDropStateReset();
}

void netcmdDropClose()
{
    CALL_TRACE();
    netcmdDropStateReset();
}

void netcmdDropReset()
{
    netcmdDropStateReset();
}

// Gives every player a full timeout from now without touching the drop bytes, so a player already
// being asked about stays so.
void netcmdDropTimersSet()
{
    std::lock_guard<std::recursive_mutex> lock(netcmdDropMutex);
    perfTimerStart(&netcmdHeartbeatSendTimer, netglueHeartbeatSendTime);
    perfTimerStart(&netcmdDropStatesTimer, netglueDropStatesSendTime);
    for (int32_t player = 0; player < netPlayerCount && player < NETCMD_MAX_PLAYERS; player++) {
        perfTimerStart(&netcmdHeartbeatTimers[player], netglueHeartbeatTimeout);
    }
}

void netcmdDropTimersStart()
{
    netcmdDropStarted = 1;
    netcmdDropTimersSet();
}

// True for a player the universe no longer counts as playing. An index beyond the universe's
// players gives false.
static bool netcmdPlayerOut(int32_t player)
{
    return player < universe.numPlayers && universe.players[player].state != 0;
}

static bool netcmdDropScreenCanOpen()
{
    return netcmdDropScreenPlayer < 0 && !smOpen && netcmdDropScreenHook != nullptr;
}

// The caller holds netcmdDropMutex, and the hook runs under it. The mutex is recursive so that the
// hook can answer on the spot through netcmdPlayerDropped or netcmdHeartbeatReceived. Both fields
// are set before the call, since setting them afterwards would overwrite such an answer.
static void netcmdDropScreenOpen(int32_t player)
{
    netcmdDropScreenPlayer = player;
    netcmdDropStates[player] = NETCMD_DROP_ASKING;
    netcmdDropScreenHook(player);
}

// The captain's pass over the heartbeat timers.
static void netcmdDropTimeOuts()
{
    std::lock_guard<std::recursive_mutex> lock(netcmdDropMutex);
    const int32_t players = netPlayerCount < NETCMD_MAX_PLAYERS ? netPlayerCount : NETCMD_MAX_PLAYERS;
    for (int32_t player = 0; player < players; player++) {
        if (player == netMyPlayerIndex) {
            // The captain sends itself no heartbeat, so its timer means nothing. This also clears
            // a byte that a former captain's drop-states packet may have left here.
            netcmdDropStates[player] = NETCMD_DROP_ALIVE;
            continue;
        }
        if (netcmdPlayerState[player] == NETCMD_PLAYER_LEFT) {
            continue;
        }
        if (netcmdDropStates[player] != NETCMD_DROP_ALIVE || !perfTimerCheckExpired(&netcmdHeartbeatTimers[player])) {
            continue;
        }
        // A player already out of the game is dropped without asking the user.
        if (netcmdPlayerOut(player)) {
            netcmdDropStates[player] = NETCMD_DROP_DROPPED;
        } else if (netcmdDropScreenCanOpen()) {
            netcmdDropScreenOpen(player);
        } else {
            // One screen is shown at a time. If players 2 and 5 run out in the same pass and the
            // screen for 2 stays up, 2 gets byte 1 and 5 gets byte 2; the loop below takes up 5
            // once the screen is free.
            netcmdDropStates[player] = NETCMD_DROP_TIMED_OUT;
        }
    }
    if (!netcmdDropScreenCanOpen()) {
        return;
    }
    for (int32_t player = 0; player < players; player++) {
        if (player == netMyPlayerIndex || netcmdPlayerState[player] == NETCMD_PLAYER_LEFT ||
            netcmdDropStates[player] != NETCMD_DROP_TIMED_OUT) {
            continue;
        }
        // Tested again because the player may have been eliminated while waiting for the screen.
        if (netcmdPlayerOut(player)) {
            netcmdDropStates[player] = NETCMD_DROP_DROPPED;
            continue;
        }
        netcmdDropScreenOpen(player);
        break;
    }
}

void netcmdDropCheck()
{
    CALL_TRACE();
    if (netCaptainIndex < 0 || netPlayback) {
        return;
    }
    if (!netcmdDropStarted) {
        netcmdDropTimersStart();
    }
    // The captain's order matters: time-outs settle the bytes, netcmdDropStatesChanged turns them
    // into player states, and netcmdDropPlayers reads those states, so a drop is issued in the
    // same check that finds it. Other machines send heartbeats and apply the bytes they were sent,
    // but issue no drop from here.
    if (netcmdIsCaptain()) {
        netcmdDropTimeOuts();
        if (perfTimerCheckExpired(&netcmdDropStatesTimer)) {
            perfTimerRestart(&netcmdDropStatesTimer);
            netcmdSendDropStates();
        }
        netcmdDropStatesChanged();
        netcmdDropPlayers();
        return;
    }
    if (perfTimerCheckExpired(&netcmdHeartbeatSendTimer)) {
        perfTimerRestart(&netcmdHeartbeatSendTimer);
        netcmdSendHeartbeat();
    }
    netcmdDropStatesChanged();
}

void netcmdHeartbeatHandle(const NetPacketHeader& packet)
{
    const int32_t player = packet.sender;
    if (player >= netPlayerCount || player >= NETCMD_MAX_PLAYERS) {
        return;
    }
    std::lock_guard<std::recursive_mutex> lock(netcmdDropMutex);
    // A late heartbeat does not revive a player who is being asked about or waiting; from then on
    // the answer decides, and netcmdHeartbeatReceived is what sets the byte back to alive.
    if (netcmdDropStates[player] == NETCMD_DROP_ALIVE) {
        perfTimerRestart(&netcmdHeartbeatTimers[player]);
    }
}

// Replaces all eight bytes at once, and the main thread applies them at its next
// netcmdDropStatesChanged. The caller must have checked that the packet holds
// NETCMD_DROP_STATES_SIZE bytes.
void netcmdDropStatesReceived(const uint8_t* packet)
{
    std::lock_guard<std::recursive_mutex> lock(netcmdDropMutex);
    std::memcpy(netcmdDropStates, packet + NETCMD_HEADER_SIZE, NETCMD_MAX_PLAYERS);
}

void netcmdDropStatesChanged()
{
    if (netPlayback) {
        return;
    }
    std::lock_guard<std::recursive_mutex> lock(netcmdDropMutex);
    for (int32_t player = 0; player < NETCMD_MAX_PLAYERS; player++) {
        // Having left is final: no drop byte moves a player out of that state.
        if (netcmdPlayerState[player] == NETCMD_PLAYER_LEFT) {
            continue;
        }
        if (netcmdDropStates[player] == NETCMD_DROP_DROPPED) {
            netcmdPlayerState[player] = NETCMD_PLAYER_DROPPED;
        } else if (netcmdDropStates[player] == NETCMD_DROP_ALIVE) {
            // Bytes 1 and 2 match neither branch, so a player in doubt keeps the present state
            // until the question is settled.
            netcmdPlayerState[player] = NETCMD_PLAYER_READY;
        }
    }
}

void netcmdPlayerDropped(int32_t player)
{
    CALL_TRACE();
    if (player < 0 || player >= NETCMD_MAX_PLAYERS) {
        return;
    }
    std::lock_guard<std::recursive_mutex> lock(netcmdDropMutex);
    // The screen is released before the early return below, so that it is freed even for a player
    // whose byte already says dropped.
    if (netcmdDropScreenPlayer == player) {
        netcmdDropScreenPlayer = -1;
    }
    if (netcmdDropStates[player] == NETCMD_DROP_DROPPED) {
        return;
    }
    if (netcmdDroppedCount < NETCMD_MAX_PLAYERS) {
        netcmdDroppedPlayers[netcmdDroppedCount++] = player;
    }
    netcmdDroppedTime = universe.time;
    captainLog(0, "Player %d was dropped", player);
    netcmdDropStates[player] = NETCMD_DROP_DROPPED;
}

void netcmdHeartbeatReceived(int32_t player)
{
    CALL_TRACE();
    if (player < 0 || player >= NETCMD_MAX_PLAYERS) {
        return;
    }
    std::lock_guard<std::recursive_mutex> lock(netcmdDropMutex);
    if (netcmdDropScreenPlayer == player) {
        netcmdDropScreenPlayer = -1;
    }
    // The timer is restarted along with the byte; with the old, expired timer the next captain
    // pass would time the player out again at once.
    perfTimerStart(&netcmdHeartbeatTimers[player], netglueHeartbeatTimeout);
    netcmdDropStates[player] = NETCMD_DROP_ALIVE;
}

void netcmdDropPlayers()
{
    uint32_t mask = 0;
    const int32_t humans = gameDescription.numPlayers;
    for (int32_t player = 0; player < NETCMD_MAX_PLAYERS; player++) {
        const int32_t state = netcmdPlayerState[player];
        if ((state != NETCMD_PLAYER_LEFT && state != NETCMD_PLAYER_DROPPED) || netcmdDropIssued[player]) {
            continue;
        }
        netcmdDropIssued[player] = 1;
        mask |= 1u << player;
        // Computer players follow the humans in index order, and those hosted by the lost machine
        // go with it. With three humans, losing player 1 who hosts computer player 4 gives mask
        // 0x12. Host 255 matches no player.
        for (int32_t computer = humans; computer < universe.numPlayers && computer < NETCMD_MAX_PLAYERS; computer++) {
            if (netcmdComputerHost[computer] == player) {
                mask |= 1u << computer;
            }
        }
    }
    if (mask != 0) {
        netcmdDropPlayersSend(mask);
    }
}

uint32_t netcmdDropCheckWord(uint32_t mask)
{
    // The product wraps at 32 bits. Mask 0 yields the key itself, so a command of all zero bytes
    // does not match.
    return (mask * NETCMD_DROP_CHECK_FACTOR) ^ NETCMD_DROP_CHECK_KEY;
}

// Runs on every machine as part of a sync packet, so it must depend on nothing but the command and
// the universe. It carries out the eliminations as well as checking the word.
void netcmdDropCommandValid(uint32_t mask, uint32_t check)
{
    if (check != netcmdDropCheckWord(mask) || universe.numPlayers == 0) {
        return;
    }
    bool eliminated = false;
    for (int32_t player = 0; player < universe.numPlayers && player < NETCMD_MAX_PLAYERS; player++) {
        // Players already out are skipped, so a repeated command changes nothing.
        if ((mask & (1u << player)) != 0 && universe.players[player].state == 0) {
            univEliminatePlayer(player, -1);
            eliminated = true;
        }
    }
    // The winner test waits until the whole mask is done, so players dropped together are all out
    // before it looks at who remains.
    if (eliminated) {
        univTestForWinner();
    }
}
