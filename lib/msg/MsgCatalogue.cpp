#include "lib/msg/MsgCatalogue.h"

#include "lib/msg/Auth/TMsgAuth1GetPubKeys.h"
#include "lib/msg/Auth/TMsgAuth1LoginOV.h"
#include "lib/msg/Auth/TMsgAuth1LoginReply.h"
#include "lib/msg/Auth/TMsgAuth1PeerToPeer.h"
#include "lib/msg/Comm/MMsgCommPing.h"
#include "lib/msg/Comm/SMsgCommRegisterRequest.h"
#include "lib/msg/Comm/SMsgCommStatusReply.h"
#include "lib/msg/Dir/SMsgDirG2GetEntity.h"
#include "lib/msg/Dir/SMsgDirG2MultiEntityReply.h"
#include "lib/msg/Event/SMsgEventRecordEvent.h"
#include "lib/msg/Fact/SMsgFactStartProcessUnicode.h"
#include "lib/msg/Fact/SMsgFactStatusReply.h"
#include "lib/msg/Firewall/SMsgFirewallDetect.h"
#include "lib/msg/Firewall/SMsgFirewallStatusReply.h"
#include "lib/msg/Routing/MMsgRoutingCreateDataObject.h"
#include "lib/msg/Routing/MMsgRoutingDeleteDataObject.h"
#include "lib/msg/Routing/MMsgRoutingDisconnectClient.h"
#include "lib/msg/Routing/MMsgRoutingGetClientList.h"
#include "lib/msg/Routing/MMsgRoutingGroupChange.h"
#include "lib/msg/Routing/MMsgRoutingPeerChat.h"
#include "lib/msg/Routing/MMsgRoutingPeerDataMultiple.h"
#include "lib/msg/Routing/MMsgRoutingReadDataObjectReply.h"
#include "lib/msg/Routing/MMsgRoutingReconnectClient.h"
#include "lib/msg/Routing/MMsgRoutingRegisterClient.h"
#include "lib/msg/Routing/MMsgRoutingRenewDataObject.h"
#include "lib/msg/Routing/MMsgRoutingReplaceDataObject.h"
#include "lib/msg/Routing/MMsgRoutingSendChat.h"
#include "lib/msg/Routing/MMsgRoutingSendDataBroadcast.h"
#include "lib/msg/Routing/MMsgRoutingSubscribeDataObject.h"

namespace QORMsg {

template <typename T, typename Form>
static std::unique_ptr<BaseMessage> make(const Form& received)
{
    return std::make_unique<T>(received);
}

std::unique_ptr<BaseMessage> DecodeRoutingMessage(const MiniMessage& received)
{
    if (received.ServiceType() != RoutingServerMessage::kServiceType) {
        return nullptr;
    }
    switch (received.MessageType()) {
    case MMsgRoutingClientChange::kMessageType: return make<MMsgRoutingClientChange>(received);
    case MMsgRoutingCreateDataObject::kMessageType: return make<MMsgRoutingCreateDataObject>(received);
    case MMsgRoutingDeleteDataObject::kMessageType: return make<MMsgRoutingDeleteDataObject>(received);
    case MMsgRoutingDisconnectClient::kMessageType: return make<MMsgRoutingDisconnectClient>(received);
    case MMsgRoutingGetClientInfo::kMessageType: return make<MMsgRoutingGetClientInfo>(received);
    case MMsgRoutingGetClientList::kMessageType: return make<MMsgRoutingGetClientList>(received);
    case MMsgRoutingGetClientListReply::kMessageType: return make<MMsgRoutingGetClientListReply>(received);
    case MMsgRoutingClientChangeEx::kMessageType: return make<MMsgRoutingClientChangeEx>(received);
    case MMsgRoutingPeerData::kMessageType: return make<MMsgRoutingPeerData>(received);
    case MMsgRoutingPeerDataMultiple::kMessageType: return make<MMsgRoutingPeerDataMultiple>(received);
    case MMsgRoutingReadDataObjectReply::kMessageType: return make<MMsgRoutingReadDataObjectReply>(received);
    case MMsgRoutingReconnectClient::kMessageType: return make<MMsgRoutingReconnectClient>(received);
    case MMsgRoutingRegisterClient::kMessageType: return make<MMsgRoutingRegisterClient>(received);
    case MMsgRoutingRegisterClientReply::kMessageType: return make<MMsgRoutingRegisterClientReply>(received);
    case MMsgRoutingRenewDataObject::kMessageType: return make<MMsgRoutingRenewDataObject>(received);
    case MMsgRoutingReplaceDataObject::kMessageType: return make<MMsgRoutingReplaceDataObject>(received);
    case MMsgRoutingSendData::kMessageType: return make<MMsgRoutingSendData>(received);
    case MMsgRoutingSendDataBroadcast::kMessageType: return make<MMsgRoutingSendDataBroadcast>(received);
    case MMsgRoutingStatusReply::kMessageType: return make<MMsgRoutingStatusReply>(received);
    case MMsgRoutingSubscribeDataObject::kMessageType: return make<MMsgRoutingSubscribeDataObject>(received);
    case MMsgRoutingGroupChange::kMessageType: return make<MMsgRoutingGroupChange>(received);
    case MMsgRoutingGroupChangeEx::kMessageType: return make<MMsgRoutingGroupChangeEx>(received);
    case MMsgRoutingSendChat::kMessageType: return make<MMsgRoutingSendChat>(received);
    case MMsgRoutingPeerChat::kMessageType: return make<MMsgRoutingPeerChat>(received);
    default: return nullptr;
    }
}

static std::unique_ptr<BaseMessage> decodeCommonMini(const MiniMessage& received)
{
    if (received.ServiceType() != MMsgCommPing::kServiceType) {
        return nullptr;
    }
    switch (received.MessageType()) {
    case MMsgCommPing::kMessageType: return make<MMsgCommPing>(received);
    case MMsgCommPingReply::kMessageType: return make<MMsgCommPingReply>(received);
    default: return nullptr;
    }
}

static std::unique_ptr<BaseMessage> decodeCommonSmall(const SmallMessage& received)
{
    uint32_t type = received.MessageType();
    switch (received.ServiceType()) {
    case SMsgCommStatusReply::kServiceType:
        if (type == SMsgCommRegisterRequest::kMessageType || type == SMsgCommRegisterRequest::kExtendedMessageType) {
            return make<SMsgCommRegisterRequest>(received);
        }
        return type == SMsgCommStatusReply::kMessageType ? make<SMsgCommStatusReply>(received) : nullptr;
    case SMsgFirewallDetect::kServiceType:
        if (type == SMsgFirewallDetect::kMessageType) {
            return make<SMsgFirewallDetect>(received);
        }
        return type == SMsgFirewallStatusReply::kMessageType ? make<SMsgFirewallStatusReply>(received) : nullptr;
    case SMsgEventRecordEvent::kServiceType:
        if (type == SMsgEventRecordEvent::kMessageType) {
            return make<SMsgEventRecordEvent>(received);
        }
        return type == SMsgEventTaggedRecordEvent::kMessageType ? make<SMsgEventTaggedRecordEvent>(received)
                                                                : nullptr;
    case SMsgFactStatusReply::kServiceType:
        if (type == SMsgFactStatusReply::kMessageType) {
            return make<SMsgFactStatusReply>(received);
        }
        return type == SMsgFactStartProcessUnicode::kMessageType ? make<SMsgFactStartProcessUnicode>(received)
                                                                 : nullptr;
    default: return nullptr;
    }
}

std::unique_ptr<BaseMessage> DecodeCommonMessage(const BaseMessage& received)
{
    switch (received.MessageClass()) {
    case 1: return decodeCommonMini(MiniMessage(received));
    case 2: return decodeCommonSmall(SmallMessage(received));
    default: return nullptr;
    }
}

std::unique_ptr<BaseMessage> DecodeDirectoryMessage(const SmallMessage& received)
{
    if (received.ServiceType() != SMsgDirG2GetEntity::kServiceType) {
        return nullptr;
    }
    uint32_t type = received.MessageType();
    if (type == SMsgDirG2MultiEntityReply::kMessageType) {
        return make<SMsgDirG2MultiEntityReply>(received);
    }
    if (type >= SMsgDirG2GetEntity::kFirstMessageType && type <= SMsgDirG2GetEntity::kLastMessageType) {
        return make<SMsgDirG2GetEntity>(received);
    }
    return nullptr;
}

static std::unique_ptr<BaseMessage> DecodePeerAuthMessage(const TMessage& received)
{
    switch (received.MessageType()) {
    case TMsgAuth1Request::kMessageType: return make<TMsgAuth1Request>(received);
    case TMsgAuth1Challenge1::kMessageType: return make<TMsgAuth1Challenge1>(received);
    case TMsgAuth1Challenge2::kMessageType: return make<TMsgAuth1Challenge2>(received);
    case TMsgAuth1Complete::kMessageType: return make<TMsgAuth1Complete>(received);
    default: return nullptr;
    }
}

std::unique_ptr<BaseMessage> DecodeAuthMessage(const TMessage& received)
{
    if (received.ServiceType() == kAuth1PeerServiceType) {
        return DecodePeerAuthMessage(received);
    }
    if (received.ServiceType() != kAuth1ServiceType) {
        return nullptr;
    }
    switch (received.MessageType()) {
    case TMsgAuth1GetPubKeys::kMessageType:
    case TMsgAuth1GetPubKeys::kOldMessageType: return make<TMsgAuth1GetPubKeys>(received);
    case TMsgAuth1GetPubKeysReply::kMessageType:
    case TMsgAuth1GetPubKeysReply::kOldMessageType: return make<TMsgAuth1GetPubKeysReply>(received);
    case TMsgAuth1LoginRequestOV::kMessageType: return make<TMsgAuth1LoginRequestOV>(received);
    case TMsgAuth1RefreshOV::kMessageType: return make<TMsgAuth1RefreshOV>(received);
    case TMsgAuth1ChallengeOV::kMessageType: return make<TMsgAuth1ChallengeOV>(received);
    case TMsgAuth1ConfirmOV::kMessageType: return make<TMsgAuth1ConfirmOV>(received);
    case TMsgAuth1LoginReply::kMessageType: return std::make_unique<TMsgAuth1LoginReply>(received, nullptr, false);
    default: return nullptr;
    }
}

std::unique_ptr<BaseMessage> DecodeServiceMessage(const uint8_t* bytes, uint32_t length)
{
    if (length == 0) {
        return nullptr;
    }
    switch (WireFormOf(bytes[0])) {
    case WireForm::Mini: {
        MiniMessage received(length, bytes);
        received.Decode();
        if (std::unique_ptr<BaseMessage> routing = DecodeRoutingMessage(received)) {
            return routing;
        }
        return DecodeCommonMessage(received);
    }
    case WireForm::Small: {
        SmallMessage received(length, bytes);
        received.Decode();
        if (std::unique_ptr<BaseMessage> directory = DecodeDirectoryMessage(received)) {
            return directory;
        }
        return DecodeCommonMessage(received);
    }
    case WireForm::TMessage: {
        TMessage received(length, bytes);
        received.Decode();
        return DecodeAuthMessage(received);
    }
    default: return nullptr;
    }
}

} // namespace QORMsg
