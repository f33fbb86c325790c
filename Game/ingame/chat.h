// In-game chat: stand-in until the module is built; each call is only logged.
#pragma once

// Moves chat lines received while loading into the chat history.
void chatPendingFlush();
#include <cstdint>
// Adds a system line to the in-game chat history.  Stand-in: the last line
// is kept for tests.
void chatNoticeAdd(const char* text, uint32_t colour);
extern char chatLastNotice[160];

// In-game chat of a network game: start and end.
void chatInit();

void chatExit();

// Nonzero while the chat history is scrolled back from its newest line.
int32_t chatScrolledBack();
// Back to the newest line; a page of lines back or forward.
void chatHistoryScrollReset();
void chatHistoryPageBack();
void chatHistoryPageForward();
// Opens the chat entry (to everyone, or to the allies only).
void chatEntryOpen(int32_t alliesOnly);
// Opens the allies' chat entry in resource-transfer mode for the player.
void chatTransferEntryOpen(int32_t player);

// A chat packet of another player whose text at byte 36 is 8-bit; the
// stand-in drops it.
void chatLineReceive(const uint8_t* packet, uint32_t size);
