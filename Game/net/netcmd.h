// Network command layer: stand-in until the module is built; each call is only logged.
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
