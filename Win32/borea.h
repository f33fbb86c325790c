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
