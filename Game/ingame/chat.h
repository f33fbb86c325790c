// In-game chat of a network game: a few lines of text in the upper part of
// the game view over a history of at most 200 lines, typed in the small
// screens "Say_Chatting_Screen" (to everybody) and "Allies_Chatting_Screen"
// (to the allies, or an amount of resource units for a player) of
// "FEMan\Game_Chat.fib".  A text "/name ..." is whispered to that player.
//
// Threads: chatLineReceive and chatNoticeAdd may run on the network service
// thread; they only fill a pending table under a lock, which the universe
// task moves into the history on the main thread (chatPendingFlush).
// Everything else is the main thread's.
#pragma once
#include <cstddef>
#include <cstdint>

// Tunables, per program ("Tweak.script"): the colours of public lines (and
// the history's ends), private lines and the private marker; the seconds
// between two scroll steps; the lines shown, the prompt included, which is
// also the paging step.
extern uint32_t gcGameNormalChatColor;
extern uint32_t gcGamePrivateChatColor;
extern uint32_t gcGameWhisperedColor;
extern float GC_SCROLL_TIME;
extern int32_t maxlines;

// Game start and end of a network game (or a played-back one). The end drops
// the lines received since the last flush, so none reaches the next game.
void chatInit();
void chatExit();
// Program end: frees the display region kept between games and the screens.
void chatShutdown();

// A chat packet of another player whose text at byte 36 was made 8-bit.
// Any thread.
void chatLineReceive(const uint8_t* packet, uint32_t size);
// Adds a notice line in the colour (packed RGBA, red in the low byte).
// Any thread.
void chatNoticeAdd(const char* text, uint32_t colour);
// Moves the lines received since the last call into the history (universe task).
void chatPendingFlush();

// Opens the entry: to everyone, or to the allies only.
void chatEntryOpen(int32_t alliesOnly);
// Opens the allies' entry for an amount of resource units to give the player.
void chatTransferEntryOpen(int32_t player);
// Nonzero while a chat entry is open.
int32_t chatEntryIsOpen();

// Paging through the history (multiplayer only) and back to the newest line.
void chatHistoryPageBack();
void chatHistoryPageForward();
void chatHistoryScrollReset();
// Nonzero while the history is scrolled back from its newest line.
int32_t chatScrolledBack();

// The player whose name the text "/prefix" begins uniquely (ASCII case
// ignored, "&" marks of the names left out), or -1.
int32_t chatPlayerPrefixMatch(const char* text);
// Copies source leaving out every "&"; the copy is terminated within capacity.
void chatAmpersandsStrip(char* destination, size_t capacity, const char* source);
