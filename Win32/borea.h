// The game's entry points into the online-service glue (Win32/boreainterface.h).
//
// boreaStartup makes the one glue object for an internet or a LAN session
// and starts its thread; while it is started, the scheduler's pump hook
// (core/task.h) services the glue's sockets before every task it considers.
// boreaShutdown stops and deletes it and takes the hook back.  The entry
// points that act on the object do nothing without one.  Main thread.
#pragma once
#include <atomic>
#include <cstdint>

#include "net/netglue.h"

// Set while the glue is started: the main thread services its sockets.
extern std::atomic<int32_t> boreaPumpOn;
// Set when the last peer connection of a session that is being left has closed.
extern std::atomic<int32_t> boreaShutdownReady;

// Opens the service log and makes the object for a LAN (lan) or internet
// session over TCP/IP (ip) or IPX; an object already made only has the flags
// set.  Sets netMultiplayerGame and the pump, clears the ready flag and the
// chat room.  0 when no socket of the protocol can be bound (IPX never can
// here), and no object is left.
int32_t boreaStartup(int32_t lan, int32_t ip);
// 1 when a temporary object of the mode can bind its stream socket; 0 (and
// no test) while an object exists.
int32_t boreaCheckProtocol(int32_t lan, int32_t ip);
// Closes the service log, stops the thread and deletes the object; clears
// netMultiplayerGame, the pump and the ready flag (also without an object).
void boreaShutdown();
// Services the sockets for up to about one second, until the ready flag is
// set, then boreaShutdown.
void boreaWaitShutdownReady();
// Services every socket pipe of the glue once.
int32_t boreaServicePipes();
// This machine's address (zeros without an object).
void boreaGetMyAddress(NetAddress* out);
// A start handshake that waits for the players returns to its start.
void boreaCancelGameStart();
bool boreaBehindFirewall();
// The 8 bytes of the game session key.
void boreaSetGameKey(const uint8_t key[8]);
// The key's bytes, or null without an object.
const uint8_t* boreaGetGameKey();
// Closes the chat room's routing-server connection.
void boreaCloseRoutingConnection();

// The game is over or left: no captain; in IP mode the glue's game resets.
void boreaResetGame();
// The game objects of the chat room's routing server: the game's name
// (UTF-16), its advert (not for delete) and, for a replace, whether only the
// lifetime is renewed.
void boreaRequestCreateGame(const uint16_t* name, const uint8_t* advert, uint32_t size);
void boreaRequestDeleteGame(const uint16_t* name);
void boreaRequestReplaceGame(const uint16_t* name, const uint8_t* advert, uint32_t size, int32_t renew);
// The last message of a game set-up being left (transport kind and body),
// then the glue's teardown.
void boreaLeaveGame(uint8_t kind, const uint8_t* bytes, uint32_t size);
// Chat to the whole room or to chosen clients (byte length, UTF-16 text).
void boreaSendChatBroadcast(uint32_t length, const uint16_t* text);
void boreaSendChatWhisper(const uint16_t* clientIds, uint32_t count, uint32_t length, const uint16_t* text);
// One LAN advertisement datagram.
void boreaSendLanBroadcast(const uint8_t* bytes, uint32_t size);
// The start handshake (true when the game may start now; chosenFactory
// null or the 6-byte address of the factory server the captain chose), a
// direct connection to a player, and a ping of a game's host (kind 2) or a
// listed server (kind 4).
bool boreaCheckGameStart(const uint8_t* chosenFactory);
void boreaConnectToClient(const NetAddress& address);
void boreaSendPing(const NetAddress& address, int32_t kind);
// Transport messages (Win32/boreapacketmsg.h) to one player's
// machine, to every player of the game, to a player after connecting to it
// first, and to every player but this machine (also before the game runs);
// 1 when every message went out.
int32_t boreaSendPacketToPlayer(const NetAddress& address, uint8_t kind, const uint8_t* bytes, uint32_t size);
int32_t boreaBroadcastPacket(uint8_t kind, const uint8_t* bytes, uint32_t size);
int32_t boreaConnectAndSendPacket(const NetAddress& address, uint8_t kind, const uint8_t* bytes, uint32_t size);
int32_t boreaSendPacketToAllOthers(uint8_t kind, const uint8_t* bytes, uint32_t size);
// A directory listing (nothing when skip is set).
void boreaRequestDirectory(int32_t skip);
// The chat room's routing server: start one for the current room's name and
// description through a factory (1 when the request went out), or connect
// to the room's, as the player; the room password is UTF-16 (empty: none).
int32_t boreaStartRoutingServer(const uint16_t* password);
void boreaConnectToRoutingServer(const uint16_t* password);
// Requests to the auth servers: a login, a new account, a password change
// (narrow texts); the answer comes back through mgAuthReplyReceived.
void boreaLogin(const char* name, const char* password);
void boreaCreateAccount(const char* name, const char* password);
void boreaChangePassword(const char* name, const char* oldPassword, const char* newPassword);
// Downloads the file at path on the first patch server into the local file.
int32_t boreaGetPatch(const char* path, const char* localFile);
