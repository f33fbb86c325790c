// In-game chat: the records and state its files share.
#pragma once
#include <cstdint>
#include <mutex>

#include "core/list.h"
#include "ingame/chat.h"

struct Region;
struct TimedCallback;
struct UicEdit;

constexpr int32_t CHAT_TEXT_BYTES = 256;
constexpr int32_t CHAT_NAME_BYTES = 20;
constexpr int32_t CHAT_PENDING_MAX = 40;
constexpr uint32_t CHAT_HISTORY_MAX = 200;
constexpr int32_t CHAT_PLAYERS = 8;

enum ChatKind : int32_t {
    CHAT_PUBLIC = 1,
    CHAT_PRIVATE = 2, // a whisper, to the allies, or to the local player alone
    CHAT_NOTICE = 3,
    CHAT_START_MARKER = 4,
    CHAT_END_MARKER = 5,
    CHAT_CONTINUATION = 6, // the rest of a wrapped line
};

enum ChatEntryMode : int32_t {
    CHAT_ENTRY_SAY = 1,
    CHAT_ENTRY_ALLIES = 2,
    CHAT_ENTRY_TRANSFER = 3,
};

struct ChatLine {
    ListNode node; // in the history; unused in the pending table
    char text[CHAT_TEXT_BYTES];
    char senderName[CHAT_NAME_BYTES];
    int32_t senderPlayer;
    int32_t kind;
    uint32_t colour; // of a notice or a continuation line
    int32_t indent;  // pixels, of a continuation line
};

// Per game: lines received and not yet in the history, under chatMutex;
// lines that found the table full since the last flush, and the received
// lines whose sound the flush plays.
extern ChatLine chatPending[CHAT_PENDING_MAX];
extern int32_t chatPendingCount;
extern int32_t chatPendingDropped;
extern int32_t chatPendingSounds;
extern std::mutex chatMutex;
// Per game: the history between its start and end markers, and its first
// line shown.
extern LinkedList chatHistory;
extern ListNode* chatView;
// Per game: received lines reach the chat; the entry is open, and for what.
extern int32_t chatActive;
extern int32_t chatEntryOpenFlag;
extern int32_t chatEntryMode;
// Per game: the rest of the chat's state.
struct ChatState {
    int32_t scrolledBack;
    TimedCallback* scrollTimer;
    int32_t transferTarget;
    UicEdit* entry;
    Region* entryScreen;
    Region* display;
    int32_t width; // of the display: lines wider are wrapped
    int32_t font;
};
extern ChatState chat;

// The interface sound of a received line.
constexpr uint32_t CHAT_SOUND_LINE_RECEIVED = 271;

// Inserts the record before the end marker, wrapping it when it is wider
// than the display; keeps the history at most CHAT_HISTORY_MAX records.
void chatHistoryAdd(ChatLine* line);
// A history record with the text, the sender and the kind.
ChatLine* chatLineNew(const char* text, const char* senderName, int32_t senderPlayer, int32_t kind, uint32_t colour);
// The player's name of the game set-up, "&" marks left out.
void chatPlayerName(int32_t player, char* out, size_t capacity);
// Marks the display for a redraw, when there is one.
void chatDisplayDirty();
// Closes the open entry.
void chatEntryClose();
// The display atom's draw callback, and the entry atom's callback.
struct FibAtom;
void ChatTextDraw(FibAtom* atom, Region* region);
void InGameChatEntry(const char* name, FibAtom* atom);
