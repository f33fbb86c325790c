// Network command layer: stand-in until the module is built; it executes sync
// packets from a count.
#include "net/netcmd.h"

#include "core/calllog.h"

MsgQueue netcmdSyncQueue;

MsgQueue netcmdCommandQueue;

MsgQueue netcmdResentSyncQueue;

MsgQueue netcmdCaptaincyQueue;

void netcmdCaptainTask()
{
    STANDIN(CALL_LOG_QUIET);
    callLogIdleTask();
}

void netcmdInit(int32_t)
{
    STANDIN();
}

void netcmdClose()
{
    STANDIN();
}

void netcmdDropInit()
{
    STANDIN();
}

void netcmdDropClose()
{
    STANDIN();
}

void netcmdResendStoreInit()
{
    STANDIN();
}

void netcmdResendStoreFree()
{
    STANDIN();
}

void netcmdPendingMoveInit()
{
    STANDIN();
}

void netcmdPendingMoveClose()
{
    STANDIN();
}

// A backlog of this many packets lets both ticks of a packet run at once.
static constexpr int32_t NETCMD_BACKLOG = 11;

int32_t netcmdSyncPacketsWaiting = 0;
int32_t netcmdPlayersReady = 0;

int32_t netcmdReceiveSyncPacket()
{
    STANDIN();
    if (netcmdSyncPacketsWaiting <= 0) {
        return 0;
    }
    --netcmdSyncPacketsWaiting;
    return netcmdSyncPacketsWaiting >= NETCMD_BACKLOG ? 2 : 1;
}

int32_t netcmdAllPlayersReady()
{
    STANDIN(CALL_LOG_QUIET);
    return netcmdPlayersReady;
}

void netcmdSendReady(int32_t)
{
    STANDIN();
}

void netcmdDropCheck()
{
    STANDIN();
}

void netcmdPlayerDropped(int32_t)
{
    STANDIN();
}

void netcmdHeartbeatReceived(int32_t)
{
    STANDIN();
}

void netcmdPrintQueueStats()
{
    STANDIN();
}

void netcmdRecordStart()
{
    STANDIN();
}

NetcmdSyncErrors netcmdSyncErrors = {};
int32_t netcmdLastSyncFrame = 0;

const char* netcmdPlayerSyncErrorFormat()
{
    STANDIN(CALL_LOG_QUIET);
    return "PLAYER SYNC ERR: %d";
}

void netcmdShowMessage(const char*)
{
    STANDIN(CALL_LOG_QUIET); // also on the service thread
}

void netcmdSpecialShips(SelectionList*, SelectionList*)
{
    STANDIN();
}
