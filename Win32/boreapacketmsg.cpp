// The game transport message of the glue object: stand-in until the protocol is built.
#include "Win32/boreainterface.h"
#include "Win32/boreastandin.h"

void BoreaInterface::HandlePeerMsg(QORMisc::SocketPipe*, const QORMsg::MiniMessage&)
{
    BOREA_STANDIN();
}
