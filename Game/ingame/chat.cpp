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
