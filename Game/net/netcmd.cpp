// Network command layer: stand-in that logs its calls and executes sync
// packets from a count.
#include "net/netcmd.h"

#include "core/calllog.h"

MsgQueue netcmdSyncQueue;

MsgQueue netcmdCommandQueue;

MsgQueue netcmdResentSyncQueue;

MsgQueue netcmdCaptaincyQueue;

void netcmdCaptainTask()
{
    callLogIdleTask();
}

void netcmdInit(int32_t)
{
    callLogAdd("netcmdInit");
}

void netcmdClose()
{
    callLogAdd("netcmdClose");
}

void netcmdDropInit()
{
    callLogAdd("netcmdDropInit");
}

void netcmdDropClose()
{
    callLogAdd("netcmdDropClose");
}

void netcmdResendStoreInit()
{
    callLogAdd("netcmdResendStoreInit");
}

void netcmdResendStoreFree()
{
    callLogAdd("netcmdResendStoreFree");
}

void netcmdPendingMoveInit()
{
    callLogAdd("netcmdPendingMoveInit");
}

void netcmdPendingMoveClose()
{
    callLogAdd("netcmdPendingMoveClose");
}

// A backlog of this many packets lets both ticks of a packet run at once.
static constexpr int32_t NETCMD_BACKLOG = 11;

int32_t netcmdSyncPacketsWaiting = 0;
int32_t netcmdPlayersReady = 0;

int32_t netcmdReceiveSyncPacket()
{
    callLogAdd("netcmdReceiveSyncPacket");
    if (netcmdSyncPacketsWaiting <= 0) {
        return 0;
    }
    --netcmdSyncPacketsWaiting;
    return netcmdSyncPacketsWaiting >= NETCMD_BACKLOG ? 2 : 1;
}

int32_t netcmdAllPlayersReady()
{
    return netcmdPlayersReady;
}

void netcmdSendReady(int32_t)
{
    callLogAdd("netcmdSendReady");
}

void netcmdDropCheck()
{
    callLogAdd("netcmdDropCheck");
}

void netcmdPrintQueueStats()
{
    callLogAdd("netcmdPrintQueueStats");
}

void netcmdRecordStart()
{
    callLogAdd("netcmdRecordStart");
}
