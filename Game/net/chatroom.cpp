// Chat-room connection: stands in until the module is built.
#include "net/chatroom.h"

#include "core/calllog.h"

void chatRoomConnected()
{
    STANDIN(CALL_LOG_QUIET); // on the service thread
}

void chatRoomRegisterFailed()
{
    STANDIN(CALL_LOG_QUIET);
}

void chatRoomCancel()
{
    STANDIN();
}

void chatRoomClosed()
{
    STANDIN(CALL_LOG_QUIET); // on the service thread
}

void chatRoomJoin(const uint16_t*, const uint16_t*)
{
    STANDIN();
}
