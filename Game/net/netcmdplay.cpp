// Packet recording and playback, the network log and the players' network
// states: stand-in until they are built; the playback plays the packets of
// the sync queue in their order, whoever sent them.
#include "net/netcmd.h"

#include <cstring>

#include "core/calllog.h"
#include "core/mem.h"

uint8_t* netcmdPlaybackPacketRead(uint32_t* size)
{
    STANDIN(CALL_LOG_QUIET);
    msgQueueLock(&netcmdSyncQueue);
    const uint8_t* data = nullptr;
    const uint32_t length = netcmdSyncQueue.recordCount > 0 ? msgQueueGet(&netcmdSyncQueue, &data) : 0;
    uint8_t* copy = nullptr;
    if (data != nullptr && length >= NETCMD_HEADER_SIZE) {
        copy = static_cast<uint8_t*>(memAlloc(length, 0));
        std::memcpy(copy, data, length);
    }
    msgQueueUnlock(&netcmdSyncQueue);
    *size = copy != nullptr ? length : 0;
    return copy;
}

void netcmdRecordStart()
{
    STANDIN();
}

void netcmdNetlogOpen()
{
    STANDIN();
}

void netcmdNetlogClose()
{
    STANDIN();
}

void netcmdPlaybackClose()
{
    STANDIN();
}

void netcmdPlaybackStartNumbered()
{
    STANDIN();
}

void netcmdRecordNumberedName()
{
    STANDIN();
}

int32_t netcmdPlaybackRequested()
{
    STANDIN();
    return 0;
}

int32_t netcmdRecordingRequested()
{
    STANDIN();
    return 0;
}

int32_t netcmdMenuRecordingActive()
{
    STANDIN();
    return 0;
}

void netcmdRecordSetName(const char*)
{
    STANDIN();
}

void netcmdRecordStop()
{
    STANDIN();
}

void netcmdPlaybackStart(const char*)
{
    STANDIN();
}

void netPlayerStatesClear()
{
    STANDIN();
}
