// Network command layer: stand-in that logs its calls.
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
