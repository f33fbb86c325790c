// Routing-server connections of the glue object: starting a routing server
// through a factory, connecting and registering, data and chat sends, the
// game objects of the chat room and leaving.
#include <algorithm>
#include <cstring>
#include <set>
#include <string>

#include "Win32/boreaguard.h"
#include "Win32/boreainterface.h"
#include "lib/msg/Auth/TMsgAuth1PeerToPeer.h"
#include "lib/msg/Comm/SMsgCommStatusReply.h"
#include "lib/msg/Fact/SMsgFactStatusReply.h"
#include "lib/msg/Routing/MMsgRoutingCreateDataObject.h"
#include "lib/msg/Routing/MMsgRoutingDeleteDataObject.h"
#include "lib/msg/Routing/MMsgRoutingDisconnectClient.h"
#include "lib/msg/Routing/MMsgRoutingReconnectClient.h"
#include "lib/msg/Routing/MMsgRoutingRenewDataObject.h"
#include "lib/msg/Routing/MMsgRoutingReplaceDataObject.h"
#include "lib/msg/Routing/MMsgRoutingSendChat.h"
#include "lib/msg/Routing/MMsgRoutingSendDataBroadcast.h"
#include "net/chatroom.h"
#include "net/netglue.h"

using namespace QORMisc;
using namespace QORMsg;

// Returns a copy made under the lock, so the caller cannot see an address that SetRouteAddress is
// halfway through changing.
SocketAddress BoreaInterface::RouteAddress(int index)
{
    BoreaLock routing(mRoutingLock);
    return mRouteAddress[size_t(index)];
}

void BoreaInterface::SetRouteAddress(int index, const SocketAddress& address)
{
    BoreaLock routing(mRoutingLock);
    mRouteAddress[size_t(index)] = address;
}

// The common way out for data and chat: it needs both a pipe and a finished login on that
// connection. The name passed in serves only the log lines.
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
    // The routing lock is left before the send, because EncryptAndSendRoutingMsg takes the main
    // lock.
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
    // A length of 0 gives an empty string without looking at the pointer, so null bytes are
    // allowed with it.
    return length ? std::string(reinterpret_cast<const char*>(bytes), length) : std::string();
}

bool BoreaInterface::RoutingSendData(uint16_t clientId, const uint8_t* bytes, uint32_t length, int index)
{
    MMsgRoutingSendData message;
    message.SetSendReply(false);
    message.SetIncludeFlag(true);
    // The include flag and this one addressee limit the message to a single client;
    // RoutingSendDataBroadcast sets neither.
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

// Text as its UTF-16 units, each as two bytes, low byte first.
static std::string boreaUnitBytes(const std::u16string& text)
{
    // The letter A (0x0041) becomes 0x41 0x00, and 0x20AC becomes 0xAC 0x20. The result can
    // contain zero bytes, so its length counts, not a terminator.
    std::string bytes;
    for (const char16_t unit : text) {
        bytes += char(unit & 0xFF);
        bytes += char(unit >> 8);
    }
    return bytes;
}

// A chosen factory's 6 bytes (big-endian port, IPv4) as a socket address.
static SocketAddress boreaFactoryAddress(const uint8_t* chosen)
{
    SocketAddress address{};
    address[0] = 2;
    // The port bytes are copied without a swap, since both layouts have the high byte first: 0x08
    // 0xFC is port 2300 on either side.
    address[2] = chosen[0];
    address[3] = chosen[1];
    std::memcpy(&address[4], chosen + 2, 4);
    return address;
}

// Only begins the work: it prepares the start message and sends the login request to the factory.
// FactHandleStartProcess sends the start message once there is a session key, and
// HandleStartRoutingReply connects to the new server. Returns 1 when the login request went out,
// otherwise 0.
int32_t BoreaInterface::StartRoutingServer(const std::u16string& name, const std::u16string& description,
                                           const std::u16string* password, bool game, const uint8_t* chosenFactory)
{
    BoreaLock main(mMainLock);
    if (!mCertificate) {
        boreaLogPrint("FAIL: Don't have certificate.");
        return 0;
    }
    if (mFactPipe) {
        boreaLogPrint("NOTE: BoreaInterface::StartRoutingServer Close existing FactPipe!");
        // The old pipe is closed and forgotten, so neither a late reply nor its close is taken for
        // the new attempt's.
        mFactPipe->AddOutCmd(new CloseCmd(false, false, 0, false));
        mFactPipe = nullptr;
    }
    // A null password and an empty one both mean an open room.
    const bool withPassword = password && !password->empty();
    int32_t started = 0;
    boreaGuarded("StartRoutingServer", [&] {
        mStartProcessMsg = SMsgFactStartProcessUnicode();
        mStartProcessMsg.SetCommandLineFlag(true);
        // The password abc gives the command line " -Password abc", with the leading space;
        // without a password the line is empty.
        mStartProcessMsg.SetCommandLine(withPassword ? u" -Password " + *password : std::u16string());
        mStartProcessMsg.SetProcessName(game ? "RoutingServOVGame" : "RoutingServOVChat");
        mStartProcessMsg.SetSecondFlag(1);
        if (!name.empty()) {
            // The room's entry in the directory, paths added once connected.
            mRegisterRequestMsg = SMsgCommRegisterRequest(true);
            const uint32_t flags = withPassword ? 0x100 : 0;
            // The flags go out low byte first, so 0x100 for a room with a password becomes the
            // bytes 0, 1, 0, 0. The explicit length of 4 below keeps the zero bytes in the string.
            const char flagBytes[4] = {char(flags & 0xFF), char(flags >> 8 & 0xFF), 0, 0};
            SMsgCommRegisterRequest::DataObjectSet objects;
            objects.insert(QORCommon::DataObject("Description", boreaUnitBytes(description)));
            objects.insert(QORCommon::DataObject("RoomFlags", std::string(flagBytes, 4)));
            mRegisterRequestMsg.SetDataObjects(objects);
            mRegisterRequestMsg.SetDisplayName(name);
        }
        TMsgAuth1Request request = PeerLoginRequest(2, 1, 1);
        SocketAddress factory{};
        if (chosenFactory) {
            mChosenFactory = true;
            factory = boreaFactoryAddress(chosenFactory);
        } else if (mFactCount <= 0) {
            return;
        } else {
            mChosenFactory = false;
            // Brings an index that has run past the end back into the list: index 3 with 3
            // factories becomes 0.
            mFactIndex %= mFactCount;
            factory = mFactServers[size_t(mFactIndex)];
        }
        {
            // Kept for later steps, since the connection to the new server is made only when the
            // factory replies. HandleStartRoutingReply reads the password back under this same
            // lock.
            BoreaLock room(mFactoryLock);
            mRoomName = name;
            mRoomDescription = description;
            mRoomPassword = withPassword ? *password : std::u16string();
            mRoomIsGame = game;
        }
        mFactPipe = SendMsg(factory, request, SOCKET_TCP, 5);
        started = mFactPipe ? 1 : 0;
    });
    return started;
}

void BoreaInterface::FactHandleStartProcess()
{
    BoreaLock main(mMainLock);
    if (!mFactSessionKey) {
        boreaLogPrint("FAIL: Don't have session key.");
        return;
    }
    std::unique_ptr<BaseMessage> sealed;
    mStartProcessMsg.Encode();
    // The factory connection has a session id but no sequence number, which is what DecryptMessage
    // expects of it in the other direction.
    if (!EncryptMessage(mStartProcessMsg, sealed, *mFactSessionKey, mFactSessionId, nullptr)) {
        boreaLogPrint("FAIL: Failed to encrypt start process message.");
        return;
    }
    if (!SendMsg(mFactPipe, *sealed)) {
        boreaLogPrint("FAIL: BoreaInterface::FactHandleStartProcess!");
        // The main lock is left before the failover starts.
        main.Leave();
        FactFailOver();
    }
}

// The pipe of routing connection index, or null with the line that says so.
static SocketPipe* boreaRegisterPipe(SocketPipe* pipe)
{
    if (!pipe) {
        boreaLogPrint("FAIL: No routing pipe with which to register. ;)");
    }
    return pipe;
}

void BoreaInterface::RegisterRoutingServer()
{
    BoreaLock routing(mRoutingLock);
    // Cleared even when there is no pipe. Otherwise the next ConnectToRoutingServer would prepare
    // a room registration instead of a client's.
    mRegisterRoomPending = false;
    if (!boreaRegisterPipe(mRoutePipe[0])) {
        return;
    }
    routing.Leave();
    // This message was begun by StartRoutingServer and completed with the directory paths by
    // ConnectToRoutingServer, so both must have run before.
    mRegisterRequestMsg.Encode();
    if (!EncryptAndSendRoutingMsg(mRegisterRequestMsg, 0)) {
        boreaLogPrint("Couldn't send RegisterRequest msg even though this is improbable.");
    }
}

void BoreaInterface::HandleRoutingRegister(int index)
{
    BoreaLock routing(mRoutingLock);
    if (!boreaRegisterPipe(mRoutePipe[index])) {
        return;
    }
    // A first connection sends the registration that ConnectToRoutingServer built, with name and
    // password.
    if (!mReconnecting[index]) {
        routing.Leave();
        if (!EncryptAndSendRoutingMsg(mRegisterClientMsg, index)) {
            boreaLogPrint("Couldn't send RegisterClient msg even though this is improbable.");
        }
        return;
    }
    // A reconnect registers as the client it was, and asks for what it missed.
    MMsgRoutingReconnectClient reconnect;
    reconnect.SetClientId(mClientId[index]);
    reconnect.SetGetMissedMessages(true);
    try {
        reconnect.Encode();
    } catch (QORCommon::QORException& failure) {
        failure.SetLogged(false);
        boreaLogPrint("Error packing reconnect msg.");
        // Nothing has been queued or cleared yet at this point, so the connection is still marked
        // as reconnecting.
        return;
    }
    // Queued before the send, so that the entry is already there when the status reply comes.
    mPending[index].push_back(BOREA_PENDING_RECONNECT);
    mReconnecting[index] = false;
    routing.Leave();
    if (!EncryptAndSendRoutingMsg(reconnect, index)) {
        boreaLogPrint("Couldn't send reconnect msg even though this is improbable.");
    }
}

void BoreaInterface::HandleRoutingRegisterReply(SocketPipe* pipe, const SmallMessage& message)
{
    boreaLogPrint("BoreaInterface::HandleRoutingRegisterReply");
    // Only the new room's own server answers its registration.
    BoreaLock main(mMainLock);
    const bool fromRoom = RouteIndexOf(pipe) == 0;
    main.Leave();
    if (!fromRoom) {
        boreaLogPrint("BoreaInterface::HandleRoutingRegisterReply RegisterReply on non-room pipe discarded!");
        return;
    }
    int32_t status = 0;
    try {
        status = SMsgCommStatusReply(message).Status();
    } catch (QORCommon::QORException& failure) {
        failure.SetLogged(false);
        boreaLogPrint("BoreaInterface::HandleRoutingRegisterReply EXCEPTION: Invalid SMsgCommStatusReply received.");
        return;
    }
    if (status < 0) {
        boreaLogPrint("BoreaInterface::HandleRoutingRegisterReply Status = %d", int(status));
    }
    // The chat room hears of success and failure alike, where 0 means registered. It gets no call
    // when the reply cannot be read or came on another pipe.
    chatRoomCreateReply(status);
    if (status != 0) {
        boreaLogPrint("BoreaInterface::HandleRoutingRegisterReply Failed to register chat server with error %d.  "
                      "Server will shutdown on its own.",
                      int(status));
    }
}

void BoreaInterface::HandleStartRoutingReply(SocketPipe* pipe, const SmallMessage& message)
{
    boreaLogPrint("BoreaInterface::HandleStartRoutingReply Got FactoryStatusReply message");
    BoreaLock main(mMainLock);
    if (pipe == mFactPipe) {
        // The factory has done its part. With the pointer cleared, the pipe's close no longer
        // counts as an unexpected loss that calls for FactFailOver; the pipe itself is still used
        // below for its address.
        mFactPipe = nullptr;
    }
    main.Leave();
    int32_t status = 0;
    std::set<uint16_t> ports;
    try {
        const SMsgFactStatusReply reply(message);
        status = reply.Status();
        ports = reply.ProcessPortSet();
    } catch (QORCommon::QORException& failure) {
        failure.SetLogged(false);
        boreaLogPrint("EXCEPTION: BoreaInterface::FactoryStatusReply: %s", failure.what());
        FactFailOver();
        return;
    }
    boreaLogPrint("BoreaInterface::HandleStartRoutingReply StartProcess returned status %d", int(status));
    // Only a negative status moves on to failover; zero and positive values count as started.
    if (status < 0) {
        FactFailOver();
        return;
    }
    // The routing server listens on the factory's machine, at the lowest port it reports.
    const bool gameStart = mStartState == 1;
    const int index = gameStart ? 1 : 0;
    SocketAddress address = pipe->Socket().RemoteAddress();
    // The set is ordered, so its first element is the lowest port. From 7002 and 7001 it takes
    // 7001 (0x1B59), stored as 0x1B, 0x59. An empty set gives port 0.
    const uint16_t port = ports.empty() ? 0 : *ports.begin();
    address[2] = uint8_t(port >> 8);
    address[3] = uint8_t(port);
    // Must come before the connect, which takes its target from this slot.
    SetRouteAddress(index, address);
    if (gameStart) {
        PostStatus("Connecting to the game's server...");
        ConnectToRoutingServer(mUserName, u"", 1, false);
    } else {
        // Set before the connect, because ConnectToRoutingServer looks at it to decide which
        // registration to build.
        mRegisterRoomPending = true;
        BoreaLock factory(mFactoryLock);
        // Copied so that the factory lock can be left before the connection is made.
        const std::u16string password = mRoomPassword;
        factory.Leave();
        ConnectToRoutingServer(mUserName, password, 0, false);
    }
    mFactTries = 0;
}

void BoreaInterface::CloseRoutingServerConnection(int index)
{
    boreaLogPrint("BoreaInterface::CloseRoutingServerConnection");
    BoreaLock routing(mRoutingLock);
    SocketPipe* pipe = mRoutePipe[index];
    if (!pipe) {
        boreaLogPrint("BoreaInterface::CloseRoutingServerConnection No connection.");
        return;
    }
    MMsgRoutingDisconnectClient disconnect;
    // Marks a deliberate departure, in contrast to a lost connection, which comes back under its
    // old client id.
    disconnect.SetPermanent(true);
    disconnect.Encode();
    routing.Leave();
    BoreaLock main(mMainLock);
    // The slot must still hold the pipe here, since the send looks it up there. The result is not
    // used: the connection is closed whether or not the farewell went out.
    EncryptAndSendRoutingMsg(disconnect, index);
    pipe->AddOutCmd(new CloseCmd(false, false, 0, true));
    // With the slot empty, the later close of this pipe matches no routing connection, so it
    // neither triggers a reconnect nor reports the room as lost.
    mRoutePipe[index] = nullptr;
    mLoggedIn[index] = false;
}

// Connects to the address last stored for index 0, so SetRouteAddress has to be called before.
void BoreaInterface::ConnectToRoom(const std::u16string& password)
{
    ConnectToRoutingServer(mUserName, password, 0, false);
}

void BoreaInterface::ReconnectRoutingServer(int index)
{
    // An empty password is enough, because HandleRoutingRegister sends a reconnect with the old
    // client id in place of the registration that carries the password.
    ConnectToRoutingServer(mUserName, u"", index, true);
}

// ---------------------------------------------------------------- chat

bool BoreaInterface::RoutingSendChatBroadcast(const uint8_t* text, uint32_t length, int index)
{
    MMsgRoutingSendChat chat;
    chat.SetChatType(3);
    chat.SetSendReply(false);
    // Without the include flag and with no addressees, the text is meant for everybody on the
    // connection; the whisper sets the flag and lists its receivers.
    chat.SetIncludeFlag(false);
    chat.SetData(boreaDataOf(text, length));
    return RoutingSendRequest(chat, index, "RoutingSendChatBroadcast");
}

bool BoreaInterface::RoutingSendChatWhisper(const uint16_t* clientIds, uint32_t count, const uint8_t* text,
                                            uint32_t length)
{
    MMsgRoutingSendChat chat;
    chat.SetChatType(3);
    chat.SetSendReply(false);
    chat.SetIncludeFlag(true);
    for (uint32_t i = 0; i < count; ++i) {
        chat.AddAddressee(clientIds[i]);
    }
    chat.SetData(boreaDataOf(text, length));
    // Whispers always use the chat room's connection, index 0.
    return RoutingSendRequest(chat, 0, "RoutingSendChatWhisper");
}

// ---------------------------------------------------------------- game objects

// A game object's data type: "OV" and the name's UTF-16 units (to its 0).
static std::string boreaGameType(const uint16_t* name)
{
    // The name AB gives the six bytes O, V, A, 0, B, 0, and a null name gives just OV. Replace,
    // renew and delete find the object by this type alone, so they need the name it was created
    // with.
    std::string type = "OV";
    // The limit is tested before the character, so a name without a closing 0 is not read past its
    // end.
    for (size_t i = 0; name && i < NETGLUE_GAME_NAME_CHARS && name[i]; ++i) {
        type += char(name[i] & 0xFF);
        type += char(name[i] >> 8);
    }
    return type;
}

// A game object's data: the advert's head and as much of its tail as byte 55 says.
static std::string boreaAdvertData(const uint8_t* advert, uint32_t size)
{
    if (!advert || size < NETGLUE_ADVERT_HEAD_BYTES) {
        return std::string();
    }
    // With 20 in byte 55 the data is the head plus 23 bytes, but no more than the caller supplied
    // and no more than NETGLUE_ADVERT_BYTES. The length test above comes first because byte 55 is
    // part of the head.
    const size_t used =
        std::min<size_t>(NETGLUE_ADVERT_HEAD_BYTES + 3 + advert[55], std::min<size_t>(size, NETGLUE_ADVERT_BYTES));
    return std::string(reinterpret_cast<const char*>(advert), used);
}

// Sends a game-object request on the room's connection and queues the type
// whose status reply answers it (always, or only when it went out).
bool BoreaInterface::RequestGameObject(QORMsg::BaseMessage& message, uint8_t pending, bool queueAlways,
                                       const char* name, const char* failure)
{
    BoreaLock routing(mRoutingLock);
    if (!mRoutePipe[0]) {
        boreaLogPrint("FAIL: BoreaInterface::%s, no RoutingPipe!", name);
        return false;
    }
    routing.Leave();
    message.Encode();
    const bool sent = EncryptAndSendRoutingMsg(message, 0);
    if (!sent) {
        boreaLogPrint("FAIL: BoreaInterface::SendMsg, send %s", failure);
    }
    // With queueAlways set, the entry is added even after a failed send; a create is queued only
    // when it went out. The return value tells of the send in both cases.
    if (sent || queueAlways) {
        BoreaLock hold(mRoutingLock);
        mPending[0].push_back(pending);
    }
    return sent;
}

void BoreaInterface::RequestCreateGame(const uint16_t* name, const uint8_t* advert, uint32_t size)
{
    boreaGuarded("RequestCreateGame", [&] {
        // Every game object gets a key of its own, which its advert carries.
        std::vector<uint8_t> copy;
        if (advert) {
            // The key is written into a copy, so the caller's advert stays as it was. Anything
            // beyond NETGLUE_ADVERT_BYTES is cut off.
            copy.assign(advert, advert + std::min<uint32_t>(size, NETGLUE_ADVERT_BYTES));
        }
        {
            BoreaLock main(mMainLock);
            // This is the key that DecryptMessage uses for pipes that belong to no server, so it
            // is replaced under the main lock.
            mGameKey.Create(8);
            // The key takes bytes 44 to 51, so 52 bytes are needed; a shorter advert goes on
            // without it.
            if (copy.size() >= 52) {
                std::memcpy(copy.data() + 44, mGameKey.KeyBytes(), 8);
            }
        }
        MMsgRoutingCreateDataObject create;
        create.SetOwnerId(mClientId[0]);
        create.SetLinkId(0);
        create.SetLifespan(0);
        create.SetDataType(boreaGameType(name));
        create.SetData(boreaAdvertData(copy.data(), uint32_t(copy.size())));
        RequestGameObject(create, BOREA_PENDING_CREATE, false, "RequestCreateGame", "CreateGame");
    });
}

void BoreaInterface::RequestReplaceGame(const uint16_t* name, const uint8_t* advert, uint32_t size, bool renew)
{
    boreaGuarded("RequestReplaceGame", [&] {
        MMsgRoutingReplaceDataObject replace;
        replace.SetDataType(boreaGameType(name));
        // The advert is sent as handed in. No key is made or written here, so bytes 44 to 51 must
        // already hold the one from the game's creation.
        replace.SetNewData(boreaAdvertData(advert, size));
        RequestGameObject(replace, BOREA_PENDING_REPLACE, true, "RequestReplaceGame", "ReplaceGame");
        // The renewal follows whether or not the replace was sent, and its pending entry is queued
        // behind the replace's.
        if (renew) {
            RequestRenewGameLifespan(name, BOREA_GAME_EXPIRE_TIME);
        }
    });
}

void BoreaInterface::RequestRenewGameLifespan(const uint16_t* name, uint16_t lifespan)
{
    MMsgRoutingRenewDataObject renew;
    renew.SetDataType(boreaGameType(name));
    renew.SetLifespan(lifespan);
    RequestGameObject(renew, BOREA_PENDING_RENEW, true, "RequestRenewGameLifespan", "Renew(lifespan)");
}

void BoreaInterface::RequestDeleteGame(const uint16_t* name)
{
    boreaGuarded("RequestDeleteGame", [&] {
        MMsgRoutingDeleteDataObject remove;
        remove.SetDataType(boreaGameType(name));
        RequestGameObject(remove, BOREA_PENDING_DELETE, true, "RequestDeleteGame", "DeleteGame");
    });
}

// Works in three steps: it gives up any present connection, prepares the registration, and sends
// the login request to the server. The registration itself leaves later, through
// RegisterRoutingServer or HandleRoutingRegister.
void BoreaInterface::ConnectToRoutingServer(const std::string& name, const std::u16string& password, int index,
                                            bool reconnect)
{
    boreaLogPrint("BoreaInterface::ConnectToRoutingServer");
    BoreaLock main(mMainLock);
    if (mRoutePipe[index]) {
        boreaLogPrint("NOTE: BoreaInterface::ConnectToRoutingServer Close existing RoutePipe!");
        mRoutePipe[index]->AddOutCmd(new CloseCmd(false, false, 0, false));
        // Emptied at once, so that the old pipe's close is not taken for a lost connection and
        // answered with another reconnect.
        mRoutePipe[index] = nullptr;
    }
    mLoggedIn[index] = false;
    // The main lock is left before the routing lock is taken, so this method never holds both.
    main.Leave();

    BoreaLock routing(mRoutingLock);
    mClientListDone = false;
    // Entries still waiting belong to the old connection, and the new server will not answer them.
    mPending[index].clear();
    mReconnecting[index] = reconnect;
    const SocketAddress server = mRouteAddress[size_t(index)];
    const bool built = boreaGuarded("ConnectToRoutingServer", [&] {
        if (mRegisterRoomPending) {
            // The new room lists itself in the directory that rooms are read from.
            for (int32_t i = 0; i < DirServerCount(); ++i) {
                // Each directory server is added as host and port joined by a colon, such as
                // host:7000.
                mRegisterRequestMsg.AddPath(std::string(DIRSERVER_IPSTRINGS.hosts[i]) + ":" +
                                            std::to_string(DIRSERVER_PORTS.ports[i]));
            }
            mRegisterRequestMsg.SetSecondName(u"/Ostravine");
            mRegisterRequestMsg.SetRequireUnique(true);
            mRegisterRequestMsg.Encode();
        } else {
            mRegisterClientMsg = MMsgRoutingRegisterClient();
            // Each byte of the user name becomes one UTF-16 unit and then two bytes, so the name
            // Al is sent as 0x41, 0, 0x6C, 0.
            mRegisterClientMsg.SetClientName(boreaUnitBytes(std::u16string(name.begin(), name.end())));
            mRegisterClientMsg.SetPassword(password);
            // Chat is set up only on the room's connection, not on the game's.
            mRegisterClientMsg.SetSetupChat(index == 0);
            mRegisterClientMsg.Encode();
        }
    });
    routing.Leave();
    // If the registration could not be built, no login is begun, since there would be nothing
    // valid to send after it.
    if (!built) {
        return;
    }

    BoreaLock hold(mMainLock);
    if (!mCertificate) {
        boreaLogPrint("FAIL: Don't have certificate.");
        return;
    }
    boreaGuarded("ConnectToRoutingServer", [&] {
        TMsgAuth1Request request = PeerLoginRequest(1, 1, 1);
        boreaLogPrint("BoreaInterface::ConnectToRoutingServer Connecting to %s.", AddressText(server));
        // A failed send leaves the slot null, which the sending methods treat as no connection.
        mRoutePipe[index] = SendMsg(server, request, mStreamKind, 3);
        if (!mRoutePipe[index]) {
            boreaLogPrint("FAIL: BoreaInterface::ConnectToRoutingServer!");
        }
    });
}
