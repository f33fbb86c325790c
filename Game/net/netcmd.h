// Network command layer: the lockstep road of every order.
//
// In single player an order wrapper runs its order function at once.  In a
// network game, and while a game is recorded as a one-player network game,
// it builds a command packet and sends it to the captain; the captain task
// merges the command packets of each 1/8 s into one numbered sync packet
// and broadcasts it; every machine executes sync packets strictly in number
// order, two universe ticks each, and checks the sync data (random value,
// universe and player checksums) that later sync packets carry.  Silent
// players are timed out by the captain and dropped by a command that runs
// in lockstep.
//
// Game packet layout (little-endian, packed):
//   0  u16 type          (NETCMD_PKT_*)
//   2  u16 sender        player index of the machine that sent or re-sent it
//   4  u32 number        sync packets: their number; other types: their own
//   8  u16 syncPacket    sync packets: number of the packet whose data follow
//  10  u16 syncRandom    its random value; 0: no sync data
//  12  f32 syncChecksum  its universe checksum
//  16  s32 syncPlayers   its player checksum
//  20  u16 commandCount  commands after the header
//  22  u16 reserved      zero
// A command: u16 word (player << 8 | code), then the code's payload.  Ship
// lists: u16 count, count u16 ship IDs.  Targets: {u16 ID, u16 object type};
// target lists: u16 count, count pairs.  No ship: ID 0xFFFF.
//
// Threads: netcmdPacketReceived and netcmdResendRequestHandle run on the
// glue's thread and touch only the queues, the drop bytes, the resend store
// (under its lock), the player-state words and counters; everything else is
// the main thread's.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <mutex>

#include "core/list.h"
#include "core/msgqueue.h"
#include "core/vecmath.h"

struct Ship;
struct SelectionList;
struct ResourceObject;

// ---- the wire ---------------------------------------------------------------

constexpr uint16_t NETCMD_PKT_SYNC = 0x5555;
constexpr uint16_t NETCMD_PKT_COMMAND = 0xCCCC;
constexpr uint16_t NETCMD_PKT_RESEND_REQUEST = 0xE155;
constexpr uint16_t NETCMD_PKT_RESENT_SYNC = 0xE555;
constexpr uint16_t NETCMD_PKT_PLAYER_READY = 0xAAAA;
constexpr uint16_t NETCMD_PKT_PLAYER_LEFT = 0x10AD;
constexpr uint16_t NETCMD_PKT_LEFT_NOTICE = 0x15ED;
constexpr uint16_t NETCMD_PKT_HEARTBEAT = 0xA1A1;
constexpr uint16_t NETCMD_PKT_DROP_STATES = 0xA155;
constexpr uint16_t NETCMD_PKT_CAPTAINCY = 0xCA00;
constexpr uint16_t NETCMD_PKT_SYNC_ERROR = 0xCEA1;
constexpr uint16_t NETCMD_PKT_HORSE_RACE = 0x0911;
constexpr uint16_t NETCMD_PKT_CHAT = 0xB1AB;
constexpr uint16_t NETCMD_PKT_LAG_PROBE = 0x1A5C;
constexpr uint16_t NETCMD_PKT_MAP_FILE = 0xF11E;

constexpr uint32_t NETCMD_HEADER_SIZE = 24;
constexpr uint32_t NETCMD_RESEND_REQUEST_SIZE = 28;
constexpr uint32_t NETCMD_DROP_STATES_SIZE = 32;
constexpr uint32_t NETCMD_HORSE_RACE_SIZE = 32;
constexpr uint32_t NETCMD_LAG_PROBE_SIZE = 28;
// Chat packets: u16 relayed flag at 24, u16 kind at 26 (1 chat, 2 alliance),
// u16 recipient mask at 28, UTF-16 text from 36; at least 40 bytes, and an
// alliance message is 293.
constexpr uint32_t NETCMD_CHAT_TEXT_OFFSET = 36;
constexpr uint32_t NETCMD_CHAT_MIN_SIZE = 40;
constexpr uint32_t NETCMD_ALLIANCE_MESSAGE_SIZE = 293;
// The largest chat packet relayed: 256 characters of text.
constexpr uint32_t NETCMD_CHAT_MAX_SIZE = NETCMD_CHAT_TEXT_OFFSET + 2 * 256 + 4;
constexpr uint16_t NETCMD_CHAT_KIND_TEXT = 1;
constexpr uint16_t NETCMD_CHAT_KIND_ALLIANCE = 2;

// The 24-byte head of every game packet, as read and written field by field.
struct NetPacketHeader {
    uint16_t type;
    uint16_t sender;
    uint32_t number;
    uint16_t syncPacket;
    uint16_t syncRandom;
    float syncChecksum;
    int32_t syncPlayers;
    uint16_t commandCount;
    uint16_t reserved;
};
static_assert(sizeof(NetPacketHeader) == NETCMD_HEADER_SIZE);

// Little-endian field access of packet bytes; the caller has checked the size.
uint16_t netcmdRead16(const uint8_t* bytes);
uint32_t netcmdRead32(const uint8_t* bytes);
void netcmdWrite16(uint8_t* bytes, uint16_t value);
void netcmdWrite32(uint8_t* bytes, uint32_t value);
void netcmdHeaderRead(const uint8_t* packet, NetPacketHeader* header);
void netcmdHeaderWrite(uint8_t* packet, const NetPacketHeader& header);

// Command codes.
enum : uint8_t {
    NETCMD_MOVE = 1,
    NETCMD_ATTACK,
    NETCMD_FORMATION,
    NETCMD_DOCK,
    NETCMD_BUILDSHIP,
    NETCMD_COLLECT,
    NETCMD_PROTECT,
    NETCMD_TIMEDBUILD,
    NETCMD_SPECIAL,
    NETCMD_MISC,
    NETCMD_AUTOLAUNCH,
    NETCMD_LAUNCH,
    NETCMD_ALLIANCE,
    NETCMD_RUTRANSFER,
    NETCMD_HYPERSPACE,
    NETCMD_NOP,
    NETCMD_DROPPLAYERS,
    NETCMD_CONSTRUCTION,
    NETCMD_RESEARCH,
};
// Sub-commands of NETCMD_MISC.
enum : uint16_t { MISCCMD_HALT, MISCCMD_SCUTTLE, MISCCMD_TACTICS, MISCCMD_KAMIKAZE, MISCCMD_PARADE };

// Per-player states.
enum : int32_t { NETCMD_PLAYER_LOADING = 0, NETCMD_PLAYER_READY = 1, NETCMD_PLAYER_LEFT = 6, NETCMD_PLAYER_DROPPED = 7 };
constexpr int32_t NETCMD_MAX_PLAYERS = 8;

// ---- module state -----------------------------------------------------------

// Per game: cleared by netcmdInit.  Besides these the layer keeps its state
// in net/net.h (multiplayer flag, player index, count, captain, recording).
extern int32_t netcmdPlayerState[NETCMD_MAX_PLAYERS];
// The player whose sync packets are accepted (the captain; -1 while the
// captaincy moves).
extern int32_t netcmdSyncSource;
// Sync numbering: the next number the captain issues, the next one this
// machine executes.
extern uint32_t netcmdNextSyncToIssue;
extern uint32_t netcmdNextSyncExpected;
// The resend wait: on while a requested range is being fetched.
extern int32_t netcmdResendWaiting;
extern uint32_t netcmdResendFirst, netcmdResendLast;
// The game is recorded as a one-player network game (the local machine is
// its own captain).
extern int32_t netcmdRecordingOnePlayer;
// For each computer player, the human player whose machine hosts it (255 none).
extern uint8_t netcmdComputerHost[NETCMD_MAX_PLAYERS];
// Counters: packets before the game started, sync packets before it
// started, packets of an unknown type, packets refused (too short, or from a
// sender the connection does not allow).
extern int32_t netcmdPacketsBeforeStart, netcmdSyncPacketsBeforeStart, netcmdUnknownPackets, netcmdRefusedPackets;
// Set by the computer player's step while it issues orders: no order-time stamp.
extern int32_t aiIssuingCommands;

void netcmdInit(int32_t startup);
void netcmdClose();
// True when the local machine is the captain.
bool netcmdIsCaptain();
// The player index of a command word and whether player commands the
// universe player: the same player, or a computer player its machine hosts.
bool netcmdPlayerCommands(int32_t player, int32_t universePlayer);

// ---- order wrappers ---------------------------------------------------------

void netcmdMoveShips(LinkedList* orders, SelectionList* ships, Vector3 from, Vector3 to);
void netcmdHyperspaceShips(LinkedList* orders, SelectionList* ships, Vector3 from, Vector3 to);
void netcmdAttackShips(LinkedList* orders, SelectionList* ships, SelectionList* targets);
void netcmdFormationSet(LinkedList* orders, SelectionList* ships, int32_t formation);
void netcmdDockShips(LinkedList* orders, SelectionList* ships, uint32_t flags, Ship* target);
void netcmdConstructionJob(int32_t kind, LinkedList* orders, int32_t a, int32_t b, int32_t c, int32_t d, Ship* builder);
void netcmdBuildShip(LinkedList* orders, int32_t a, int32_t b, int32_t c, Ship* builder);
void netcmdBuildShipTimed(LinkedList* orders, int32_t a, int32_t b, int32_t c, Ship* builder);
void netcmdCollectResources(LinkedList* orders, SelectionList* ships, ResourceObject* resource);
void netcmdProtectShips(LinkedList* orders, SelectionList* ships, SelectionList* protectees);
void netcmdSpecialShips(LinkedList* orders, SelectionList* ships, SelectionList* targets);
void netcmdHaltShips(LinkedList* orders, SelectionList* ships);
void netcmdScuttleShips(LinkedList* orders, SelectionList* ships);
void netcmdAutoLaunchSet(int32_t player, uint32_t bits);
void netcmdAllianceRequest(int32_t type, int32_t first, int32_t second);
void netcmdLaunchShips(LinkedList* orders, SelectionList* ships, Ship* host);
void netcmdTacticsSet(LinkedList* orders, SelectionList* ships, int32_t tactics);
// Runs as cmdResourcesTransfer(a, c, b, d, e).
void netcmdResourcesTransfer(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e);
void netcmdKamikazeShips(LinkedList* orders, SelectionList* ships);
void netcmdParadeShips(LinkedList* orders, SelectionList* ships);
void netcmdResearchCommand(int32_t a, int32_t b, int32_t c, int32_t d);
// The drop-players command (captain), through the normal command path.
void netcmdDropPlayersSend(uint32_t mask);

// ---- sending ----------------------------------------------------------------

// A command packet to the captain (the local queue on the captain).
void netcmdSendCommandPacket(const uint8_t* packet, uint32_t size);
// A sync packet to every player and into the local sync queue.
void netcmdBroadcastSyncPacket(const uint8_t* packet, uint32_t size);
void netcmdBroadcastPacket(const uint8_t* packet, uint32_t size);
void netcmdSendToPlayer(int32_t player, const uint8_t* packet, uint32_t size);
void netcmdSendReady(int32_t index);
void netcmdSendPlayerLeft(int32_t index);
void netcmdSendLeftNotice(int32_t index);
void netcmdSendResendRequest(uint32_t first, uint32_t last);
void netcmdSendSyncError();
void netcmdSendHeartbeat();
void netcmdSendDropStates();
void netcmdSendHorseRacePacket(const uint8_t* packet, uint32_t size);
// 0 outside a multiplayer game, -1 with no captain, else 1.
int32_t netcmdSendChatPacket(uint8_t* packet, uint32_t size);
void netcmdChatPacketRelay(const uint8_t* packet, uint32_t size);

// ---- receiving --------------------------------------------------------------

// A packet from the glue (its thread); connectionPlayer is the player whose
// connection it came on (-1 when the glue does not know).
void netcmdPacketReceived(const uint8_t* packet, uint32_t size, int32_t connectionPlayer);
void netcmdPlayerLeft(int32_t index, int32_t dropped);
void netcmdPlayerSetLeft(int32_t index);
int32_t netcmdAllPlayersReady();

// ---- sync packets (netcmdsync.cpp) ------------------------------------------

extern MsgQueue netcmdSyncQueue;
extern MsgQueue netcmdCommandQueue;
extern MsgQueue netcmdResentSyncQueue;
extern MsgQueue netcmdCaptaincyQueue;
// Makes the four queues (50,000, 50,000, 20,000 and 10,000 bytes) and frees them.
void netcmdQueuesCreate();
void netcmdQueuesDestroy();
// Sync packets waiting in the sync queue after the last intake (lag display).
extern int32_t netcmdSyncPacketsWaiting;
// Packets executed with a number other than the expected one.
extern int32_t netcmdPacketOrderErrors;

void netcmdCaptainTask();
// One period of the captain task.
void netcmdCaptainStep();
// Executes at most one sync packet: 0 none, 1 one, 2 one with 11 or more waiting.
int32_t netcmdReceiveSyncPacket(LinkedList* orders);
void netcmdExecuteSyncPacket(LinkedList* orders, const uint8_t* packet, uint32_t size);
void netcmdResendRequestHandle(const uint8_t* request, uint32_t size, int32_t connectionPlayer);
void netcmdSyncQueuePut(const uint8_t* packet, uint32_t size);
void netcmdCommandQueuePut(const uint8_t* packet, uint32_t size);
void netcmdResendQueuePut(const uint8_t* packet, uint32_t size);
void netcmdPrintQueueStats();

// The resend store: the last 1,024 sync packets executed here.  Put and the
// whole answer to a resend request hold its lock; Get copies under it.
constexpr int32_t NETCMD_RESEND_SLOTS = 1024;
void netcmdResendStoreInit();
void netcmdResendStoreFree();
void netcmdResendStoreReset();
// The store takes ownership of packet (a game-heap block).
void netcmdResendStorePut(uint32_t number, uint8_t* packet, uint32_t size);
// The stored packet and its size, or null (main thread: it alone writes the store).
const uint8_t* netcmdResendStoreGet(uint32_t number, uint32_t* size);
// Under the store's lock: sets the stored packet's sender (and its type to
// the resent type when retag is set) and hands it to send; false when the
// store does not hold the number.
using NetcmdSendFn = void (*)(int32_t player, const uint8_t* packet, uint32_t size);
bool netcmdResendStoreSend(uint32_t number, uint16_t sender, bool retag, NetcmdSendFn send, int32_t player);

// ---- sync check, heartbeats and drops (netcmddrop.cpp) -------------------------

// The sync check's errors: counts of each kind, and the universe frame of the
// first error of the first three kinds.
struct NetcmdSyncErrors {
    int32_t randomErrors, universeErrors, playerErrors, packetErrors;
    int32_t randomFrame, universeFrame, playerFrame;
};
extern NetcmdSyncErrors netcmdSyncErrors;
// The number of the last executed sync frame.
extern int32_t netcmdLastSyncFrame;
// The format of the player-checksum error line of the overlay, with the error count.
const char* netcmdPlayerSyncErrorFormat();

// One entry of the sync history.
struct NetcmdSyncEntry {
    uint16_t number;
    uint16_t random;
    float checksum;
    int32_t players;
};
constexpr int32_t NETCMD_SYNC_HISTORY = 128;
void netcmdSyncErrorsReset();
// Computes and stores the sync data of the packet being executed, then
// checks the data its header carries.
void netcmdNetlogPacket(const uint8_t* packet, uint32_t size);
// Captain: the latest history entry into header bytes 8-19.
void netcmdSyncHistoryStore(uint8_t* packet);
void netcmdSyncCheck(const NetPacketHeader& data);
int32_t netcmdSyncDumpPlayers();
// The last filled history entry, or null.
const NetcmdSyncEntry* netcmdSyncLatest();

// Drop bytes.
enum : uint8_t { NETCMD_DROP_ALIVE = 0, NETCMD_DROP_ASKING = 1, NETCMD_DROP_TIMED_OUT = 2, NETCMD_DROP_DROPPED = 3 };
extern std::recursive_mutex netcmdDropMutex;
extern uint8_t netcmdDropStates[NETCMD_MAX_PLAYERS];
// Players dropped by the local user and the universe time of the last drop.
extern int32_t netcmdDroppedPlayers[NETCMD_MAX_PLAYERS];
extern int32_t netcmdDroppedCount;
extern float netcmdDroppedTime;
// Opens the drop screen, which asks the user about a player; the shell sets
// it at start-up (tests and the headless node set their own).  Without one
// timed-out players wait at byte 2.
using NetcmdDropScreenHook = void (*)(int32_t player);
void netcmdDropScreenHookSet(NetcmdDropScreenHook hook);
// The player the drop screen shows, -1 none.
extern int32_t netcmdDropScreenPlayer;

void netcmdDropInit();
void netcmdDropClose();
void netcmdDropReset();
void netcmdDropTimersStart();
void netcmdDropTimersSet();
void netcmdDropCheck();
void netcmdHeartbeatHandle(const NetPacketHeader& packet);
void netcmdDropStatesReceived(const uint8_t* packet);
void netcmdPlayerDropped(int32_t player);
void netcmdHeartbeatReceived(int32_t player);
void netcmdDropPlayers();
void netcmdDropStatesChanged();
// The check word of a drop-players mask, as the captain builds it.
uint32_t netcmdDropCheckWord(uint32_t mask);
void netcmdDropCommandValid(uint32_t mask, uint32_t check);

// ---- on-screen messages and the pending move ---------------------------------

constexpr int32_t NETCMD_MESSAGE_SLOTS = 6;
constexpr int32_t NETCMD_MESSAGE_LENGTH = 100;
struct NetcmdMessage {
    float expiry;
    char text[NETCMD_MESSAGE_LENGTH];
};
extern NetcmdMessage netcmdMessages[NETCMD_MESSAGE_SLOTS];
extern std::mutex netcmdMessageMutex;
// Shows a line in the game's message list (any thread).
void netcmdShowMessage(const char* text);

using NetcmdPendingMoveFn = int32_t (*)(int32_t argument, const void* data, uint32_t size);
void netcmdPendingMoveSet(NetcmdPendingMoveFn callback, int32_t argument, const void* data, uint32_t size);
void netcmdPendingMoveRun();
void netcmdPendingMoveInit();
void netcmdPendingMoveClose();

// ---- packet recording, playback and the network log (netcmdplay.cpp, netcmdlog.cpp)

// A packet file (".pkts") is a run of chunks {u32 tag, u32 size, size bytes}:
// an optional "HEAD" chunk first (the 616-byte game description, numbered
// recordings only), then one "PACK" chunk per executed sync packet, header
// included, exactly as executed.
constexpr uint32_t NETCMD_CHUNK_HEAD = 0x44414548; // "HEAD"
constexpr uint32_t NETCMD_CHUNK_PACK = 0x4B434150; // "PACK"
// The largest recorded packet a playback accepts: a sync queue's worth.
constexpr uint32_t NETCMD_RECORDED_PACKET_MAX = 50000;
// One chunk read from a packet file.
enum class NetcmdChunkKind { End, Head, Pack, Bad };
struct NetcmdChunk {
    NetcmdChunkKind kind;
    uint32_t size;
    uint8_t* bytes; // a game-heap block the caller releases (Head and Pack)
};
// Reads the next chunk: End at the end of the file, Bad (nothing allocated)
// for an unknown tag, a "HEAD" of any size but 616, a "PACK" shorter than a
// packet header or above NETCMD_RECORDED_PACKET_MAX, or a chunk cut short.
NetcmdChunk netcmdChunkRead(FILE* stream);

// The in-game save of a recorded game: name is the saved game's data name;
// the packet file is the same name with ".pkts".  The recording starts at
// the end of the universe's current step (netcmdRecordStart).
void netcmdRecordSetName(const char* name);
// Writes the saved game and starts the packet file; a one-player game
// becomes a one-player network game in which this machine is its own captain.
// A failed save shows its message and records nothing.
void netcmdRecordStart();
// The saved-game writer (1 saved), which the shell sets at start-up.
using NetcmdSaveGameFn = int32_t (*)(const char* name);
void netcmdRecordSaveHookSet(NetcmdSaveGameFn save);
void netcmdRecordStop();
// At the start of a network game asked to be recorded on the command line:
// names the file after the level's name pattern (one %d: the number of human
// players), "_", the local index and ".pkts", and writes the "HEAD" chunk.
// A pattern that is not a plain name with exactly one %d records nothing.
void netcmdRecordNumberedName();
void netcmdRecordWriteHeader();
// Appends a "PACK" chunk to the packet file, or to the file of a data name.
void netcmdRecordPacket(const uint8_t* packet, uint32_t size);
void netcmdRecordAppendPacket(const uint8_t* packet, uint32_t size, const char* path);
// Called by the executor for every executed packet while recording.
void netcmdRecordExecuted(const uint8_t* packet, uint32_t size);

// The load screen's playback of a recorded game: the saved game's data name
// (the packet file is the same with ".pkts"), then the saved game is started
// and netcmdPlaybackStart opens the packet file.
void netcmdPlaybackSetName(const char* name);
void netcmdPlaybackStart();
// The command line's playback: opens the file named there, takes the number
// of players and the local index from the two digits of the name's
// "<players>_<index>.pkts" ending and the game description from its "HEAD".
// False (no playback) when the name does not fit or the file cannot be
// opened; a "HEAD" of another size is a damaged file.
bool netcmdPlaybackStartNumbered(const char* fileName, int32_t* players, int32_t* localIndex);
bool netcmdPlaybackReadHeader();
// The next recorded packet (a game-heap block the caller releases), or null
// at the end of the recording.  A damaged file ends the program with
// "Bad packet recording in file %s".
uint8_t* netcmdPlaybackNextPacket(uint32_t* size);
void netcmdPlaybackClose();

// A recording or a playback is running (set when one starts, cleared when a
// recording stops and at game end).
int32_t netcmdMenuRecordingActive();
// The recording and playback state back to none (game end, from netcmdInit).
void netcmdRecordReset();

// The network log: mode 0 off, 1 text lines, 2 binary records (the
// command line's "/logOff", "/logOn", "/logOnVerbose").  Opened at the start
// of a network game, a recording and a playback: the configured path or
// "netlog.txt" in the data folder, emptied; a file that cannot be opened
// leaves the log off.
void netcmdNetlogOpen();
void netcmdNetlogClose();
// The mode and the path ("" for the default), from the command line.
void netcmdNetlogConfigure(int32_t mode, const char* path);
// The binary log's stream (null unless open in binary mode).
FILE* netcmdNetlogBinary();
// The log of one executed packet: the text line, or the binary 'PPPP' record
// after the records the checksums wrote.
void netcmdNetlogWrite(uint32_t number, const NetcmdSyncEntry& entry, int32_t objects);
// The player checksum's binary records: 'CDET' of one player, 'BOUN' of all.
void netcmdNetlogPlayerRecord(uint32_t units, uint32_t resources, uint32_t countsCrc, uint32_t firstCrc,
                              uint32_t researched, uint32_t researchWord);
void netcmdNetlogBountyRecord(const uint8_t levels[NETCMD_MAX_PLAYERS]);

// The eight per-player network states back to none.
void netPlayerStatesClear();
