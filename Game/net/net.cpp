// Multiplayer state.
#include "net/net.h"

int32_t netMultiplayerGame = 0;
int32_t netLanGame = 0;
int32_t netMyPlayerIndex = 0;
int32_t netCaptainIndex = -1;
int32_t netPlayerCount = 0;
int32_t netGameStarted = 0;
int32_t netSyncOverrun = 0;
int32_t netRecording = 0;
int32_t netPlayback = 0;
int32_t netPlaybackTurbo = 0;
int32_t netGameLaunched = 0;
