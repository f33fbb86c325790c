// Directory, server lists and fail-over of the glue object: stand-in until the protocol is built.
#include "Win32/boreainterface.h"
#include "Win32/boreastandin.h"

void BoreaInterface::RequestDirectory()
{
    BOREA_STANDIN();
}

void BoreaInterface::HandleDirMultiEntityReply(QORMisc::SocketPipe*, const QORMsg::SmallMessage&)
{
    BOREA_STANDIN();
}

void BoreaInterface::HandleFirewallResponse(QORMisc::SocketPipe*, const QORMsg::SmallMessage&)
{
    BOREA_STANDIN();
}

void BoreaInterface::PingFactServer()
{
    BOREA_STANDIN();
}

void BoreaInterface::PingHandleReply(QORMisc::SocketPipe*, const QORMsg::MiniMessage&)
{
    BOREA_STANDIN();
}

void BoreaInterface::AuthFailOver()
{
    BOREA_STANDIN();
}

void BoreaInterface::DirFailOver()
{
    BOREA_STANDIN();
}

void BoreaInterface::FactFailOver()
{
    BOREA_STANDIN();
}

void BoreaInterface::FirewallFailOver()
{
    BOREA_STANDIN();
}
