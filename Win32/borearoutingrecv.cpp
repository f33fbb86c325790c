// What the routing servers send the glue: other clients' data (transport
// messages) and chat, the room's members, the advertised games, and the
// status replies of the requests that wait for one.
#include <cstring>

#include "Win32/boreaguard.h"
#include "Win32/boreainterface.h"
#include "Win32/borealog.h"
#include "lib/msg/Routing/MMsgRoutingCreateDataObject.h"
#include "lib/msg/Routing/MMsgRoutingDeleteDataObject.h"
#include "lib/msg/Routing/MMsgRoutingGetClientList.h"
#include "lib/msg/Routing/MMsgRoutingGroupChange.h"
#include "lib/msg/Routing/MMsgRoutingPeerChat.h"
#include "lib/msg/Routing/MMsgRoutingPeerDataMultiple.h"
#include "lib/msg/Routing/MMsgRoutingReadDataObjectReply.h"
#include "lib/msg/Routing/MMsgRoutingReplaceDataObject.h"
#include "lib/msg/Routing/MMsgRoutingStatusReply.h"
#include "lib/msg/Routing/MMsgRoutingSubscribeDataObject.h"
#include "net/mg.h"
#include "net/netcmd.h"

using namespace QORMisc;
using namespace QORMsg;

// The chat room's members are this group of its routing server.
constexpr uint16_t BOREA_ROOM_GROUP = 4;

// ---------------------------------------------------------------- data and chat

void BoreaInterface::DeliverPeerData(SocketPipe* pipe, uint16_t sender, const std::string& data)
{
    // Data of 0 to 2 bytes is logged and dropped, so HandlePeerMsg gets at least three bytes from
    // here. In a batch only the short entry is lost: the loop in HandleRoutingPeerDataMultiple
    // goes on with the next one.
    if (data.size() < 3) {
        boreaLogPrint("BoreaInterface::HandleRoutingPeerData %u bytes from client %u are no message.",
                      unsigned(data.size()), unsigned(sender));
        return;
    }
    // The transport names the sender by the client id on the pipe.
    pipe->SetLabel(sender);
    // One routing pipe carries the data of many clients, so the label has to be set afresh before
    // each of these calls; otherwise a message would be taken as coming from the previous sender.
    HandlePeerMsg(pipe, MiniMessage(uint32_t(data.size()), reinterpret_cast<const uint8_t*>(data.data())));
}

void BoreaInterface::HandleRoutingPeerData(SocketPipe* pipe, const MiniMessage& message, int)
{
    boreaGuarded("HandleRoutingPeerData", [&] {
        const MMsgRoutingPeerData data(message);
        DeliverPeerData(pipe, data.Sender(), data.Data());
    });
}

void BoreaInterface::HandleRoutingPeerDataMultiple(SocketPipe* pipe, const MiniMessage& message, int)
{
    boreaGuarded("HandleRoutingPeerDataMultiple", [&] {
        const MMsgRoutingPeerDataMultiple data(message);
        // Entries are delivered in the order they have in the message, and each one relabels the
        // pipe with its own sender.
        for (const MMsgRoutingPeerDataMultiple::PeerDataEntry& entry : data.Entries()) {
            DeliverPeerData(pipe, entry.sender, entry.data);
        }
    });
}

void BoreaInterface::HandleRoutingPeerChat(SocketPipe*, const MiniMessage& message, int)
{
    boreaGuarded("HandleRoutingPeerData", [&] {
        const MMsgRoutingPeerChat chat(message);
        const std::string& text = chat.Data();
        // Text below one 16-bit unit is ignored, and so is chat that carries our own room id as
        // its sender.
        if (text.size() < 2 || chat.Sender() == mClientId[0]) {
            return;
        }
        // The division drops an odd last byte: 5 bytes of text give 2 units, and 4 is the byte
        // count passed on below.
        std::vector<uint16_t> units(text.size() / 2);
        for (size_t i = 0; i < units.size(); ++i) {
            // Units arrive low byte first, so the bytes 41 00 become 0x0041. The casts to uint8_t
            // keep a char above 0x7F from being sign-extended into the high byte.
            units[i] = uint16_t(uint8_t(text[2 * i]) | uint8_t(text[2 * i + 1]) << 8);
        }
        // The second argument is 0 when the message names no addressees and 1 when it names some.
        mgChatReceived(chat.Sender(), chat.Addressees().empty() ? 0 : 1, 0, uint32_t(units.size() * 2), units.data());
    });
}

// ---------------------------------------------------------------- registration

void BoreaInterface::HandleRoutingRegisterClientReply(SocketPipe*, const MiniMessage& message, int index)
{
    // Index 0 is the connection to the room's server and index 1 the one to the game's server.
    // Both replies come through here, but only the room's goes on to ask for the members and
    // subscribe to the games.
    boreaGuarded("HandleRoutingRegisterClientReply", [&] {
        const MMsgRoutingRegisterClientReply reply(message);
        BoreaLock routing(mRoutingLock);
        mClientId[index] = reply.ClientId();
        mLoggedIn[index] = true;
        // The lock covers the two writes above and is left before the calls into the lobby and the
        // sends that follow.
        routing.Leave();
        if (index == 0) {
            mgRoomRegistered(reply.Status(), reply.ClientId());
        }
        if (reply.Status() != 0) {
            boreaLogPrint("BoreaInterface::HandleRoutingRegisterClientReply Failed! Status = %d", int(reply.Status()));
            return;
        }
        // A routed client's address is its client id, low byte first, written at bytes 0-1 and
        // again at bytes 8-9, with the rest zero. Id 0x0102 gives 02 01 in both places. ClientLeft
        // and GameServerRegistered build the same form, and addresses are compared with it, so
        // they have to stay alike.
        NetAddress gameId{};
        gameId.bytes[0] = gameId.bytes[8] = uint8_t(mClientId[1]);
        gameId.bytes[1] = gameId.bytes[9] = uint8_t(mClientId[1] >> 8);
        // For the game's server the rest of the work belongs to the start handshake, which
        // continues in GameServerRegistered.
        if (index == 1) {
            GameServerRegistered(gameId);
            return;
        }
        // With routing on, the room id is our address until the game starts. Without it,
        // ClientEntry sets the address from our own entry in the member list.
        if (mUseRouting) {
            NetAddress roomId{};
            roomId.bytes[0] = roomId.bytes[8] = uint8_t(mClientId[0]);
            roomId.bytes[1] = roomId.bytes[9] = uint8_t(mClientId[0] >> 8);
            netglueMyAddress = roomId;
        }
        // The flag keeps event 5 from being recorded again when a later registration in the room
        // succeeds.
        if (!mLoginEventSent) {
            mLoginEventSent = true;
            RecordEvent(5);
        }
        MMsgRoutingGetClientList list;
        list.Encode();
        if (!EncryptAndSendRoutingMsg(list, 0)) {
            boreaLogPrint("FAIL: BoreaInterface::HandleRoutingRegisterClientReply fail send RoutingGetClientList!");
        }
        MMsgRoutingSubscribeDataObject subscribe;
        subscribe.SetDataType("OV");
        // The game's name follows "OV" in the type, so an exact match on "OV" would miss named
        // games.
        subscribe.SetExact(false);
        subscribe.SetGroup(true);
        subscribe.Encode();
        if (!EncryptAndSendRoutingMsg(subscribe, 0)) {
            boreaLogPrint(
                "FAIL: BoreaInterface::HandleRoutingRegisterClientReply fail send RoutingSubscribeDataObject!");
        }
    });
}

// ---------------------------------------------------------------- the room's members

void BoreaInterface::ClientEntry(uint16_t clientId, const std::string& name, uint32_t ip)
{
    // Our own entry is not shown as a user. It supplies the IP from which, with the game port, our
    // direct address is made; CheckGameStart and HandleBeginStartGame later move us to that
    // address.
    if (clientId == mClientId[0]) {
        mMyAddress = netAddressMake(ip, netglueGamePort);
        if (!mUseRouting) {
            netglueMyAddress = mMyAddress;
        }
        return;
    }
    // Entries before the first list is finished are members who were already there; later ones are
    // reported as arrivals.
    if (mClientListDone) {
        mgUserArrived(name.c_str(), clientId);
    } else {
        mgUserListed(name.c_str(), clientId);
    }
}

void BoreaInterface::HandleRoutingGetClientListReply(SocketPipe*, const MiniMessage& message, int index)
{
    if (index != 0) {
        return;
    }
    boreaGuarded("HandleRoutingGetClientListReply", [&] {
        const MMsgRoutingGetClientListReply reply(message);
        for (const MMsgRoutingGetClientListReply::ClientData& client : reply.ClientList()) {
            ClientEntry(client.clientId, client.clientName, client.ipAddress);
        }
        // Set only after the loop, so that the clients of the first list are reported as listed
        // and not as arrived.
        BoreaLock routing(mRoutingLock);
        mClientListDone = true;
    });
}

void BoreaInterface::ClientLeft(uint16_t clientId)
{
    // Only the game's leader removes the player, and only while the start has not begun (state 0).
    // The row is found by the routed form of the client id, so this applies to routed play alone.
    // The lobby hears of the departure in any case.
    if (mUseRouting && LeadsGame() && mStartState == 0) {
        NetAddress address{};
        address.bytes[0] = address.bytes[8] = uint8_t(clientId);
        address.bytes[1] = address.bytes[9] = uint8_t(clientId >> 8);
        netglueRemovePlayer(address);
    }
    mgUserDeparted(clientId);
}

void BoreaInterface::HandleRoutingGroupChange(SocketPipe*, const MiniMessage& message, int index)
{
    if (index != 0) {
        return;
    }
    boreaGuarded("HandleRoutingGroupChange", [&] {
        const MMsgRoutingGroupChange change(message);
        if (change.GroupId() != BOREA_ROOM_GROUP) {
            return;
        }
        // A departure needs just the id and is handled at once. For an arrival this message is
        // used only for its id, so the client's details are requested from the server.
        if (!change.IsArrival()) {
            ClientLeft(change.ClientId());
            return;
        }
        MMsgRoutingGetClientInfo ask;
        ask.SetClientId(change.ClientId());
        ask.Encode();
        if (!EncryptAndSendRoutingMsg(ask, 0)) {
            boreaLogPrint("FAIL: BoreaInterface::HandleRoutingGroupChange fail send!");
        }
    });
}

void BoreaInterface::HandleRoutingGroupChangeEx(SocketPipe*, const MiniMessage& message, int index)
{
    if (index != 0) {
        return;
    }
    boreaGuarded("HandleRoutingGroupChangeEx", [&] {
        const MMsgRoutingGroupChangeEx change(message);
        if (change.GroupId() != BOREA_ROOM_GROUP) {
            return;
        }
        // This form of the message carries the name and IP itself, so an arrival is entered
        // without another request.
        if (change.IsArrival()) {
            ClientEntry(change.ClientId(), change.ClientName(), change.IpAddress());
        } else {
            ClientLeft(change.ClientId());
        }
    });
}

// ---------------------------------------------------------------- advertised games

// The listing of a game object: the name after "OV" (at most 31 units),
// then the advert.  False for an object that is no game of ours.
bool boreaGameListing(const std::string& type, const std::string& data, GameListing& listing)
{
    // A type shorter than two characters fails this comparison too, which keeps size() - 2 below
    // from wrapping around.
    if (type.compare(0, 2, "OV") != 0) {
        return false;
    }
    uint8_t wire[NETGLUE_LISTING_BYTES] = {};
    // The name is cut to whole 16-bit units: 7 bytes after "OV" give 6, that is 3 units. One unit
    // less than the field is copied at most, so the zeroed buffer leaves a terminator after the
    // name. An advert shorter than its field is likewise filled up with zeros.
    const size_t nameBytes = std::min<size_t>((type.size() - 2) & ~size_t(1), 2 * (NETGLUE_GAME_NAME_CHARS - 1));
    std::memcpy(wire, type.data() + 2, nameBytes);
    std::memcpy(wire + 2 * NETGLUE_GAME_NAME_CHARS, data.data(), std::min(data.size(), NETGLUE_ADVERT_BYTES));
    netglueListingDecode(wire, &listing);
    return true;
}

// A game object's message: its listing goes to the lobby's entry.
template <typename Message>
static void boreaTakeGameObject(const char* name, const MiniMessage& received,
                                const std::string& (*data)(const Message&), void (*entry)(const GameListing&))
{
    // The create, replace and delete handlers differ only in the message type, where the advert
    // comes from and which lobby call gets the listing. Objects that are no game are passed over
    // silently.
    boreaGuarded(name, [&] {
        const Message object(received);
        GameListing listing;
        if (boreaGameListing(object.DataType(), data(object), listing)) {
            entry(listing);
        }
    });
}

void BoreaInterface::HandleRoutingCreateDataObject(SocketPipe*, const MiniMessage& message, int)
{
    boreaTakeGameObject<MMsgRoutingCreateDataObject>(
        "HandleRoutingCreateDataObject", message,
        [](const MMsgRoutingCreateDataObject& object) -> const std::string& { return object.Data(); }, mgGameAdded);
}

void BoreaInterface::HandleRoutingReplaceDataObject(SocketPipe*, const MiniMessage& message, int)
{
    boreaTakeGameObject<MMsgRoutingReplaceDataObject>(
        "HandleRoutingReplaceDataObject", message,
        [](const MMsgRoutingReplaceDataObject& object) -> const std::string& { return object.NewData(); },
        mgGameChanged);
}

void BoreaInterface::HandleRoutingDeleteDataObject(SocketPipe*, const MiniMessage& message, int)
{
    // A deleted game is listed with an advert of zeros.
    static const std::string none;
    // The accessor is a plain function pointer, so its lambda can capture nothing, and it returns
    // a reference that must outlive the call. The empty string is static for both reasons.
    boreaTakeGameObject<MMsgRoutingDeleteDataObject>(
        "HandleRoutingDeleteDataObject", message,
        [](const MMsgRoutingDeleteDataObject&) -> const std::string& { return none; }, mgGameRemoved);
}

void BoreaInterface::HandleRoutingReadDataObjectReply(SocketPipe*, const MiniMessage& message, int)
{
    boreaGuarded("HandleRoutingReadDataObjectReply", [&] {
        const MMsgRoutingReadDataObjectReply reply(message);
        // One reply can hold several objects; each game among them is added just like a newly
        // created one.
        for (const auto& object : reply.DataObjects()) {
            GameListing listing;
            if (boreaGameListing(object.DataType(), object.Data(), listing)) {
                mgGameAdded(listing);
            }
        }
    });
}

// ---------------------------------------------------------------- status replies

void BoreaInterface::HandleRoutingStatusReply(SocketPipe* pipe, const MiniMessage& message, int index)
{
    // A reply does not say which request it answers. It is matched by order: the oldest entry of
    // this connection's mPending queue is taken. Each request that gets a status reply must
    // therefore be queued in the order it is sent, or later replies are credited to the wrong
    // request.
    boreaGuarded("HandleRoutingStatusReply", [&] {
        const MMsgRoutingStatusReply reply(message);
        const int32_t status = reply.Status();
        BoreaLock routing(mRoutingLock);
        // front() and pop_front() on an empty queue are undefined, so a reply nobody waits for is
        // logged and dropped.
        if (mPending[index].empty()) {
            boreaLogPrint("BoreaInterface::HandleRoutingStatusReply: **SOFTWARE ERROR** Received unexpected "
                          "StatusReply with status %d.",
                          int(status));
            return;
        }
        const uint8_t request = mPending[index].front();
        mPending[index].pop_front();
        if (request == BOREA_PENDING_CREATE) {
            // The lock is left before the log and the lobby calls, which need none of the routing
            // state.
            routing.Leave();
            boreaLogPrint("BoreaInterface::HandleRoutingStatusReply: Got status (%d) when creating game object",
                          int(status));
            if (status == 0) {
                mgGameCreated();
            } else {
                mgGameExists();
            }
        } else if (request == BOREA_PENDING_RECONNECT) {
            // A refused reconnect closes the pipe and leaves mLoggedIn and the count of tries as
            // they were; only success sets the one and clears the other.
            if (status != 0) {
                routing.Leave();
                pipe->AddOutCmd(new CloseCmd(false, false, 0, true));
                return;
            }
            mLoggedIn[index] = true;
            mReconnectTries[index] = 0;
            routing.Leave();
            netcmdShowMessage("Reconnected.");
        }
    });
}
