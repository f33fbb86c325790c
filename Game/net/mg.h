// Internet lobby: its event queue and task, its screen switcher, start-up and
// entering and leaving, and the entry functions through which the glue's
// service thread hands it events.
//
// The service thread never touches the front end: its entry functions only
// pack an event into a fixed-size record of mgEventQueue, or set a request
// (screen change, game start) under a mutex.  mgTask, every 0.25 s on the
// main thread, applies them.
#pragma once
#include <atomic>
#include <cstdint>
#include <mutex>

#include "core/msgqueue.h"
#include "net/chatroom.h"
#include "net/netglue.h"

struct Region;

// ---- lobby state --------------------------------------------------------------

// The LAN lobby is active (the network layer's LAN-game flag, which the
// universe and the game's end read too); logged in to the service (also set
// by the glue's thread); this machine has created or joined a game.
extern int32_t& mgLanMode;
extern std::atomic<int32_t> mgOnline;
extern int32_t mgInGameSetup;
// The name of a game object this machine left behind as captain (UTF-16):
// the chat-room machine deletes it once reconnected.
extern uint16_t mgLeftGameName[NETGLUE_GAME_NAME_CHARS];

// The description and scenario as the captain's set-up screen found them,
// given back when it leaves the option pages with Back.
struct MgSetupCopy {
    GameDescription description;
    int32_t scenario;
    bool valid;
};
extern MgSetupCopy mgSetupCopy;
// The lobby shows and takes the resource times in whole minutes.
constexpr uint32_t MG_TICKS_PER_MINUTE = 960;
constexpr int32_t MG_GAME_PASSWORD_CAPACITY = 18;

// ---- events -------------------------------------------------------------------

constexpr uint32_t MG_EVENT_QUEUE_BYTES = 50000;
constexpr size_t MG_NAME_BYTES = 20;
constexpr size_t MG_CHAT_BYTES = 280;
constexpr size_t MG_STATUS_BYTES = 128;
constexpr int32_t MG_CHAT_CHARS = 255;

enum MgEventType : uint16_t {
    MG_EVENT_USER = 1,
    MG_EVENT_USER_LEFT = 2,
    MG_EVENT_ROOM_CHAT = 3,
    MG_EVENT_PING = 4,
    MG_EVENT_STATUS = 5,
    MG_EVENT_PLAYER_ROW = 6,
    MG_EVENT_GAME_CHAT = 7,
    MG_EVENT_DISSOLVED = 8,
    MG_EVENT_GAME_ADDED = 9,
    MG_EVENT_GAME_REMOVED = 10,
    MG_EVENT_GAME_CHANGED = 11,
    MG_EVENT_CONNECTION_LOST = 13,
    MG_EVENT_KICKED = 15,
};

// The records (in-process only; each type has one size).
struct MgEventUser {
    uint16_t type;
    char name[MG_NAME_BYTES];
    uint32_t clientId;
};
struct MgEventUserLeft {
    uint16_t type;
    uint32_t clientId;
};
constexpr uint32_t MG_CHAT_PUBLIC = 1, MG_CHAT_WHISPERED = 2, MG_CHAT_NOTICE = 3;
struct MgEventChat {
    uint16_t type; // room chat or game chat
    char text[MG_CHAT_BYTES];
    uint32_t kind;   // room: public, whispered, notice; game: 1 all or allies, 2 to this player
    uint32_t sender; // room: client id; game: player index
};
struct MgEventPing {
    uint16_t type;
    uint32_t address; // the first word of the answering address
    uint32_t port;
    uint32_t ping;
};
struct MgEventStatus {
    uint16_t type;
    char text[MG_STATUS_BYTES];
};
struct MgEventRow {
    uint16_t type;
    char name[MG_NAME_BYTES];
    uint32_t baseColor;
    uint32_t stripeColor;
    uint32_t colorsPicked;
    uint32_t race;
    uint32_t row;
    uint32_t count; // the rows of the set this one belongs to
};
struct MgEventGame {
    uint16_t type; // added, removed, changed
    GameListing listing;
};
struct MgEventPlain {
    uint16_t type; // dissolved, connection lost, kicked
};

// The internet lobby's queue.
extern MsgQueue mgEventQueue;
// Applies one record that mgTask drained: a status line goes to the
// Connecting screen's list while it exists.
void mgEventDispatch(const uint8_t* record, uint32_t size);

// This user's client id in the chat room (set by mgRoomRegistered).
extern uint32_t mgMyClientId;

// ---- entry functions of the service thread ----------------------------------

void mgRoomRegistered(int32_t status, uint32_t clientId);
void mgUserListed(const char* name, uint32_t clientId);
void mgUserArrived(const char* name, uint32_t clientId);
void mgUserDeparted(uint32_t clientId);
// length is the text's byte length (UTF-16).
void mgChatReceived(uint32_t senderId, int32_t isPrivate, int32_t unused, uint32_t length, const uint16_t* text);
void mgPingReplyReceived(const NetAddress& address, uint32_t value);
void mgPostStatusText(const char* text);
void mgPostPlayerRows();
// A chat packet (its bytes) inside a game set-up or game.
void mgPostGameChat(const uint8_t* packet, uint32_t size);
void mgGameDissolved();
void mgGameAdded(const GameListing& listing);
void mgGameRemoved(const GameListing& listing);
void mgGameChanged(const GameListing& listing);
void mgChatDisconnected();
void mgKickedOut();
void mgJoinGranted();
void mgJoinDenied();
void mgGameCreated();
void mgGameExists();
void mgShowConnectingScreen();
// The captain starts the game: the description with the computer players'
// races to all (kind 64), the game object marked started, the game running.
// The glue calls it on the service thread once every player has moved.
void mgStartGameNow();
// Kind 64: the captain started the game.  0 when refused (not a whole
// description, or no row of this machine).
int32_t mgGameStartReceived(const uint8_t* bytes, uint32_t size);
void mgServiceDown();
void mgDirectoryFailed();
void mgFactoryFailed();
void mgChatConnectFailed();

// ---- login, accounts and the patch (13.124) ------------------------------

// The request to the auth servers outstanding.
enum MgAuthAction : int32_t {
    MG_AUTH_NONE = -1,
    MG_AUTH_LOGIN = 1,
    MG_AUTH_NEW_ACCOUNT = 2,
    MG_AUTH_CHANGE_PASSWORD = 3,
};
extern std::atomic<int32_t> mgAuthAction;
// The answer to a login, new account or password change: 1 when the glue
// should try no further auth server, 0 when it should fail over.
int32_t mgAuthReplyReceived(int32_t status);
// The patch download's state, written by its thread: the status (0 running,
// 1-10 failures), bytes received and in all, finished, and the player's abort.
struct MgPatchState {
    std::atomic<int32_t> status{0};
    std::atomic<int32_t> received{0};
    std::atomic<int32_t> total{0};
    std::atomic<int32_t> finished{0};
    std::atomic<int32_t> abort{0};
};
extern MgPatchState mgPatch;
void mgPatchProgressReset();
void mgPatchProgressSet(int32_t received, int32_t total);
void mgPatchStatusSet(int32_t status);
void mgPatchFinished();

// A name of the ban list (filled by the chat commands); the glue refuses
// its joins.
bool mgBanned(const char* name);

// ---- requests (service thread to mgTask) -----------------------------------

// A screen-change request for mgTask: screen and mode as mgShowScreen takes them.
void mgScreenRequest(int32_t screen, int32_t mode);
// The game-start request, for both lobbies.
extern std::mutex mgStartMutex;
extern int32_t mgStartRequested;
// The screen Cancel of the Connecting screen returns to (also set by the
// glue's thread).
extern std::atomic<int32_t> mgCancelScreen;

// ---- task, start-up, screens ------------------------------------------------

// One run of the lobby's task (tests run it one step at a time).
void mgTaskStep();
void mgStartup();
void mgShutdown();
// Enters the internet lobby: from the main menu (reconnect 0) or after an
// internet game (1).
void mgEnterScreens(int32_t reconnect);
void mgEndOnlineSession();

// Screen numbers of the switcher.
enum MgScreen : int32_t {
    MG_CONNECTION_METHOD = 0,
    MG_INTERNET_LOGIN = 1,
    MG_PASSWORD_CHANGE = 2,
    MG_LAN_LOGIN = 3,
    MG_CONNECTING = 4,
    MG_NEW_ACCOUNT = 5,
    MG_CHANNEL_CHAT = 6,
    MG_AVAILABLE_CHANNELS = 7,
    MG_PLAYER_OPTIONS = 8,
    MG_CREATE_CHANNEL = 9,
    MG_AVAILABLE_GAMES = 10,
    MG_PLAYER_WAIT = 11,
    MG_CAPTAIN_WAIT = 12,
    MG_BASIC_OPTIONS = 13,
    MG_ADVANCED_OPTIONS = 14,
    MG_RESOURCE_OPTIONS = 15,
    MG_BASIC_OPTIONS_CHANGE = 16,
    MG_ADVANCED_OPTIONS_CHANGE = 17,
    MG_RESOURCE_OPTIONS_CHANGE = 18,
    MG_BASIC_OPTIONS_VIEW = 19,
    MG_ADVANCED_OPTIONS_VIEW = 20,
    MG_RESOURCE_OPTIONS_VIEW = 21,
    MG_SKIRMISH_BASIC = 22,
    MG_SKIRMISH_ADVANCED = 23,
    MG_SKIRMISH_RESOURCE = 24,
    MG_GAME_PASSWORD = 25,
    MG_ROOM_PASSWORD = 26,
    MG_QUIT_QOR = 27,
    MG_MESSAGE_BOX = 28,
    MG_DOWNLOAD_PATCH = 29,
    MG_DOWNLOADING_PATCH = 30,
    MG_LLAN_LOGIN = 31,
    MG_LCHANNEL_CHAT = 32,
    MG_LPLAYER_OPTIONS = 33,
    MG_LAVAILABLE_GAMES = 34,
    MG_LPLAYER_WAIT = 35,
    MG_LCAPTAIN_WAIT = 36,
    MG_LQUIT_QOR = 40,
    MG_LMESSAGE_BOX = 41,
    MG_LGAME_PASSWORD = 42,
    MG_CHOOSE_SERVER = 43,
    MG_SCREEN_COUNT = 44,
};
// Modes of mgShowScreen: open on top (pop-ups), close the top one first, or
// (any other) close every screen above the bottom one first.
constexpr int32_t MG_MODE_POPUP = 0;
constexpr int32_t MG_MODE_REPLACE = 1;
constexpr int32_t MG_MODE_CLOSE_TOP = 10;
// The switcher's state: the current and previous screens (-1: none).
extern int32_t mgCurrentScreen;
extern int32_t mgPreviousScreen;
// Shows screen (-1: none) in a mode; see the modes above.  A screen number
// of 44 or more, or 37-39, is a fatal error.
void mgShowScreen(int32_t screen, int32_t mode);
// The screen's name in the screen file.
const char* mgScreenName(int32_t screen);

// The message box's two texts (at most 255 characters each; null: empty).
constexpr size_t MG_MESSAGE_BYTES = 256;
extern char mgMessageText1[MG_MESSAGE_BYTES];
extern char mgMessageText2[MG_MESSAGE_BYTES];
void mgSetMessageTexts(const char* first, const char* second);
// Stores the texts and opens "Message_Box" directly (where no lobby screen
// is current); without the lobby's screen file (a front end of tests) only
// the texts are kept.
void mgShowMessageBox(const char* first, const char* second = nullptr);

// Removes control characters, the double quote, the apostrophe and DEL from
// the player name; characters of 128 and above stay.
void mgSanitisePlayerName(char* name);
