// Map download: stand-in until the module is built.  Each call is logged;
// the files to send or receive are a count that the caller sets.
#pragma once
#include <cstdint>

void autodownloadmapInit();
void autodownloadmapFree();

// Files still to send (the captain) or to receive (a joining player).
extern int32_t autodownloadmapFilesMissing;

// Sets the map to check and its player count (or range, low and high).
void autodownloadmapSetLevel(const char* mapName, int32_t lowPlayers, int32_t highPlayers);
// 1 when files of the map are missing.
int32_t autodownloadmapNeeded();
// Lists the map's files for sending.
void autodownloadmapListFiles();
// Sends one file.
void autodownloadmapSendNextFile();
// 1 when every announced file has arrived.
int32_t autodownloadmapAllReceived();
// Progress from 0 to 1.
float autodownloadmapReceivedFraction();
float autodownloadmapSentFraction();
// Sets the per-player download status text.
void autodownloadmapStatusText();
// The download hook (empty).
void autodownloadmapNothing();
// A map-file packet (the glue's thread).
void autodownloadmapPacketReceived(const uint8_t* packet, uint32_t size);

// The map download back to none.
void autodownloadmapReset();
