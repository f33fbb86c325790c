// In-game chat: stand-in until the module is built.
#include "ingame/chat.h"

#include "core/calllog.h"

#include <cstdio>

void chatPendingFlush()
{
    STANDIN();
}

char chatLastNotice[160];

void chatNoticeAdd(const char* text, uint32_t)
{
    STANDIN();
    std::snprintf(chatLastNotice, sizeof chatLastNotice, "%s", text);
}

void chatInit()
{
    STANDIN();
}

void chatExit()
{
    STANDIN();
}

int32_t chatScrolledBack()
{
    STANDIN(CALL_LOG_QUIET);
    return 0;
}

void chatHistoryScrollReset()
{
    STANDIN();
}

void chatHistoryPageBack()
{
    STANDIN();
}

void chatHistoryPageForward()
{
    STANDIN();
}

void chatEntryOpen(int32_t)
{
    STANDIN();
}

void chatTransferEntryOpen(int32_t)
{
    STANDIN();
}

void chatLineReceive(const uint8_t*, uint32_t)
{
    STANDIN(CALL_LOG_QUIET); // also on the glue's thread
}
