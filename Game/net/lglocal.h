// What the LAN lobby's files share: the lists built from what the lobby
// hears (users, games, chat) with their expiry timers and list windows, the
// viewed and the dissolved game, and the lobby's screen callbacks.
//
// Everything here belongs to the main thread: the advertisements reach it
// only through lgEventQueue.
#pragma once
#include <cstdint>

#include "core/list.h"
#include "core/perftimer.h"
#include "net/mgchat.h"
#include "net/mglocal.h"
#include "net/netglue.h"

// ---- the lists -----------------------------------------------------------------

constexpr size_t LG_USER_NAME_BYTES = 20;
struct LanUser {
    ListNode node;
    char name[LG_USER_NAME_BYTES];
    PerfTimer expiry; // restarted by each of the user's advertisements
    NetAddress address;
};
// A game heard: a game list's entry (first, so that the game lists' rows,
// order and items serve it), the captain's description as last advertised
// and the timer its advertisements restart.
struct LanGame {
    MgGameEntry entry;
    GameDescription description;
    PerfTimer expiry;
};
extern LinkedList lgUsers;
extern LinkedList lgGames;
extern ChatLineList lgChat;
// The windows (null while their screen is closed).
extern UicListWindow* lgUserWindow;
extern UicListWindow* lgGameWindow;
// The chat wraps at this width until its window exists (then the window's
// width minus 20).
constexpr int32_t LG_CHAT_WRAP_WIDTH = 364;

// A user advertisement: the user of that name and machine has its timer
// restarted, or is added.
void lgUserHeard(const char* name, const NetAddress& address);
// A game advertisement's listing and description: the entry of that game
// name has its timer restarted and takes both, or a new entry is added
// (open games at the head of the window, games in progress at the end).
void lgGameHeard(const GameListing& listing, const GameDescription& description);
// The entry of that game name leaves the list (and its window).
void lgGameForget(const uint16_t name[NETGLUE_GAME_NAME_CHARS]);
LanGame* lgGameFind(const uint16_t name[NETGLUE_GAME_NAME_CHARS]);
// Users and games whose timers ran out leave their lists.
void lgListsExpire();
// Frees the users, games and chat (the windows keep no items of them).
void lgListsFree();
// A chat line (sender, text, kind) into the LAN chat, wrapped.
void lgChatLineAdd(int32_t kind, const char* sender, const char* text);

// ---- the viewed and the dissolved game -----------------------------------------

// The game whose options See Details shows (empty name: none) and the
// machine that advertises it.
struct LgViewedGame {
    uint16_t name[NETGLUE_GAME_NAME_CHARS];
    NetAddress captain;
};
extern LgViewedGame lgViewedGame;
// The options part of a captain's description (everything before the
// player rows) replaces this machine's, its own choices backed up first;
// a view page that shows them is refreshed.
void lgOptionsTake(const GameDescription& options);
// The name of a game the captain dissolved: its advertisements are ignored
// until the end of the lobby task's run.
extern uint16_t lgDissolvedName[NETGLUE_GAME_NAME_CHARS];

// Applies one record of the LAN queue.
void lgEventDispatch(const uint8_t* record, uint32_t size);

// ---- screens -------------------------------------------------------------------

// The LAN lobby's fonts: the internet lobby's, then the protocol label's
// (MgFontSelection selects them).
int32_t lgFont(int32_t font);
// Acquires the fonts (start-up).
void lgFontsAcquire();
// The LAN session runs: the user advertises itself, the task runs and the
// screen shows.
void lgSessionBegin(int32_t screen);
// The LAN message box (screen 41) with its two texts (null: empty).
void lgMessageShow(const char* first, const char* second);

// Login.
void LG_NameEntry(const char* name, FibAtom* atom);
void LG_LanProtocalButton(const char* name, FibAtom* atom);
void LG_LaunchLAN(const char* name, FibAtom* atom);
void LG_Protocal(FibAtom* atom, Region* region);
// Chat and users.
void LG_ChatHistoryWindow(const char* name, FibAtom* atom);
void LG_UserNameWindow(const char* name, FibAtom* atom);
void LG_ChatTextEntry(const char* name, FibAtom* atom);
// This player's chat advertisement (kind 2): a whisper to the addressee,
// or a public line (no addressee); the text cut to 255 characters.
void lgChatAdvertisement(uint8_t (&datagram)[LAN_AD_CHAT_BYTES], bool whisper, const char* addressee, const char* text);
// What Enter on the chat entry does with its text: a whisper to another
// machine is broadcast and shown, one to this player only shown; a public
// line is broadcast and shown when it comes back.
void lgChatEnter(const char* text);
// Games.
void LG_ListOfGames(const char* name, FibAtom* atom);
void LG_JoinGame(const char* name, FibAtom* atom);
void LG_GamePasswordEntry(const char* name, FibAtom* atom);
void LG_GoPassword(const char* name, FibAtom* atom);
void LG_BackFromPassword(const char* name, FibAtom* atom);
void LG_SeeDetails(const char* name, FibAtom* atom);
// The game highlighted in the list window, or null.
const LanGame* lgSelectedGame();
// Joins a chosen game: refused for this machine's own game or another
// version, through the password prompt when protected, else at once.
void lgJoinChosen(const LanGame* game);
// The password typed for the game chosen: the join goes ahead when it is
// the game's, else the message; true when joining.
bool lgPasswordGiven(const char* typed);
// The game set-up.
void LG_LeaveGame(const char* name, FibAtom* atom);
void LG_StartGame(const char* name, FibAtom* atom);
