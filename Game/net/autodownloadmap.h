// Automatic map download: a multiplayer level that is not in the game's
// archives (one the game's creator keeps as loose files) is sent by player 0
// to every other player while the game loads, one file per universe step,
// before anybody reads the level.
//
// MapFilePacket (type 0xF11E), little-endian:
//    0 u16 type          4 u32 file size       20 u16 path length n (with its zero)
//    2 u16 sender        8 12 zero bytes        22 u16 zero
//   24 u16 number of files in the whole transfer
//   26 n   the path relative to the data folder ("Multiplayer\..."), zero-terminated
//   26 + n the file's bytes
//
// Threads: packets arrive on the glue's thread and are only queued there;
// the files are checked against the archives and written on the main thread
// by the load sequence's polls (autodownloadmapNothing, AllReceived,
// ReceivedFraction).
#pragma once
#include <cstdint>

constexpr uint32_t AUTODOWNLOADMAP_HEAD_SIZE = 26;
// Files above this size are never listed, sent or accepted.
constexpr uint32_t AUTODOWNLOADMAP_FILE_MAX = 64000;
// Longest names of the state (with their zero).
constexpr uint32_t AUTODOWNLOADMAP_NAME = 100;

// Start-up, shutdown and game end.
void autodownloadmapInit();
void autodownloadmapFree();
void autodownloadmapReset();

// Once when the level load starts: player 0 passes the level's name pattern
// (one %d: the number of players) and the lowest and highest player counts
// whose variants it sends; the others the game description's pattern and 0,
// 0.  A download is needed when the level of this player count is not in the
// archives and more than one player plays.
void autodownloadmapSetLevel(const char* levelName, int32_t players, int32_t lowest, int32_t highest);
int32_t autodownloadmapNeeded();
// Player 0: lists the files of 1 to 64000 bytes in the level folder of every
// player count from lowest to highest (names beginning with "." and names
// holding ".mdb" are left out).
void autodownloadmapListFiles();
// The number of files listed.
int32_t autodownloadmapListedCount();
// Broadcasts the next listed file; true once every listed file has been sent
// (also when none was listed).
bool autodownloadmapSendNextFile();
void autodownloadmapSendAll();

// A map-file packet from the receive dispatcher (the glue's thread; also
// before the game loads).  Only player 0's packets are taken, and only on
// other machines.
void autodownloadmapPacketReceived(const uint8_t* packet, uint32_t size);
// Every announced file has arrived.
int32_t autodownloadmapAllReceived();
// received / announced and sent / listed; 0 before the first file.
float autodownloadmapReceivedFraction();
float autodownloadmapSentFraction();
// Files received (written or failed) and written.
int32_t autodownloadmapReceivedCount();

// The local player's status line of the loading screen: the localised text
// that says the map is being sent (player 0) or received; empty before.
void autodownloadmapStatusText();
const char* autodownloadmapStatus();
// The download phase's step hook: writes the files that arrived.
void autodownloadmapNothing();

// A map-file packet taken apart; false when it does not hold itself: shorter
// than its head, a path that is empty, not zero-terminated within its
// length, absolute, with a ".." part, a '/' or ':' in it, not beginning with
// "Multiplayer\" or naming a folder, or a file above 64000 bytes or past the
// packet's end.
struct AutodownloadmapFile {
    uint16_t sender;
    uint16_t fileCount;
    const char* path;
    const uint8_t* bytes;
    uint32_t size;
};
bool autodownloadmapPacketParse(const uint8_t* packet, uint32_t size, AutodownloadmapFile* file);
