/*
 * Runs a chat room in memory: it registers clients, announces arrivals and departures, keeps
 * shared data objects and passes chat and data between clients. Handle offers a record to three
 * handlers in turn and answers pings and register requests itself. The client table, keyed by
 * connection, is the shared state; methods hold mClientsLock while they read or change it, copy
 * out what they need and send after releasing it. Closed removes a client once the others have
 * been told.
 */
#include "tests/service/routing_server.h"

#include <algorithm>

#include "lib/msg/Comm/MMsgCommPing.h"
#include "lib/msg/Comm/SMsgCommRegisterRequest.h"
#include "lib/msg/Comm/SMsgCommStatusReply.h"
#include "lib/msg/Routing/MMsgRoutingCreateDataObject.h"
#include "lib/msg/Routing/MMsgRoutingDeleteDataObject.h"
#include "lib/msg/Routing/MMsgRoutingDisconnectClient.h"
#include "lib/msg/Routing/MMsgRoutingGetClientList.h"
#include "lib/msg/Routing/MMsgRoutingGroupChange.h"
#include "lib/msg/Routing/MMsgRoutingPeerChat.h"
#include "lib/msg/Routing/MMsgRoutingReadDataObjectReply.h"
#include "lib/msg/Routing/MMsgRoutingReconnectClient.h"
#include "lib/msg/Routing/MMsgRoutingRegisterClient.h"
#include "lib/msg/Routing/MMsgRoutingRenewDataObject.h"
#include "lib/msg/Routing/MMsgRoutingReplaceDataObject.h"
#include "lib/msg/Routing/MMsgRoutingSendChat.h"
#include "lib/msg/Routing/MMsgRoutingSendDataBroadcast.h"
#include "lib/msg/Routing/MMsgRoutingSubscribeDataObject.h"
#include "lib/socket/EasySocket.h"

namespace testsvc {

using namespace QORMsg;

// 127.0.0.1 as the u32 of an address block (first octet in the low byte).
static const uint32_t kLoopbackBlock = 0x0100007F;

RoutingServer::RoutingServer() : ServiceServer("routing", Prefix::U16) {}

RoutingServer::~RoutingServer()
{
    // Stopping has to come first, since Handle and Closed are overrides that use the client table,
    // and both are gone by the time the base destructor runs.
    Stop();
}

void RoutingServer::SetRoom(const std::string& hostName, const std::u16string& hostComment,
                            const std::u16string& password)
{
    mHostName = hostName;
    mHostComment = hostComment;
    mPassword = password;
}

void RoutingServer::SetGroupChanges(uint16_t group, bool extended)
{
    mGroup = group;
    mExtendedGroupChanges = extended;
}

uint16_t RoutingServer::ClientIdOf(uint32_t connection)
{
    std::lock_guard<std::mutex> hold(mClientsLock);
    auto found = mClients.find(connection);
    // 0 means that the connection has no entry. Callers pass it on as the owner or sender id
    // without refusing the request.
    return found == mClients.end() ? 0 : found->second.id;
}

void RoutingServer::Handle(uint32_t connection, const Record& record)
{
    // A handler that returns true has dealt with the record and ends the chain; one that returns
    // false has sent nothing. A record that no branch recognises gets no answer.
    if (HandleRoutingMessage(connection, record) || HandleDataObject(connection, record) ||
        HandleDelivery(connection, record)) {
        return;
    }
    if (const auto* ping = record.As<MMsgCommPing>()) {
        MMsgCommPingReply reply;
        reply.SetStartTick(ping->StartTick());
        Answer(connection, reply);
    } else if (record.As<SMsgCommRegisterRequest>()) {
        SMsgCommStatusReply reply;
        reply.SetStatus(NextStatus());
        Answer(connection, reply);
    }
}

bool RoutingServer::HandleRoutingMessage(uint32_t connection, const Record& record)
{
    if (record.As<MMsgRoutingRegisterClient>()) {
        Register(connection, record);
    } else if (record.As<MMsgRoutingReconnectClient>()) {
        Reconnect(connection, record);
    } else if (record.As<MMsgRoutingDisconnectClient>()) {
        {
            std::lock_guard<std::mutex> hold(mClientsLock);
            auto found = mClients.find(connection);
            if (found != mClients.end()) {
                // Marked before the connection is closed, so that Closed reports a voluntary
                // departure instead of a failure. The lock's block ends before CloseConnection
                // because Closed locks the same non-recursive mutex.
                found->second.leaving = true;
            }
        }
        CloseConnection(connection);
    } else if (record.As<MMsgRoutingGetClientList>() || record.As<MMsgRoutingGetClientInfo>()) {
        AnswerClientList(connection, record);
    } else {
        return false;
    }
    return true;
}

void RoutingServer::Register(uint32_t connection, const Record& record)
{
    const auto& request = *record.As<MMsgRoutingRegisterClient>();
    // A scripted non-zero status skips the room's own checks and is returned as it is.
    int16_t status = NextStatus();
    if (status == 0) {
        std::lock_guard<std::mutex> hold(mClientsLock);
        bool taken = false;
        for (const auto& [id, client] : mClients) {
            // Looks at every entry, the requesting connection's own included, so registering twice
            // under one name on one connection is refused.
            taken = taken || client.name == request.ClientName();
        }
        // The order decides which refusal is seen: a wrong password in a full room gives
        // kStatusBadPassword, and a taken name in a full room gives kStatusRoomFull.
        if (request.Password() != mPassword) {
            status = kStatusBadPassword;
        } else if (mClients.size() >= mMaxClients) {
            status = kStatusRoomFull;
        } else if (taken) {
            status = kStatusUserExists;
        }
    }
    MMsgRoutingRegisterClientReply reply;
    reply.SetStatus(status);
    // The host name and comment go out with a refusal too; the client id is set only on success.
    reply.SetHostName(mHostName);
    reply.SetHostComment(mHostComment);
    if (status == 0) {
        std::lock_guard<std::mutex> hold(mClientsLock);
        // The entry has to exist before TellGroup runs, because TellGroup returns without sending
        // when it cannot find the client.
        Client& client = mClients[connection];
        client.id = mNextClientId++;
        client.name = request.ClientName();
        reply.SetClientId(client.id);
    }
    // The newcomer is sent its own id before the others are told about it.
    Answer(connection, reply);
    if (status == 0) {
        TellGroup(connection, MMsgRoutingClientChange::kReasonNewClient);
    }
}

// Takes over an id named by the client instead of assigning one. Password, room size and name are
// not checked, and the group is not told.
void RoutingServer::Reconnect(uint32_t connection, const Record& record)
{
    uint16_t id = record.As<MMsgRoutingReconnectClient>()->ClientId();
    int16_t status = NextStatus();
    {
        std::lock_guard<std::mutex> hold(mClientsLock);
        for (const auto& [other, client] : mClients) {
            // The connection's own entry does not count, so asking again for the id it already
            // holds succeeds. An id held by another connection gives the common failure, even over
            // a scripted status.
            if (other != connection && client.id == id) {
                status = QORMisc::ES_StatusCommonFailure;
            }
        }
        if (status == 0) {
            // Creates the entry if the connection has none. Only the id is stored, so such a
            // client is listed without the name it registered under on an earlier connection.
            mClients[connection].id = id;
        }
    }
    AnswerStatus(connection, status);
}

void RoutingServer::AnswerStatus(uint32_t connection, int16_t status)
{
    MMsgRoutingStatusReply reply;
    reply.SetStatus(status);
    Answer(connection, reply);
}

void RoutingServer::AnswerClientList(uint32_t connection, const Record& record)
{
    const auto* info = record.As<MMsgRoutingGetClientInfo>();
    // The caller has checked that the record is one of the two requests, so when info is null the
    // other cast is not.
    bool authInfo = info ? info->GetAuthInfo() : record.As<MMsgRoutingGetClientList>()->GetAuthInfo();
    MMsgRoutingGetClientListReply reply;
    reply.SetStatus(NextStatus());
    reply.SetAddressesIncluded(true);
    reply.SetAuthInfoIncluded(authInfo);
    {
        std::lock_guard<std::mutex> hold(mClientsLock);
        for (const auto& [other, client] : mClients) {
            // An info request uses the same reply as a list, narrowed to the one client with that
            // id.
            if (info && client.id != info->ClientId()) {
                continue;
            }
            MMsgRoutingGetClientListReply::ClientData data;
            data.clientId = client.id;
            data.clientName = client.name;
            data.ipAddress = kLoopbackBlock;
            if (authInfo) {
                // Gives predictable values: client 3 is reported as user 3 of community 1.
                data.userId = client.id;
                data.communityId = 1;
            }
            reply.AddClient(data);
        }
    }
    // Asking about an unknown id is a failure, but an empty full list is not. A scripted non-zero
    // status is kept.
    if (info && reply.ClientList().empty() && reply.Status() == 0) {
        reply.SetStatus(QORMisc::ES_StatusCommonFailure);
    }
    Answer(connection, reply);
}

// Tells the other clients about a change to one of them. That client must still be in the table,
// so Register inserts before calling this and Closed erases afterwards.
void RoutingServer::TellGroup(uint32_t about, uint8_t reason)
{
    std::vector<uint32_t> others;
    Client subject;
    {
        std::lock_guard<std::mutex> hold(mClientsLock);
        auto found = mClients.find(about);
        if (found == mClients.end()) {
            return;
        }
        // Copied because the loop below reads it after the lock is released.
        subject = found->second;
        for (const auto& [other, client] : mClients) {
            if (other != about) {
                others.push_back(other);
            }
        }
    }
    for (uint32_t other : others) {
        // Both forms carry group, client and reason; the extended one adds the name and address,
        // so a receiver need not ask for them.
        if (mExtendedGroupChanges) {
            MMsgRoutingGroupChangeEx change;
            change.SetGroupId(mGroup);
            change.SetClientId(subject.id);
            change.SetReason(reason);
            change.SetClientName(subject.name);
            change.SetIpAddress(kLoopbackBlock);
            change.SetAddressPresent(true);
            Send(other, change);
        } else {
            MMsgRoutingGroupChange change;
            change.SetGroupId(mGroup);
            change.SetClientId(subject.id);
            change.SetReason(reason);
            Send(other, change);
        }
    }
}

void RoutingServer::Closed(uint32_t connection)
{
    bool registered;
    bool leaving = false;
    {
        std::lock_guard<std::mutex> hold(mClientsLock);
        auto found = mClients.find(connection);
        // A connection that closes without having registered or reconnected has no entry, and
        // nobody is told.
        registered = found != mClients.end();
        if (registered) {
            leaving = found->second.leaving;
        }
    }
    if (registered) {
        // Called with the lock free, since TellGroup takes it. The entry is erased only after the
        // notices, which take the id and name from it. The data objects the client owned are left
        // in place.
        TellGroup(connection, leaving ? MMsgRoutingClientChange::kReasonVoluntary
                                      : MMsgRoutingClientChange::kReasonConnectionFailure);
        std::lock_guard<std::mutex> hold(mClientsLock);
        mClients.erase(connection);
    }
}

// ---------------------------------------------------------------- data objects

bool RoutingServer::HandleDataObject(uint32_t connection, const Record& record)
{
    uint16_t owner = ClientIdOf(connection);
    if (const auto* create = record.As<MMsgRoutingCreateDataObject>()) {
        // Type and link id together identify an object, so one type can hold several objects with
        // different link ids.
        ObjectKey key{create->DataType(), create->LinkId()};
        int16_t status = NextStatus();
        // A duplicate is refused and the stored object stays as it was. A scripted failure takes
        // precedence over this check.
        if (status == 0 && mObjects.count(key)) {
            status = kStatusGameExists;
        }
        // The status goes out before the subscribers' notices.
        AnswerStatus(connection, status);
        if (status == 0) {
            mObjects[key] = Object{owner, create->Data(), create->Lifespan()};
            MMsgRoutingCreateDataObject notice(*create);
            // The notice is a copy of the request, but its owner is the id from the client table,
            // whatever the request said.
            notice.SetOwnerId(owner);
            TellSubscribers(connection, key.first, notice);
        }
    } else if (const auto* replace = record.As<MMsgRoutingReplaceDataObject>()) {
        auto found = mObjects.find({replace->DataType(), replace->LinkId()});
        // The lookup supplies the default status, and a script can override it either way. That is
        // why found is tested again below: a scripted 0 for a missing object must not lead to
        // using end().
        int16_t status = NextStatus(found == mObjects.end() ? QORMisc::ES_StatusCommonFailure : 0);
        AnswerStatus(connection, status);
        if (status == 0 && found != mObjects.end()) {
            found->second.data = replace->NewData();
            MMsgRoutingReplaceDataObject notice(*replace);
            TellSubscribers(connection, replace->DataType(), notice);
        }
    } else if (const auto* erase = record.As<MMsgRoutingDeleteDataObject>()) {
        auto found = mObjects.find({erase->DataType(), erase->LinkId()});
        int16_t status = NextStatus(found == mObjects.end() ? QORMisc::ES_StatusCommonFailure : 0);
        AnswerStatus(connection, status);
        if (status == 0 && found != mObjects.end()) {
            mObjects.erase(found);
            // Built from the request, as erase() has just invalidated the iterator.
            MMsgRoutingDeleteDataObject notice(*erase);
            TellSubscribers(connection, erase->DataType(), notice);
        }
    } else if (const auto* renew = record.As<MMsgRoutingRenewDataObject>()) {
        auto found = mObjects.find({renew->DataType(), renew->LinkId()});
        int16_t status = NextStatus(found == mObjects.end() ? QORMisc::ES_StatusCommonFailure : 0);
        if (status == 0 && found != mObjects.end()) {
            // Only the lifespan changes, and subscribers get no notice of a renewal.
            found->second.lifespan = renew->Lifespan();
        }
        AnswerStatus(connection, status);
    } else if (const auto* subscribe = record.As<MMsgRoutingSubscribeDataObject>()) {
        Subscription subscription{subscribe->DataType(), subscribe->Exact()};
        {
            std::lock_guard<std::mutex> hold(mClientsLock);
            auto found = mClients.find(connection);
            if (found != mClients.end()) {
                // Kept for later notices only if the connection has an entry, and whatever status
                // the reply then carries. The reply lists the matching objects in either case.
                found->second.subscriptions.push_back(subscription);
            }
        }
        MMsgRoutingReadDataObjectReply reply;
        reply.SetStatus(NextStatus());
        for (const auto& [key, object] : mObjects) {
            // An exact subscription needs the whole type to match; otherwise a prefix is enough. A
            // subscription to "/A" covers "/A" and "/AB" when not exact but only "/A" when exact.
            // An empty prefix covers every type.
            bool covered = subscription.exact ? key.first == subscription.type
                                              : key.first.compare(0, subscription.type.size(), subscription.type) == 0;
            if (covered) {
                MMsgRoutingReadDataObjectReply::DataObjectWithIds entry;
                entry.SetDataType(key.first);
                entry.SetLinkId(key.second);
                entry.SetOwnerId(object.owner);
                entry.SetData(object.data);
                reply.AddDataObject(entry);
            }
        }
        Answer(connection, reply);
    } else {
        return false;
    }
    return true;
}

void RoutingServer::TellSubscribers(uint32_t except, const std::string& type, BaseMessage& notice)
{
    std::vector<uint32_t> targets;
    {
        std::lock_guard<std::mutex> hold(mClientsLock);
        for (const auto& [other, client] : mClients) {
            bool covered = false;
            for (const Subscription& subscription : client.subscriptions) {
                // Uses the same matching rule as the subscribe reply. Matches are combined into
                // one flag, so a client with several matching subscriptions gets a single notice.
                covered = covered || (subscription.exact ? type == subscription.type
                                                         : type.compare(0, subscription.type.size(),
                                                                        subscription.type) == 0);
            }
            // The client that made the change is left out; it has its status reply.
            if (other != except && covered) {
                targets.push_back(other);
            }
        }
    }
    for (uint32_t target : targets) {
        Send(target, notice);
    }
}

// ---------------------------------------------------------------- data and chat

std::vector<uint32_t> RoutingServer::Addressees(uint32_t sender, bool include, const std::vector<uint16_t>& ids)
{
    std::vector<uint32_t> targets;
    std::lock_guard<std::mutex> hold(mClientsLock);
    for (const auto& [other, client] : mClients) {
        bool listed = std::find(ids.begin(), ids.end(), client.id) != ids.end();
        // The list names either the receivers or the exceptions. With clients 1, 2 and 3 and
        // sender 1, the list {2} reaches client 2 if include is true and client 3 if it is false.
        // An empty list reaches nobody or everyone else. The sender and entries with id 0 are left
        // out in both cases.
        if (other != sender && client.id != 0 && listed == include) {
            targets.push_back(other);
        }
    }
    return targets;
}

bool RoutingServer::HandleDelivery(uint32_t connection, const Record& record)
{
    uint16_t sender = ClientIdOf(connection);
    if (const auto* chat = record.As<MMsgRoutingSendChat>()) {
        MMsgRoutingPeerChat peer;
        peer.SetSender(sender);
        peer.SetData(chat->Data());
        peer.SetChatType(chat->ChatType());
        // The flag and the addressee list are passed on, so a receiver can see whom the chat was
        // meant for. Peer data below carries only the sender and the bytes.
        peer.SetIncludeFlag(chat->IncludeFlag());
        for (uint16_t id : chat->Addressees()) {
            peer.AddAddressee(id);
        }
        for (uint32_t target : Addressees(connection, chat->IncludeFlag(), chat->Addressees())) {
            Send(target, peer);
        }
        // The status is taken only when a reply is wanted, and after delivery, so a scripted
        // failure changes what the sender hears but not what the others receive.
        if (chat->SendReply()) {
            AnswerStatus(connection, NextStatus());
        }
    } else if (const auto* data = record.As<MMsgRoutingSendData>()) {
        MMsgRoutingPeerData peer;
        peer.SetSender(sender);
        peer.SetData(data->Data());
        for (uint32_t target : Addressees(connection, data->IncludeFlag(), data->Addressees())) {
            Send(target, peer);
        }
        if (data->SendReply()) {
            AnswerStatus(connection, NextStatus());
        }
    } else if (const auto* broadcast = record.As<MMsgRoutingSendDataBroadcast>()) {
        MMsgRoutingPeerData peer;
        peer.SetSender(sender);
        peer.SetData(broadcast->Data());
        // Excluding an empty list selects every other client.
        for (uint32_t target : Addressees(connection, false, {})) {
            Send(target, peer);
        }
        if (broadcast->SendReply()) {
            AnswerStatus(connection, NextStatus());
        }
    } else {
        return false;
    }
    return true;
}

} // namespace testsvc
