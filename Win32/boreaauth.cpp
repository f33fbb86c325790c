// Login and certificate of the glue object: stand-in until the protocol is built.
#include "Win32/boreainterface.h"
#include "Win32/boreastandin.h"

void BoreaInterface::ReadVerifierKey()
{
    BOREA_STANDIN();
}

void BoreaInterface::AuthHandleGetPubKeysReply(QORMisc::SocketPipe*, const QORMsg::TMessage&)
{
    BOREA_STANDIN();
}

void BoreaInterface::AuthHandleLoginReply(QORMisc::SocketPipe*, const QORMsg::TMessage&)
{
    BOREA_STANDIN();
}

void BoreaInterface::AuthHandleChallenge(QORMisc::SocketPipe*, const QORMsg::TMessage&)
{
    BOREA_STANDIN();
}

void BoreaInterface::AuthHandleRefresh()
{
    BOREA_STANDIN();
}

void BoreaInterface::Authenticate(const std::string&, const std::string&, const std::string&, bool)
{
    BOREA_STANDIN();
}
