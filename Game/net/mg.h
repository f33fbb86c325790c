// Internet lobby: stand-in until the module is built; each call is only logged.
#pragma once
#include <cstdint>

// Launches the internet lobby task (every 0.25 s), paused.
void mgStartup();
void mgShutdown();
// The chat room's routing-server connection closed (service thread).
void chatRoomClosed();
