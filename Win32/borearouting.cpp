// Routing-server connections of the glue object: the data sends are built;
// the rest stands in until the protocol is built.
#include "Win32/boreainterface.h"
#include "Win32/boreastandin.h"
#include "lib/msg/Routing/MMsgRoutingSendData.h"
#include "lib/msg/Routing/MMsgRoutingSendDataBroadcast.h"

using namespace QORMsg;

bool BoreaInterface::RoutingSendRequest(BaseMessage& message, int index, const char* name)
{
    BoreaLock routing(mRoutingLock);
    if (!mRoutePipe[index]) {
        boreaLogPrint("BoreaInterface::%s No connection.", name);
        return false;
    }
    if (!mLoggedIn[index]) {
        boreaLogPrint("BoreaInterface::%s Not logged in yet.", name);
        return false;
    }
    routing.Leave();
    message.Encode();
    if (!EncryptAndSendRoutingMsg(message, index)) {
        boreaLogPrint("FAIL: BoreaInterface::%s fail send!", name);
        return false;
    }
    return true;
}

// The bytes as a message's data field.
static std::string boreaDataOf(const uint8_t* bytes, uint32_t length)
{
    return length ? std::string(reinterpret_cast<const char*>(bytes), length) : std::string();
}

bool BoreaInterface::RoutingSendData(uint16_t clientId, const uint8_t* bytes, uint32_t length, int index)
{
    MMsgRoutingSendData message;
    message.SetSendReply(false);
    message.SetIncludeFlag(true);
    message.AddAddressee(clientId);
    message.SetData(boreaDataOf(bytes, length));
    return RoutingSendRequest(message, index, "RoutingSendData");
}

bool BoreaInterface::RoutingSendDataBroadcast(const uint8_t* bytes, uint32_t length, int index)
{
    MMsgRoutingSendDataBroadcast message;
    message.SetSendReply(false);
    message.SetData(boreaDataOf(bytes, length));
    return RoutingSendRequest(message, index, "RoutingSendDataBroadcast");
}

int32_t BoreaInterface::StartRoutingServer(const std::u16string&, const std::u16string&, const std::u16string*, bool,
                                           const uint8_t*)
{
    BOREA_STANDIN();
    return 0;
}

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

void BoreaInterface::ConnectToRoutingServer(const std::string&, const std::u16string&, int, bool)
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
