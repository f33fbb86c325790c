// Peer connections and pings of the glue object: stand-in until the protocol is built.
#include "Win32/boreainterface.h"
#include "Win32/boreastandin.h"

void BoreaInterface::HandlePing(QORMisc::SocketPipe*, const QORMsg::MiniMessage&)
{
    BOREA_STANDIN();
}

void BoreaInterface::HandlePingReply(QORMisc::SocketPipe*, const QORMsg::MiniMessage&)
{
    BOREA_STANDIN();
}

void BoreaInterface::HandlePeerPipeClosed(QORMisc::SocketPipe*)
{
    BOREA_STANDIN();
}
