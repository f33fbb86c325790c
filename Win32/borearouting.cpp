// Routing-server connections of the glue object: stand-in until the protocol is built.
#include "Win32/boreainterface.h"
#include "Win32/boreastandin.h"

void BoreaInterface::HandleRoutingRegisterReply(QORMisc::SocketPipe*, const QORMsg::SmallMessage&)
{
    BOREA_STANDIN();
}

void BoreaInterface::HandleStartRoutingReply(QORMisc::SocketPipe*, const QORMsg::SmallMessage&)
{
    BOREA_STANDIN();
}

void BoreaInterface::CloseRoutingServerConnection(int)
{
    BOREA_STANDIN();
}

void BoreaInterface::ReconnectRoutingServer(int)
{
    BOREA_STANDIN();
}

void BoreaInterface::HandleRoutingCreateDataObject(QORMisc::SocketPipe*, const QORMsg::MiniMessage&, int)
{
    BOREA_STANDIN();
}

void BoreaInterface::HandleRoutingDeleteDataObject(QORMisc::SocketPipe*, const QORMsg::MiniMessage&, int)
{
    BOREA_STANDIN();
}

void BoreaInterface::HandleRoutingGetClientListReply(QORMisc::SocketPipe*, const QORMsg::MiniMessage&, int)
{
    BOREA_STANDIN();
}

void BoreaInterface::HandleRoutingPeerData(QORMisc::SocketPipe*, const QORMsg::MiniMessage&, int)
{
    BOREA_STANDIN();
}

void BoreaInterface::HandleRoutingPeerDataMultiple(QORMisc::SocketPipe*, const QORMsg::MiniMessage&, int)
{
    BOREA_STANDIN();
}

void BoreaInterface::HandleRoutingReadDataObjectReply(QORMisc::SocketPipe*, const QORMsg::MiniMessage&, int)
{
    BOREA_STANDIN();
}

void BoreaInterface::HandleRoutingRegisterClientReply(QORMisc::SocketPipe*, const QORMsg::MiniMessage&, int)
{
    BOREA_STANDIN();
}

void BoreaInterface::HandleRoutingReplaceDataObject(QORMisc::SocketPipe*, const QORMsg::MiniMessage&, int)
{
    BOREA_STANDIN();
}

void BoreaInterface::HandleRoutingStatusReply(QORMisc::SocketPipe*, const QORMsg::MiniMessage&, int)
{
    BOREA_STANDIN();
}

void BoreaInterface::HandleRoutingGroupChange(QORMisc::SocketPipe*, const QORMsg::MiniMessage&, int)
{
    BOREA_STANDIN();
}

void BoreaInterface::HandleRoutingGroupChangeEx(QORMisc::SocketPipe*, const QORMsg::MiniMessage&, int)
{
    BOREA_STANDIN();
}

void BoreaInterface::HandleRoutingPeerChat(QORMisc::SocketPipe*, const QORMsg::MiniMessage&, int)
{
    BOREA_STANDIN();
}
