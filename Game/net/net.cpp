// Multiplayer state.
#include "net/net.h"

// Per game: set by netGameReset.
int32_t netMultiplayerGame;
int32_t netLanGame;
int32_t netMyPlayerIndex;
int32_t netCaptainIndex;
int32_t netPlayerCount;
int32_t netGameStarted;
int32_t netSyncOverrun;
int32_t netRecording;
int32_t netPlayback;
int32_t netPlaybackTurbo;
int32_t netGameLaunched;
int32_t netOnePlayerGame;

void netGameReset()
{
    netMultiplayerGame = 0;
    netLanGame = 0;
    netMyPlayerIndex = 0;
    // Player 0 is a valid index, so -1 stands for no captain. The command layer tests for a
    // negative value and then holds back its command, chat and loading progress packets.
    netCaptainIndex = -1;
    netPlayerCount = 0;
    netGameStarted = 0;
    netSyncOverrun = 0;
    netRecording = 0;
    netPlayback = 0;
    netPlaybackTurbo = 0;
    netGameLaunched = 0;
    netOnePlayerGame = 0;
}
