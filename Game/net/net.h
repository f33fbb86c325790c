// Multiplayer state read by the core.
#pragma once
#include <cstdint>

// Nonzero while a multiplayer game (internet or LAN) is being set up or running.
extern int32_t netMultiplayerGame;
