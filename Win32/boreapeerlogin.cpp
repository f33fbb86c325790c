// Peer login and message encryption of the glue object: stand-in until the protocol is built.
#include "Win32/boreainterface.h"
#include "Win32/boreastandin.h"

bool BoreaInterface::DecryptMessage(QORMisc::SocketPipe*, const uint8_t*, uint32_t,
                                    std::unique_ptr<QORMsg::BaseMessage>&)
{
    BOREA_STANDIN();
    return false;
}

void BoreaInterface::PeerHandleChallenge(QORMisc::SocketPipe*, const QORMsg::TMessage&)
{
    BOREA_STANDIN();
}

void BoreaInterface::PeerHandleComplete(QORMisc::SocketPipe*, const QORMsg::TMessage&)
{
    BOREA_STANDIN();
}
