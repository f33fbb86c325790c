// Chat of the internet lobby: chat lines and their wrapping, the room's
// users, the ignore and ban lists, whispers by name prefix, the chat
// commands of the five languages and the entry line's completion and Enter.
//
// Everything runs on the main thread except mgBanned, which the glue's
// service thread asks while it admits a joining player.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/list.h"
#include "render/color.h"

struct UicListWindow;
struct UicListItem;
struct UicEdit;

// ---- chat lines ------------------------------------------------------------

enum LobbyChatKind : int32_t {
    CHAT_LINE_PUBLIC = 1,
    CHAT_LINE_WHISPER = 2,
    CHAT_LINE_NOTICE = 3,
    CHAT_LINE_CONTINUED = 4,
    CHAT_LINE_PLAIN = 5,
};
constexpr size_t CHAT_LINE_TEXT_BYTES = 256;
constexpr size_t CHAT_LINE_SENDER_BYTES = 40;
constexpr uint32_t MG_ROOM_CHAT_LINES = 300;

struct LobbyChatLine {
    ListNode node;
    char text[CHAT_LINE_TEXT_BYTES];
    char senderName[CHAT_LINE_SENDER_BYTES]; // empty for notices
    int32_t kind;
    ColorRGBA color; // continuations: the colour of the line they continue
    uint32_t source; // the sender's client id (room) or player index (game)
    int32_t indent;
    UicListItem* item; // in the list window, while it exists
};

// A chat list with its window (null while none exists), its wrap width and
// its most lines (0: no limit).
struct ChatLineList {
    LinkedList lines;
    UicListWindow* window;
    int32_t wrapWidth;
    uint32_t maxLines;
};
extern ChatLineList mgRoomChat;
extern ChatLineList mgGameChat;

// The width of the first n characters of a text in the current font.
using ChatWidthFn = int32_t (*)(const char* text, int32_t n);
// Where a text that does not fit into room pixels breaks: the line takes
// *end characters and the next starts at *next (after a dropped blank).
// Returns false when the whole text fits.
bool chatLineBreak(const char* text, int32_t room, ChatWidthFn width, int32_t* end, int32_t* next);
// The width of a line's name part with one blank.
int32_t chatLineNameWidth(const LobbyChatLine& line, ChatWidthFn width);
// Appends a line (copied; kind, texts, colour and source as given) to the
// list, wrapping its text into continuation lines, dropping the oldest lines
// beyond the list's most and inserting into its window when it exists.
void chatLineAdd(ChatLineList* list, const LobbyChatLine& line, ChatWidthFn width);
// Gives the list its window (null: none): the wrap width follows the
// window's width less the margin (lines stored before the first window are
// wrapped to it with the width function), every stored line gets its item and
// the newest lines show.
void chatLinesWindowSet(ChatLineList* list, UicListWindow* window, int32_t wrapMargin, ChatWidthFn width);
// Draws a line of a room's chat (or the LAN chat): its name part, then its
// text, in the colours of its kind.
struct PrimRect;
void chatRoomLineDraw(PrimRect* rect, UicListItem* item);
// The room-chat colour of a line kind.
ColorRGBA chatRoomColor(int32_t kind);
// Widths in the room chat's font.
int32_t mgRoomChatWidth(const char* text, int32_t n);
// Wraps again the lines added while the list had no wrap width (none of them
// was wrapped then).
void chatLinesWrap(ChatLineList* list, ChatWidthFn width);
void chatLinesFree(ChatLineList* list);
// Pages the list's window up or down by the page key its entry reported.
void chatLinesPage(ChatLineList* list, const UicEdit* entry);

// ---- users, ignore and ban lists -------------------------------------------

constexpr size_t MG_USER_NAME_BYTES = 20;
struct LobbyUser {
    ListNode node;
    char name[MG_USER_NAME_BYTES];
    uint32_t clientId;
};
extern LinkedList mgRoomUsers;
extern UicListWindow* mgUserWindow;
// Adds a user unless one of that name is listed.
void mgRoomUserAdd(const char* name, uint32_t clientId);
void mgRoomUserRemove(uint32_t clientId);
const LobbyUser* mgRoomUserById(uint32_t clientId);
void mgRoomUsersFree();

// Names compared without regard to case, in their first 18 characters.
bool mgIgnored(const char* name);
// Toggles a name: true when it is now on the list.
bool mgIgnoreToggle(const char* name);
bool mgBanToggle(const char* name);
void mgIgnoreBanListsFree();
// Frees the room chat, the game chat, the users, the rooms and the ignore and ban lists
// (a new login).
void mgChatListsFree();

// ---- whispers, commands, the entry line ------------------------------------

enum ChatPlace : int32_t {
    CHAT_IN_ROOM = 0,
    CHAT_IN_GAME = 1,
};
// The names a whisper can go to: the room's users or the game's players.
std::vector<std::string> chatCandidates(ChatPlace place);
// The one candidate that the text after "/" (every "&" removed) names by
// prefix, or -1.
int32_t chatUserByPrefix(const char* text, const std::vector<std::string>& names);

using ChatCommandFn = void (*)(const char* argument, char* reply, size_t capacity);
struct ChatCommand {
    const char* name;
    ChatCommandFn handler; // null ends a table
    bool takesName;
    bool captain;
    bool room;
    bool game;
};
// The table of the current language (chosen by chatCommandsSelect).
extern const ChatCommand* chatCommands;
void chatCommandsSelect(int32_t language);
// The allowed command that a text starting with "!" runs, or null.
const ChatCommand* chatCommandFind(const char* text, ChatPlace place);
// Runs the command of a text that chatCommandFind matched; the reply may be
// empty.
void chatCommandRun(const ChatCommand* command, const char* text, char* reply, size_t capacity);
// Completes the entry while typing (whisper names, command words and the
// name after a command); true when the entry changed.
bool chatCommandComplete(char* entry, size_t capacity, ChatPlace place);

// What Enter on the room chat's entry does with its text; the entry is
// emptied by the caller.
void mgRoomChatEnter(const char* text);
// The queue's records of users, departures, room chat and a lost
// connection: true when the record was one of them.
bool mgChatEventApply(const uint8_t* record, uint32_t size);

// ---- rooms -----------------------------------------------------------------

// Joins a room (UTF-16 names): the game, room chat and user lists are freed
// and Connecting shows with Cancel back to Available_Channels.
void mgJoinRoom(const uint16_t* name, const uint16_t* description);
// Creates a room: nothing for a name under 2 characters; a message and no
// request for a name the directory lists or, when protected, a password
// pair under 2 characters or unequal.  False when nothing was asked.
bool mgCreateRoom(const char* name, const char* description, bool isProtected, const char* password,
                  const char* confirmation);
// A protected room: remembered, and Room_Password opens over the list.
void mgRoomPasswordAsk(const uint16_t* name, const uint16_t* description);
// The password typed for the remembered room: the room is joined with it;
// false without a remembered room of at least 2 characters.
bool mgRoomPasswordGiven(const char* password);

// The rooms of Available_Channels (UTF-16 names), in step with the room
// array: rooms gone from it leave, counts and flags follow, new ones are
// appended.
constexpr uint32_t MG_ROOM_PROTECTED = 0x100;
struct LobbyRoom {
    ListNode node;
    uint16_t name[32];
    uint16_t description[32];
    uint32_t flags;
    int32_t clientCount;
};
extern LinkedList mgRoomList;
extern UicListWindow* mgRoomWindow;
void mgRoomListUpdate();
void mgRoomListFree();
// Ends the room list's timed directory requests.
void mgRoomRefreshStop();
// Joins a room of the list, through the password prompt when protected.
void mgRoomChoose(const LobbyRoom* room);
