// In-game chat: stand-in that logs its calls.
#include "ingame/chat.h"

#include "core/calllog.h"

void chatPendingFlush()
{
    callLogAdd("chatPendingFlush");
}
