// Loading screen: stand-in until the module is built.
#include "ui/hr.h"

#include "core/calllog.h"
#include "net/alliance.h"
#include "net/netcmd.h"

#include <cstring>

int32_t hrLoadAborted = 0;

int32_t hrLoadingScreenActive = 0;

void hrBegin()
{
    STANDIN();
}

void hrEnd()
{
    STANDIN();
}

void hrPhaseBegin()
{
    STANDIN();
}

int32_t hrProgressReport(float)
{
    STANDIN();
    return 1; // no other machine to wait for
}

void hrProgressReceive(const uint8_t*, uint32_t)
{
    STANDIN(CALL_LOG_QUIET); // also on the glue's thread
}

void hrChatReceive(const uint8_t* packet, uint32_t size)
{
    STANDIN(CALL_LOG_QUIET);
    if (size >= NETCMD_ALLIANCE_MESSAGE_SIZE && netcmdRead16(packet + 26) == NETCMD_CHAT_KIND_ALLIANCE) {
        allianceRequestReceived(packet, size);
    }
}

void hrAllianceSend(uint16_t recipients, int32_t sender, uint16_t kind)
{
    STANDIN();
    uint8_t packet[NETCMD_ALLIANCE_MESSAGE_SIZE];
    std::memset(packet, 0, sizeof packet);
    netcmdWrite16(packet, NETCMD_PKT_CHAT);
    netcmdWrite16(packet + 2, uint16_t(sender));
    netcmdWrite32(packet + 4, uint32_t(sender));
    netcmdWrite16(packet + 26, kind);
    netcmdWrite16(packet + 28, recipients);
    netcmdSendChatPacket(packet, sizeof packet);
}
