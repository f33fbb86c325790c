// The online-service glue object: the one object through which the game
// reaches the online service and the other machines of a LAN game.
//
// At most one exists (gBorea), made for an internet or a LAN session.  It
// owns the socket engine and every pipe, the login material, the server
// lists, the routing connections, the direct peer pipes and the game key.
// Its service thread (threadProcess) never services sockets: the main
// thread does that in boreaServicePipes, and the service thread handles
// every completed socket command and every received service message.
//
// Received messages are routed by their header type (3/4 mini, 5/6 small,
// 7/8 discarded, anything else an 8-byte T message), their service and the
// role of the pipe they came on; a message on a pipe of the wrong role is
// logged and dropped, and the pipe stays.  Every handler catches the
// library's exceptions and logs a line of its own; no exception leaves the
// glue.  Everything is logged to the service log (Win32/borealog.h).
//
// Locks (re-entrant): main guards the server pipes, the keys and the
// dispatch of service messages; peers the peer map; routing the routing
// connections' addresses, registration state and pending queues; game
// packets the broadcast of a started game; factory the room whose routing
// server is being started.  Only the factory lock is ever taken while main is held.
#pragma once
#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "Win32/boreapacketmsg.h"
#include "lib/auth/Auth1Certificate.h"
#include "lib/auth/Auth1PublicKeyBlock.h"
#include "lib/common/ThreadBase.h"
#include "lib/crypt/BFSymmetricKey.h"
#include "lib/crypt/EGPrivateKey.h"
#include "lib/msg/Auth/TMsgAuth1LoginReply.h"
#include "lib/msg/Auth/TMsgAuth1PeerToPeer.h"
#include "lib/msg/Comm/SMsgCommRegisterRequest.h"
#include "lib/msg/Dir/SMsgDirG2MultiEntityReply.h"
#include "lib/msg/Fact/SMsgFactStartProcessUnicode.h"
#include "lib/msg/Routing/MMsgRoutingRegisterClient.h"
#include "lib/socket/EasySocketEngine.h"
#include "net/netglue.h"

// Accepted connections on the game port kept at once: a game's players and
// a few still being set up; further ones are closed as they arrive.
constexpr size_t BOREA_MAX_ACCEPTED_PIPES = 8 + 4;
// Datagrams on the LAN advertisement socket: receives kept posted, and the
// largest datagram taken.
constexpr int BOREA_AD_RECEIVES = 10;
constexpr int BOREA_AD_DATAGRAM = 1500;
// Receives kept posted on every stream pipe.
constexpr int BOREA_STREAM_RECEIVES = 10;
// The port of the LAN broadcast echo that finds this machine's address.
constexpr uint16_t BOREA_ECHO_PORT = 48357;

// The lock guard of the glue: leaves its lock as often as it still holds it.
class BoreaLock {
public:
    explicit BoreaLock(std::recursive_mutex& lock, bool enter = true);
    ~BoreaLock();
    BoreaLock(const BoreaLock&) = delete;
    BoreaLock& operator=(const BoreaLock&) = delete;
    // Leaves once when still held.
    void Leave();

private:
    std::recursive_mutex& mLock;
    int mHeld = 0;
};

class BoreaInterface : public QORCommon::ThreadBase {
public:
    BoreaInterface(bool lan, bool ip);
    ~BoreaInterface() override;

    // The service thread's body.
    int ThreadProcess() override;
    // The engine (serviced from outside), the timer pipe, then the thread.
    uint32_t StartThread() override;
    // In an internet mode the logout first; then the thread stops and the
    // engine goes with every pipe.
    void StopThread() override;

    // A stream socket of the mode binds to a port of its own.
    bool ProtocolAvailable();
    int32_t ServicePipes();
    // Behind a firewall the chat-room routing server's address, else mMyAddress.
    NetAddress GetMyAddress();
    // "a.b.c.d:port" of an IPv4 socket address (a buffer of the calling thread).
    static const char* AddressText(const QORMisc::SocketAddress& address);

    // Sends message behind a length prefix of prefixSize bytes (2 or 4;
    // 0 picks by the message's form: 4 for T and small messages, 2 for mini).
    bool SendMsg(QORMisc::SocketPipe* pipe, QORMsg::BaseMessage& message, int prefixSize = 0);
    // A new pipe to address that sends message first (prefix kind 3 sends a
    // 2-byte prefix, 5 a 4-byte one) and keeps receives of that kind posted;
    // null when it cannot be sent.
    QORMisc::SocketPipe* SendMsg(const QORMisc::SocketAddress& address, QORMsg::BaseMessage& message,
                                 int32_t socketKind, uint32_t prefixKind);
    // A pipe that connects to address (not yet in the engine).
    QORMisc::SocketPipe* OpenPipe(const QORMisc::SocketAddress& address, int32_t socketKind, uint32_t prefixKind);
    QORMisc::SocketAddress MakeSocketAddress(const NetAddress& address) const;

    bool LanMode() const { return mLanMode; }
    bool BehindFirewall() const { return mBehindFirewall; }
    bool Ipx() const { return mIpx; }
    QORCrypt::BFSymmetricKey& GameKey() { return mGameKey; }
    std::recursive_mutex& MainLock() { return mMainLock; }
    void CancelGameStart();

    // Receive routing and close handling (boreareceive.cpp).
    void HandleRecvCmd(QORMisc::SocketPipe* pipe, QORMisc::PipeCmd* command, bool closing);
    void HandleBoreaMsg(QORMisc::SocketPipe* pipe, const uint8_t* bytes, uint32_t length);
    void HandleSmallMsg(QORMisc::SocketPipe* pipe, const uint8_t* bytes, uint32_t length);
    void HandleMiniMsg(QORMisc::SocketPipe* pipe, const uint8_t* bytes, uint32_t length);
    void HandleCloseCmd(QORMisc::SocketPipe* pipe);

    // Directory, server lists and fail-over (boreadirectory*.cpp).
    void RequestDirectory();
    void DirHandleGetBoreaServers();
    void DirHandleGetOVDirectory();
    void HandleDirMultiEntityReply(QORMisc::SocketPipe* pipe, const QORMsg::SmallMessage& message);
    void DirHandleServiceLists(const QORMsg::SMsgDirG2MultiEntityReply& reply);
    void DirHandleServerList(const QORMsg::SMsgDirG2MultiEntityReply& reply);
    // The player's firewall option, once per object: 0 not behind a
    // firewall, 1 behind one, 2 ask a detector.
    void ApplyFirewallOption();
    void FirewallDetect();
    // A connection a firewall detector of the list opened to this machine.
    bool FromFirewallDetector(QORMisc::SocketPipe* pipe);
    void HandleFirewallResponse(QORMisc::SocketPipe* pipe, const QORMsg::SmallMessage& message);
    void PingFactServer();
    void PingHandleReply(QORMisc::SocketPipe* pipe, const QORMsg::MiniMessage& message);
    void AuthFailOver();
    void DirFailOver();
    void FactFailOver();
    void FirewallFailOver();
    void ResetAuthFailOver();
    void ResetDirFailOver();
    void ResetFactFailOver();
    // The directory servers of the settings in use (1 to 10), and the
    // current one's address (false when its host does not resolve).
    int32_t DirServerCount();
    bool DirServerAddress(QORMisc::SocketAddress& address);
    // Queues the closing of a pipe whose role was given up; its close is
    // then handled on the service thread like any other.
    void ClosePipe(QORMisc::SocketPipe* pipe);

    // Login and certificate (boreaauth.cpp).
    void ReadVerifierKey();
    // A login (newPassword empty, create false), a new account (create) or
    // a password change (newPassword).  The credentials are kept for the
    // fail-over and are never logged.
    void Authenticate(const std::string& userName, const std::string& password, const std::string& newPassword,
                      bool createAccount);
    // A failure status of an auth server, logged and given to the lobby:
    // true when the next auth server is to be tried.
    bool AuthRefused(const char* step, int32_t status);
    // Closes an auth pipe still open when a step starts anew.
    void DropAuthPipe(const char* step);
    void AuthGetPubKeyBlock();
    void AuthHandleGetPubKeysReply(QORMisc::SocketPipe* pipe, const QORMsg::TMessage& message);
    void AuthHandleLogin();
    // The new key block, certificate and private key of a successful login
    // reply; false when the reply cannot be taken (the next server is tried).
    bool AuthTakeLoginBlocks(const QORMsg::TMsgAuth1LoginReply& reply);
    void AuthHandleLoginReply(QORMisc::SocketPipe* pipe, const QORMsg::TMessage& message);
    void AuthHandleChallenge(QORMisc::SocketPipe* pipe, const QORMsg::TMessage& message);
    void AuthHandleRefresh();

    // Routing-server connections (boreArouting.cpp).
    // Asks a factory server for a routing server of a chat room or a game
    // (password null: none; chosenFactory null: the glue's own choice);
    // 1 when the request went out.
    int32_t StartRoutingServer(const std::u16string& name, const std::u16string& description,
                               const std::u16string* password, bool game, const uint8_t* chosenFactory);
    // After the peer logins: the start-process request to the factory, the
    // new room's registration, the client's registration on connection index.
    void FactHandleStartProcess();
    void RegisterRoutingServer();
    void HandleRoutingRegister(int index);
    void HandleRoutingRegisterReply(QORMisc::SocketPipe* pipe, const QORMsg::SmallMessage& message);
    void HandleStartRoutingReply(QORMisc::SocketPipe* pipe, const QORMsg::SmallMessage& message);
    void CloseRoutingServerConnection(int index);
    void ReconnectRoutingServer(int index);
    // Connects, peer-logs in and registers as client name on routing
    // connection index (a reconnect registers as the client it was).
    void ConnectToRoutingServer(const std::string& name, const std::u16string& password, int index, bool reconnect);
    // The chat room's connection, registering as this session's player.
    void ConnectToRoom(const std::u16string& password);
    using RoutingHandler = void (BoreaInterface::*)(QORMisc::SocketPipe* pipe, const QORMsg::MiniMessage& message,
                                                    int index);
    void HandleRoutingCreateDataObject(QORMisc::SocketPipe* pipe, const QORMsg::MiniMessage& message, int index);
    void HandleRoutingDeleteDataObject(QORMisc::SocketPipe* pipe, const QORMsg::MiniMessage& message, int index);
    void HandleRoutingGetClientListReply(QORMisc::SocketPipe* pipe, const QORMsg::MiniMessage& message, int index);
    void HandleRoutingPeerData(QORMisc::SocketPipe* pipe, const QORMsg::MiniMessage& message, int index);
    void HandleRoutingPeerDataMultiple(QORMisc::SocketPipe* pipe, const QORMsg::MiniMessage& message, int index);
    void HandleRoutingReadDataObjectReply(QORMisc::SocketPipe* pipe, const QORMsg::MiniMessage& message, int index);
    void HandleRoutingRegisterClientReply(QORMisc::SocketPipe* pipe, const QORMsg::MiniMessage& message, int index);
    void HandleRoutingReplaceDataObject(QORMisc::SocketPipe* pipe, const QORMsg::MiniMessage& message, int index);
    void HandleRoutingStatusReply(QORMisc::SocketPipe* pipe, const QORMsg::MiniMessage& message, int index);
    void HandleRoutingGroupChange(QORMisc::SocketPipe* pipe, const QORMsg::MiniMessage& message, int index);
    void HandleRoutingGroupChangeEx(QORMisc::SocketPipe* pipe, const QORMsg::MiniMessage& message, int index);
    void HandleRoutingPeerChat(QORMisc::SocketPipe* pipe, const QORMsg::MiniMessage& message, int index);
    // A request on routing connection index once it is registered, encoded
    // and encrypted; logs under name why it did not go out.
    bool RoutingSendRequest(QORMsg::BaseMessage& message, int index, const char* name);
    // Chat to the whole room of connection index, or to chosen clients of the chat room.
    bool RoutingSendChatBroadcast(const uint8_t* text, uint32_t length, int index);
    bool RoutingSendChatWhisper(const uint16_t* clientIds, uint32_t count, const uint8_t* text, uint32_t length);
    // The chat room's game objects: a new one (with a fresh game key in its
    // advert), a new advert (renew: its life starts again), a new life, none.
    void RequestCreateGame(const uint16_t* name, const uint8_t* advert, uint32_t size);
    void RequestReplaceGame(const uint16_t* name, const uint8_t* advert, uint32_t size, bool renew);
    void RequestRenewGameLifespan(const uint16_t* name, uint16_t lifespan);
    void RequestDeleteGame(const uint16_t* name);
    bool RequestGameObject(QORMsg::BaseMessage& message, uint8_t pending, bool queueAlways, const char* name,
                           const char* failure);
    // Another client's data on a routing pipe: a transport message from it.
    void DeliverPeerData(QORMisc::SocketPipe* pipe, uint16_t sender, const std::string& data);
    // A member of the chat room listed or arrived (this machine: its own
    // address), or gone.
    void ClientEntry(uint16_t clientId, const std::string& name, uint32_t ip);
    void ClientLeft(uint16_t clientId);
    // Data for one client id, or for every other client of the server, on
    // routing connection index (no status reply asked).
    bool RoutingSendData(uint16_t clientId, const uint8_t* bytes, uint32_t length, int index);
    bool RoutingSendDataBroadcast(const uint8_t* bytes, uint32_t length, int index);

    // Peer connections and pings (boreapeers.cpp).
    void HandlePing(QORMisc::SocketPipe* pipe, const QORMsg::MiniMessage& message);
    void HandlePingReply(QORMisc::SocketPipe* pipe, const QORMsg::MiniMessage& message);
    void HandlePeerPipeClosed(QORMisc::SocketPipe* pipe);
    // A direct pipe to the player at address (nothing in routed mode); the
    // captain's during a started game.
    void ConnectToClient(const NetAddress& address);
    // One LAN advertisement datagram to the advertisement port.
    void SendLanBroadcast(const uint8_t* bytes, uint32_t length);
    // A ping on a pipe of its own: kind 4 a listed server (4-byte prefix),
    // else a game's host (2-byte prefix).
    void SendPing(const NetAddress& address, int32_t kind);
    // The start handshake, called by the lobby until it answers true.
    bool CheckGameStart(const uint8_t* chosenFactory);
    // The last message of a game set-up being left, then every peer pipe
    // and both routing connections close.
    void LeaveGame(uint8_t type, const uint8_t* bytes, uint32_t length);
    // The game's routing server registered this machine as gameId: the
    // captain tells the players where it is, a player reports its move.
    void GameServerRegistered(const NetAddress& gameId);
    // Back to the lobby's addressing after a game.
    void ResetGame();
    // This machine leads the game: the captain once it runs, else its creator.
    static bool LeadsGame();
    // The transport handlers, by type (the sender as the transport knows it).
    using PeerHandler = void (BoreaInterface::*)(QORMisc::SocketPipe* pipe, const BoreaPacketMsg& message,
                                                 const NetAddress& sender);
    void HandleJoinGame(QORMisc::SocketPipe* pipe, const BoreaPacketMsg& message, const NetAddress& sender);
    void HandleJoinConfirm(QORMisc::SocketPipe* pipe, const BoreaPacketMsg& message, const NetAddress& sender);
    void HandleJoinReject(QORMisc::SocketPipe* pipe, const BoreaPacketMsg& message, const NetAddress& sender);
    void HandleGameData(QORMisc::SocketPipe* pipe, const BoreaPacketMsg& message, const NetAddress& sender);
    void HandleLeaveGame(QORMisc::SocketPipe* pipe, const BoreaPacketMsg& message, const NetAddress& sender);
    void HandleGameStart(QORMisc::SocketPipe* pipe, const BoreaPacketMsg& message, const NetAddress& sender);
    void HandleGameDisolved(QORMisc::SocketPipe* pipe, const BoreaPacketMsg& message, const NetAddress& sender);
    void HandleUpdatePlayer(QORMisc::SocketPipe* pipe, const BoreaPacketMsg& message, const NetAddress& sender);
    void HandleBeginStartGame(QORMisc::SocketPipe* pipe, const BoreaPacketMsg& message, const NetAddress& sender);
    void HandleChangeAddress(QORMisc::SocketPipe* pipe, const BoreaPacketMsg& message, const NetAddress& sender);
    void HandleClientReconnect(QORMisc::SocketPipe* pipe, const BoreaPacketMsg& message, const NetAddress& sender);
    void HandleKickedOutOfGame(QORMisc::SocketPipe* pipe, const BoreaPacketMsg& message, const NetAddress& sender);

    // Peer login and message encryption (boreapeerlogin*.cpp).
    // The peer login with the current directory server.
    void StartPeerLogin();
    // The peer-login request of this client's certificate, encoded.
    QORMsg::TMsgAuth1Request PeerLoginRequest(uint8_t mode, uint8_t subMode, uint16_t flags);
    // The one way routing messages leave: encoded, then encrypted under the
    // connection's session key; false without the key or a pipe.
    bool EncryptAndSendRoutingMsg(QORMsg::BaseMessage& message, int index);
    // The encrypted form of an encoded mini or small message under key, with
    // the session id when it is not 0 and, with a counter, the counter's
    // value in front (the counter then steps on); false when it cannot be made.
    bool EncryptMessage(const QORMsg::BaseMessage& plain, std::unique_ptr<QORMsg::BaseMessage>& sealed,
                        QORCrypt::BFSymmetricKey& key, uint16_t sessionId, uint16_t* sequence);
    // The plain form of an encrypted mini or small message; false drops it.
    bool DecryptMessage(QORMisc::SocketPipe* pipe, const uint8_t* bytes, uint32_t length,
                        std::unique_ptr<QORMsg::BaseMessage>& plain);
    void PeerHandleChallenge(QORMisc::SocketPipe* pipe, const QORMsg::TMessage& message);
    void PeerHandleComplete(QORMisc::SocketPipe* pipe, const QORMsg::TMessage& message);

    // The server connections a peer login runs on, with their keys.
    enum class PeerConnection { None, Directory, Factory, Route0, Route1 };
    struct PeerLoginSlot {
        PeerConnection connection = PeerConnection::None;
        std::unique_ptr<QORCrypt::BFSymmetricKey>* sessionKey = nullptr;
        std::unique_ptr<QORCrypt::BFSymmetricKey>* clientSecret = nullptr;
    };
    PeerLoginSlot PeerLoginSlotOf(QORMisc::SocketPipe* pipe);
    // Three copies of an encoded record, 20 ms apart, to the first event server.
    void SendEventRecord(const QORMsg::BaseMessage& record);
    // A failed peer login fails over the directory or factory list.
    void PeerLoginFailed(PeerConnection connection);

    // Event records (boreaevents.cpp): one report of the event to the first
    // event server; nothing in a LAN mode, without an event server or
    // without a certificate.
    void RecordEvent(int32_t event);
    // The first chat-room login of the object (once); the end of the
    // session, whose report leaves before the engine goes; a game's start
    // (the captain's report of the game too) and end.
    void RecordLogin();
    void RecordLogout();
    void RecordGameStart(bool captain);
    void RecordGameEnd();
    // The status text: the service's web address while logged in.
    const std::string& StatusWindow() const { return mStatusWindow; }

    // Game transport (boreapacketmsg.cpp, boreapacketsend.cpp).
    // A received transport message: a game packet goes to the lockstep
    // layer; any other type only when it names this machine's game.
    void HandlePeerMsg(QORMisc::SocketPipe* pipe, const QORMsg::MiniMessage& message);
    // One transport message to the player at address; in routed mode with
    // no address, to the whole routing server.  False when it did not go out.
    bool SendPacketTo(const NetAddress* address, uint8_t type, const uint8_t* payload, uint32_t length);
    // To every player but this machine: the live rows in the lobby, the
    // frozen rows while the start handshake waits, and in a started routed
    // game one message that the routing server fans out.  False when a
    // message did not go out.
    bool BroadcastPacket(uint8_t type, const uint8_t* payload, uint32_t length);
    // Connects to every player row but this machine, then sends to it.
    bool SendPacketToAllOthers(uint8_t type, const uint8_t* payload, uint32_t length);
    // The peer map's key: the IPv4 address and port, or the node and socket.
    uint64_t PeerKey(const NetAddress& address) const;
    // Who sent what came on pipe: on a routing pipe the client id its label
    // holds, else the pipe's remote machine at the game port.
    NetAddress SenderAddress(QORMisc::SocketPipe* pipe);

    // Patch download (boreapatch.cpp): starts the download thread with
    // copies of the texts; the thread's body.
    static void StartGetPatch(const char* path, const char* localName);
    static void GetPatch(std::string host, uint16_t port, std::string path, std::string localName);

private:
    friend struct BoreaTestAccess;

    void HandleAcceptCmd(QORMisc::SocketPipe* listener, std::unique_ptr<QORMisc::PipeCmd> command);
    void HandleDatagram(QORMisc::SocketPipe* pipe, std::unique_ptr<QORMisc::PipeCmd> command);
    void Dispatch(QORMisc::SocketPipe* pipe, std::unique_ptr<QORMisc::PipeCmd> command);
    // Close handling of a routing pipe or a peer pipe.
    void CloseRoutingOrPeerPipe(QORMisc::SocketPipe* pipe);
    void OpenListener();
    void OpenLanSocket();
    NetAddress LanOwnAddress();
    uint32_t BroadcastEcho();
    void PostRecvPrefs(QORMisc::SocketPipe* pipe, uint32_t prefixKind, int count);
    // Maps pipe to the player at address (peer mode only).
    void MapPeerPipe(QORMisc::SocketPipe* pipe, const NetAddress& address);
    // A message only the game's creator or captain sends came from it.
    bool FromLeader(const NetAddress& sender) const;
    // The row of the frozen description that holds old gets new in the live
    // one; each row moves once.  False when no unmoved row holds old.
    bool ReplacePlayerAddress(const NetAddress& oldAddress, const NetAddress& newAddress);
    void PostStatus(const char* text) const;
    // The routing connection of a pipe: 0, 1, or -1.
    int RouteIndexOf(QORMisc::SocketPipe* pipe) const;
    // The routing server of connection index, read and set under the routing lock.
    QORMisc::SocketAddress RouteAddress(int index);
    void SetRouteAddress(int index, const QORMisc::SocketAddress& address);
    bool IsPeerPipe(QORMisc::SocketPipe* pipe);

    // Modes and states.
    bool mUseRouting = true;
    bool mLanMode = false;
    bool mFirewallChecked = false;
    bool mBehindFirewall = false;
    bool mRoomIsGame = false;
    std::array<bool, 2> mReconnecting{};
    std::array<int32_t, 2> mReconnectTries{};
    std::array<bool, 2> mLoggedIn{};
    bool mGameEndedNormally = false;
    bool mChosenFactory = false;
    int32_t mCaptainReconnectTries = 0;
    // The hidden status text of an internet session (the service's web
    // address while logged in).
    std::string mStatusWindow;
    GameDescription mStartDescription{};
    int32_t mStartState = 0;
    int32_t mMovedCount = 0;
    NetAddress mMyAddress{};
    NetAddress mCaptainAddress{};
    // The machine this one asked to join: the game's creator.
    NetAddress mCreatorAddress{};
    bool mCreatorKnown = false;
    // Rows of the frozen description that have moved to their new address.
    uint32_t mMovedRows = 0;
    // Pipes opened for a ping, closed with its reply (peers lock).
    std::set<QORMisc::SocketPipe*> mPingPipes;

    // The engine and the pipes it owns.
    std::unique_ptr<QORMisc::EasySocketEngine> mEngine;
    QORMisc::SocketPipe* mAuthPipe = nullptr;
    QORMisc::SocketPipe* mDirPipe = nullptr;
    QORMisc::SocketPipe* mEventPipe = nullptr;
    QORMisc::SocketPipe* mFactPipe = nullptr;
    std::array<QORMisc::SocketPipe*, 2> mRoutePipe{};
    QORMisc::SocketPipe* mLadAdSocket = nullptr;
    QORMisc::SocketPipe* mTimerPipe = nullptr;
    QORMisc::SocketPipe* mFirewallPipe = nullptr;
    QORMisc::SocketPipe* mFactPingPipe = nullptr;
    QORMisc::SocketPipe* mCaptainPipe = nullptr;
    QORMisc::SocketPipe* mListenPipe = nullptr;
    // Connections accepted on the game port and still open (main lock).
    std::set<QORMisc::SocketPipe*> mAccepted;

    int32_t mPingIndex = -1;
    uint32_t mBestPing = UINT32_MAX;
    int32_t mPingRounds = 0;
    std::map<uint64_t, QORMisc::SocketPipe*> mPeers;
    bool mLeaving = false;
    bool mIpx = false;
    int32_t mDatagramKind = QORMisc::SOCKET_UDP;
    int32_t mStreamKind = QORMisc::SOCKET_TCP;

    // Login material.
    std::unique_ptr<QORCrypt::EGPublicKey> mVerifierKey;
    std::unique_ptr<QORCrypt::EGPrivateKey> mPrivateKey;
    std::unique_ptr<QORAuth::Auth1PublicKeyBlock> mPubKeyBlock;
    std::unique_ptr<QORAuth::Auth1Certificate> mCertificate;
    int32_t mClockOffset = 0;
    bool mAuthPending = false;
    std::unique_ptr<QORCrypt::BFSymmetricKey> mAuthSessionKey;
    std::unique_ptr<QORCrypt::BFSymmetricKey> mDirSessionKey, mDirClientSecret;
    std::unique_ptr<QORCrypt::BFSymmetricKey> mFactSessionKey, mFactClientSecret;
    std::array<std::unique_ptr<QORCrypt::BFSymmetricKey>, 2> mRouteSessionKey, mRouteClientSecret;
    uint16_t mDirInSequence = 0, mDirOutSequence = 0, mDirSessionId = 0, mFactSessionId = 0;

    // Server lists and fail-over.
    int32_t mAuthTries = 0, mAuthIndex = 0, mDirTries = 0, mDirIndex = 0;
    int32_t mFactTries = 0, mFactIndex = 0, mFirewallTries = 0, mFirewallIndex = 0;
    std::u16string mRoomName, mRoomDescription, mRoomPassword;
    // Credentials kept for fail-over and refresh; never logged, wiped with the object.
    std::string mUserName, mPassword, mNewPassword;
    bool mCreateAccount = false;
    QORMsg::SMsgFactStartProcessUnicode mStartProcessMsg;
    QORMsg::MMsgRoutingRegisterClient mRegisterClientMsg;
    QORMsg::SMsgCommRegisterRequest mRegisterRequestMsg;
    bool mRegisterRoomPending = false;
    int32_t mFactCount = 0, mAuthCount = 0, mFirewallCount = 0, mEventCount = 0;
    std::array<QORMisc::SocketAddress, 10> mFactServers{}, mAuthServers{}, mFirewallServers{}, mEventServers{};
    std::array<uint16_t, 2> mClientId{};
    bool mClientListDone = false;
    std::array<QORMisc::SocketAddress, 2> mRouteAddress{};
    std::array<std::deque<uint8_t>, 2> mPending;
    QORCrypt::BFSymmetricKey mGameKey;

    std::recursive_mutex mMainLock, mPeersLock, mRoutingLock, mGamePacketsLock, mFactoryLock;

    uint16_t mEventSequence = 0;
    bool mLoginEventSent = false;
    int32_t mLoginTime = 0, mGameStartTime = 0;
};

// The listing of a chat room's game object: its data type is "OV" and the
// game's name (at most 31 UTF-16 units are kept), its data the advert.
// False for an object that is no game.
bool boreaGameListing(const std::string& type, const std::string& data, GameListing& listing);

// The requests that wait for a routing server's status reply, by the type
// of their message.
constexpr uint8_t BOREA_PENDING_CREATE = 9;
constexpr uint8_t BOREA_PENDING_DELETE = 11;
constexpr uint8_t BOREA_PENDING_RECONNECT = 30;
constexpr uint8_t BOREA_PENDING_RENEW = 34;
constexpr uint8_t BOREA_PENDING_REPLACE = 35;
// The service's web address, shown in the status text while logged in (a
// setting of the program; empty when it has none).
constexpr size_t BOREA_WEB_ADDRESS_CAPACITY = 128;
extern char boreaServiceWebAddress[BOREA_WEB_ADDRESS_CAPACITY];

// The wait from a certificate's issue to its refresh: two minutes before it
// expires, at least half a minute, and never beyond what a timer holds.
int32_t boreaRefreshDelayMs(uint32_t issueTime, uint32_t expireTime);

// The instance, or null.
extern BoreaInterface* gBorea;
