// Network command layer: stand-in until the module is built.  Each call is
// logged; the sync-packet intake executes packets from a count that the
// caller sets, so that the universe task can be driven as in a network game.
#pragma once
#include <cstdint>
#include "core/msgqueue.h"

// The four packet queues filled by the service thread: sync packets, command packets, resent sync packets and captaincy packets.
extern MsgQueue netcmdSyncQueue;
extern MsgQueue netcmdCommandQueue;
extern MsgQueue netcmdResentSyncQueue;
extern MsgQueue netcmdCaptaincyQueue;
// The captain task's body.
void netcmdCaptainTask();
void netcmdInit(int32_t firstTime);
void netcmdClose();
void netcmdDropInit();
void netcmdDropClose();
void netcmdResendStoreInit();
void netcmdResendStoreFree();
void netcmdPendingMoveInit();
void netcmdPendingMoveClose();

// Sync packets waiting to be executed.
extern int32_t netcmdSyncPacketsWaiting;
// Every player other than the captain has reported ready (set by the caller).
extern int32_t netcmdPlayersReady;

// Takes the next sync packet: 0 when none was ready, 1 when one was executed,
// 2 when one was executed and 11 or more wait behind it.
int32_t netcmdReceiveSyncPacket();
// 1 when every player other than the captain has reported ready.
int32_t netcmdAllPlayersReady();
// Sends the ready packet to the captain.
void netcmdSendReady(int32_t playerIndex);
// Heartbeats and drop checks, once per task run in a network game.
void netcmdDropCheck();
// The player's connection is given up: the player leaves the game.
void netcmdPlayerDropped(int32_t playerIndex);
// The player counts as alive again: its heartbeat timer restarts.
void netcmdHeartbeatReceived(int32_t playerIndex);
// Prints the queue statistics to the debug output.
void netcmdPrintQueueStats();
// Shows a line in the game's message list (any thread).
void netcmdShowMessage(const char* text);

struct SelectionList;
// Sends the special operation of the ships, with targets or without (null).
void netcmdSpecialShips(SelectionList* ships, SelectionList* targets);

// Starts the packet recording file.
void netcmdRecordStart();

// The sync check's errors: counts of each kind, and the universe frame of the
// first error of the first three kinds.
struct NetcmdSyncErrors {
    int32_t randomErrors, universeErrors, playerErrors, packetErrors;
    int32_t randomFrame, universeFrame, playerFrame;
};
extern NetcmdSyncErrors netcmdSyncErrors;
// The number of the last executed sync frame.
extern int32_t netcmdLastSyncFrame;
// The localised format of the player-checksum error line, with the error count.
const char* netcmdPlayerSyncErrorFormat();
