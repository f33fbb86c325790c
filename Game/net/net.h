// Multiplayer state read by the core and the universe.
#pragma once
#include <cstdint>

// The state below back to no multiplayer game: at program start
// (mainProgramStart) and, once game end is built, at the end of every game;
// tests run it between cases.
void netGameReset();

// Nonzero while a multiplayer game (internet or LAN) is being set up or running.
extern int32_t netMultiplayerGame;
// Nonzero for a LAN game (else the game is routed through the service).
extern int32_t netLanGame;
// Index of the local player, of the captain, and the number of players.
extern int32_t netMyPlayerIndex;
extern int32_t netCaptainIndex;
extern int32_t netPlayerCount;
// Set when a skirmish, network or saved game is being started, until that
// game ends: a game launched from a lobby is then started only once, and a
// network game takes input and player menus only while it is set.
extern int32_t netGameStarted;
// The sync queue overflowed.
extern int32_t netSyncOverrun;
// Packet recording, playback, and its turbo mode.
extern int32_t netRecording;
extern int32_t netPlayback;
extern int32_t netPlaybackTurbo;
// The lobby has launched a game.
extern int32_t netGameLaunched;

// Set for a network game of one player.
extern int32_t netOnePlayerGame;
