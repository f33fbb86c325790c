// Routing messages leave encrypted with the connection's session key: stands
// in (in its least working form) until the peer login is built.
#include "Win32/boreainterface.h"
#include "Win32/borealog.h"
#include "core/calllog.h"

using namespace QORMsg;

bool BoreaInterface::EncryptAndSendRoutingMsg(BaseMessage& message, int index)
{
    STANDIN(CALL_LOG_QUIET);
    boreaLogPrint("BoreaInterface::EncryptAndSendRoutingMsg");
    BoreaLock hold(mMainLock);
    if (!mRouteSessionKey[index]) {
        boreaLogPrint("FAIL: Don't have routing server session key");
        return false;
    }
    std::unique_ptr<BaseMessage> encrypted;
    if (!EncryptMessage(message, encrypted, *mRouteSessionKey[index], 0, nullptr)) {
        boreaLogPrint("FAIL: Failed to encrypt routing message.");
        return false;
    }
    if (!SendMsg(mRoutePipe[index], *encrypted)) {
        boreaLogPrint("Couldn't send msg even though this is impossible.");
        return false;
    }
    return true;
}
