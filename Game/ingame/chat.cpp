// In-game chat: stand-in until the module is built.
#include "ingame/chat.h"

#include "core/calllog.h"

void chatPendingFlush()
{
    STANDIN();
}
