// Multiplayer state.
#include "net/net.h"

int32_t netMultiplayerGame = 0;
