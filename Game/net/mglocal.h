// What the lobbies' files share among themselves.
#pragma once
#include <cstddef>
#include <cstdint>
#include <mutex>

#include "core/list.h"
#include "core/msgqueue.h"
#include "net/mg.h"
#include "net/netglue.h"
#include "render/color.h"

struct FibAtom;
struct PrimRect;
struct Region;
struct UicListItem;
struct UicListWindow;

// Copies a text (null: empty) into a field, cut and ended within it.
void mgTextCopy(char* out, size_t capacity, const char* text);
// A lobby's screen-change request, set by the service thread.
struct MgScreenRequest {
    std::mutex mutex;
    bool pending = false;
    int32_t screen = -1;
    int32_t mode = 0;
};
extern MgScreenRequest mgScreenChange, lgScreenChange;
void mgScreenRequestPut(MgScreenRequest* request, int32_t screen, int32_t mode);
// Shows the requested screen, if one is pending, and clears the request.
void mgScreenRequestApply(MgScreenRequest* request);
// Takes the game-start request: when one was pending, the player count and
// the running flag are set and true is returned (the lobby is then left).
bool mgStartRequestTake();
// Hands every waiting record of a queue, one heap copy at a time, to the
// handler (null: drops them).
void mgQueueDrain(MsgQueue* queue, void (*handler)(const uint8_t* record, uint32_t size));
// Queues one player-row record of type per row of the description (the
// rows' own effects on this machine's player index, colours and count
// included), under the queue's lock.
void mgRowsPut(MsgQueue* queue, uint16_t type);
// Queues the game-chat record of a chat packet.
void mgChatPacketPut(MsgQueue* queue, const uint8_t* packet, uint32_t size);

// The lobbies' fonts, by use: the internet lobby's, then the one more of the
// LAN lobby, its protocol label.
enum MgFont : int32_t {
    MG_FONT_LIST_OF_GAMES,
    MG_FONT_CHAT_WINDOW,
    MG_FONT_USER_NAME,
    MG_FONT_CURRENT_CHANNEL,
    MG_FONT_CHANNEL_LIST_TITLE,
    MG_FONT_CHANNEL_LIST,
    MG_FONT_GAME_LIST_TITLE,
    MG_FONT_GAME_CHAT,
    MG_FONT_GAME_USER_NAME,
    MG_FONT_CURRENT_GAME,
    MG_FONT_OPTIONS,
    MG_FONT_CONNECTING,
    MG_FONT_MESSAGE_BOX,
    MG_FONTS,
    MG_FONT_LAN_PROTOCOL = MG_FONTS,
};
// The height of one of the lobbies' fonts.
int32_t mgFontHeight(MgFont font);
// Selects one of the lobbies' fonts for its own life and puts the previous
// one back: every text of the lobbies' screens is drawn in a font chosen so,
// and a list window draws in whatever font is current, so each row and
// heading chooses its own.  The font is the LAN lobby's while LAN mode is on,
// else the internet lobby's.
class MgFontSelection {
public:
    explicit MgFontSelection(MgFont font);
    ~MgFontSelection();
    MgFontSelection(const MgFontSelection&) = delete;
    MgFontSelection& operator=(const MgFontSelection&) = delete;

private:
    int32_t previous;
};
// A plain list window of the atom (null when it has none): no heading, one
// line per item in the font's height.
UicListWindow* mgListWindowConfigure(FibAtom* atom, MgFont font, void (*draw)(PrimRect*, UicListItem*));
// A selectable list window of the atom (null when it has none) under a
// heading line (clicks on it go to headingClick, when given): the heading
// and the rows in the heights of their own fonts.
UicListWindow* mgHeadedListConfigure(FibAtom* atom, MgFont headingFont, void (*headingDraw)(PrimRect*),
                                     void (*headingClick)(Region*, int32_t), MgFont rowFont,
                                     void (*rowDraw)(PrimRect*, UicListItem*));
// Acquires the internet lobby's fonts (start-up).
void mgFontsAcquire();
// Loads the internet lobby's screen files, once (not when their screens are
// known already, as a front end of tests gives them).
void mgScreenFilesLoad();
struct Region;
// The internet lobby's task (paused while the lobby is not entered).
void mgTaskContinue();
void mgTaskPause();

// Callbacks of the lobbies' screens shared by both.
struct FibAtom;
void MG_DrawMessageBox(FibAtom* atom, Region* region);
void MG_MessageOk(const char* name, FibAtom* atom);
void MG_ConnectionBack(const char* name, FibAtom* atom);
void MG_Skirmish(const char* name, FibAtom* atom);
void MG_InternetQOR(const char* name, FibAtom* atom);
void MG_LANIPX(const char* name, FibAtom* atom);
void MG_FirewallButton(const char* name, FibAtom* atom);
void MG_BackToLogin(const char* name, FibAtom* atom);
void MG_YesQuitQOR(const char* name, FibAtom* atom);
void LG_BackToLogin(const char* name, FibAtom* atom);
void LG_YesQuitQOR(const char* name, FibAtom* atom);
void LG_BackToConnection(const char* name, FibAtom* atom);
// Registers the internet lobby's callback and draw callback tables.
void mgCallbacksRegister();
// The LAN protocol chosen (0 IPX, 1 TCP/IP) and the ones available (bit 1
// IPX, bit 2 TCP/IP).
extern int32_t mgLanProtocol;
extern int32_t mgLanProtocols;

// The game set-up pages' controls.
void MG_StartingFleet(const char* name, FibAtom* atom);
void MG_BountySize(const char* name, FibAtom* atom);
void MG_StartingResources(const char* name, FibAtom* atom);
void MG_StartShip(const char* name, FibAtom* atom);
void MG_LastMotherShip(const char* name, FibAtom* atom);
void MG_CaptureCapitalShip(const char* name, FibAtom* atom);
void MG_Hyperspace(const char* name, FibAtom* atom);
void MG_AlliedVictory(const char* name, FibAtom* atom);
void MG_ResearchEnabled(const char* name, FibAtom* atom);
void MG_UnitCapsEnabled(const char* name, FibAtom* atom);
void MG_NoFuelBurn(const char* name, FibAtom* atom);
void MG_CratesEnabled(const char* name, FibAtom* atom);
void MG_HarvestingEnabled(const char* name, FibAtom* atom);
void MG_ResourceInjections(const char* name, FibAtom* atom);
void MG_ResourceLumpSum(const char* name, FibAtom* atom);
void MG_PasswordProtected(const char* name, FibAtom* atom);
void MG_ResourceInjectionInterval(const char* name, FibAtom* atom);
void MG_ResourceInjectionAmount(const char* name, FibAtom* atom);
void MG_ResourceLumpSumInterval(const char* name, FibAtom* atom);
void MG_ResourceLumpSumAmount(const char* name, FibAtom* atom);
void MG_GamePassword(const char* name, FibAtom* atom);
void MG_GamePasswordConfirm(const char* name, FibAtom* atom);
void MG_BasicOptions(const char* name, FibAtom* atom);
void MG_AdvancedOptions(const char* name, FibAtom* atom);
void MG_ResourceOptions(const char* name, FibAtom* atom);
void MG_BackFromOptions(const char* name, FibAtom* atom);
void MG_GameType(const char* name, FibAtom* atom);
void MG_PickGameType(const char* name, FibAtom* atom);
void MG_NumberOfComputers(FibAtom* atom, Region* region);
void MG_AddCPUOpponent(FibAtom* atom, Region* region);
void MG_RemoveCPUOpponent(FibAtom* atom, Region* region);

// The text of a named entry of the top screen ("" when it has none).
const char* mgEntryText(const char* name);

// The room chat's screen.
void MG_ChatHistoryWindow(const char* name, FibAtom* atom);
void MG_UserNameWindow(const char* name, FibAtom* atom);
void MG_ChatTextEntry(const char* name, FibAtom* atom);
void MG_ViewChannels(const char* name, FibAtom* atom);
void MG_ViewGames(const char* name, FibAtom* atom);
void MG_CurrentChannel(FibAtom* atom, Region* region);
// Creating a room and leaving the room screens.
void MG_CreateChannel(const char* name, FibAtom* atom);
void MG_CreateChannelNow(const char* name, FibAtom* atom);
void MG_BackToAvailableChannels(const char* name, FibAtom* atom);
void MG_BackFromRoomPassword(const char* name, FibAtom* atom);
void MG_BackToChannelChat(const char* name, FibAtom* atom);
void MG_ChannelNameEntry(const char* name, FibAtom* atom);
void MG_ChannelDescriptionEntry(const char* name, FibAtom* atom);
void MG_ChannelPasswordEntry(const char* name, FibAtom* atom);
void MG_ChannelConfirmEntry(const char* name, FibAtom* atom);
void MG_ChannelProtected(const char* name, FibAtom* atom);
void MG_RoomPasswordEntry(const char* name, FibAtom* atom);
void MG_GoRoomPassword(const char* name, FibAtom* atom);
void MG_ListOfChannels(const char* name, FibAtom* atom);
void MG_JoinChannel(const char* name, FibAtom* atom);
void MG_ChangeColors(const char* name, FibAtom* atom);
void MG_SetColorsNow(const char* name, FibAtom* atom);
void MG_BackFromPlayerOptions(const char* name, FibAtom* atom);

// Login, accounts, the Connecting screen and the patch prompts.
void MG_NameEntry(const char* name, FibAtom* atom);
void MG_PasswordEntry(const char* name, FibAtom* atom);
void MG_PasswordField(const char* name, FibAtom* atom);
void MG_LaunchQOR(const char* name, FibAtom* atom);
void MG_ChangePassword(const char* name, FibAtom* atom);
void MG_ChangePasswordBack(const char* name, FibAtom* atom);
void MG_ChangePasswordNow(const char* name, FibAtom* atom);
void MG_NewAccount(const char* name, FibAtom* atom);
void MG_NewAccountBack(const char* name, FibAtom* atom);
void MG_CreateNewAccountNow(const char* name, FibAtom* atom);
void MG_BackToConnection(const char* name, FibAtom* atom);
void MG_ConnectingStatus(const char* name, FibAtom* atom);
void MG_ConnectingCancel(const char* name, FibAtom* atom);
void MG_YesDownloadPatch(const char* name, FibAtom* atom);
void MG_AbortDownloadPatch(const char* name, FibAtom* atom);
void MG_DrawPatchProgress(FibAtom* atom, Region* region);
// A line of the Connecting screen's status list (dropped while it does not exist).
void mgStatusLineAdd(const char* text);
// Empties the status list.
void mgStatusLinesFree();
// A localised text formatted with one integer; a text that is not such a
// format is followed by the number.
struct MgFormattedText {
    char text[256];
};
MgFormattedText mgFormatted(int32_t key, int32_t value);

// ---- the game set-up that both lobbies share ----------------------------------
// (the LAN lobby registers the callbacks below under its own names and hands
// its player-row and game-chat records to the same handlers)

// One player of the game being set up: its player-row record (name ended
// within its field).
struct MgGameUser {
    ListNode node;
    MgEventRow row;
};
// The players of the current set of rows, and those of the set before, kept
// while a new set arrives so that arrivals and departures can be announced.
extern LinkedList mgGameUsers;
extern LinkedList mgGameUsersPrevious;
// The players' list window of the waiting screen (null while none exists).
extern UicListWindow* mgGameUserWindow;
// A player-row record: row 0 starts a new set (the window emptied, the
// scenario of the description selected); the last row of a set announces in
// the game chat who has left and who has joined.
void mgPlayerRowApply(const MgEventRow& row);
void mgGameUsersFree();
// A game-chat record: a line from the player of the sender's index, in that
// player's base colour (nothing when no such player is listed).
void mgGameChatApply(const MgEventChat& chat);
// A line of the game chat (kind as LobbyChatKind; sender empty for notices).
void mgGameChatLineAdd(int32_t kind, const char* sender, const char* text, ColorRGBA color);
// What Enter on the game chat's entry does: a whisper to one of the game's
// players, a chat command (when commands is set), or a line to all others.
void mgGameChatEnter(const char* text, bool commands);
// The game chat's entry: capacity, completion while typing and Enter.
void mgGameChatEntryProcess(FibAtom* atom, bool commands);

// The waiting screens (Captain_Wait, Player_Wait).
void MG_GameChatWindow(const char* name, FibAtom* atom);
void MG_GameUserName(const char* name, FibAtom* atom);
void MG_GameChatTextEntry(const char* name, FibAtom* atom);
void MG_CurrentGame(FibAtom* atom, Region* region);
void MG_ViewDetails(const char* name, FibAtom* atom);
void MG_SetupGame(const char* name, FibAtom* atom);
void MG_LeaveGame(const char* name, FibAtom* atom);
void MG_StartGame(const char* name, FibAtom* atom);

// One game of a game list: its listing, its last ping (-1: not measured) and
// its list item.  The LAN lobby's game nodes begin with one.
struct MgGameEntry {
    ListNode node;
    GameListing listing;
    int32_t ping;
    UicListItem* item;
};
// Game-list columns and the sort of a list (column, 1 ascending or -1).
enum MgGameColumn : int32_t {
    MG_GAME_COLUMN_NAME,
    MG_GAME_COLUMN_PING,
    MG_GAME_COLUMN_PLAYERS,
    MG_GAME_COLUMN_MAP,
};
struct MgGameSort {
    int32_t column = MG_GAME_COLUMN_NAME;
    int32_t order = 1;
    float clickedAt = -1.0f; // game time of the last heading click
};
bool mgGameInProgress(const GameListing& listing);
// The scenario name of the advert's tail (narrowed), and its password (UTF-16).
void mgGameMapName(const GameListing& listing, char* out, size_t capacity);
size_t mgGamePassword(const GameListing& listing, uint16_t* out, size_t capacity);
// Below zero when a comes first by the column, above when b does; an open game
// and a game in progress always compare equal.
int32_t mgGameEntryCompare(const MgGameEntry& a, const MgGameEntry& b, int32_t column);
// A heading click on a column: the same column again reverses the order.
void mgGameListSort(UicListWindow* list, MgGameSort* sort, int32_t column);
// The column under an x offset from the list's left edge (-1: none).
int32_t mgGameColumnAt(int32_t x, bool pingColumn);
// The status text of a row (-1: none): in progress, other version, protected.
int32_t mgGameStatusKey(const GameListing& listing);
ColorRGBA mgGameRowColor(const GameListing& listing, bool selected);
// A sortable list's heading: the column, its text and its offset from the
// list's left edge after one blank.  The sorted column's heading carries a
// triangle for the order and shows in its highlight colour for 0.3 s after
// its click.
struct MgHeading {
    int32_t column;
    int32_t key;
    int32_t x;
};
void mgListHeadingDraw(PrimRect* rect, const MgGameSort& sort, const MgHeading* headings, int32_t count);
// Draws a game list's heading and a row (with or without the ping column).
void mgGameHeadingDraw(PrimRect* rect, const MgGameSort& sort, bool pingColumn);
void mgGameRowDraw(PrimRect* rect, const MgGameEntry& entry, bool selected, bool pingColumn);
// Puts an entry's item into a window: open games selectable at the head,
// games in progress at the end.
void mgGameItemInsert(UicListWindow* list, MgGameEntry* entry);

// What joining a game takes: refused (own game, other version), at once, or
// the password prompt.
enum MgJoinVerdict : int32_t {
    MG_JOIN_OWN_GAME,
    MG_JOIN_OTHER_VERSION,
    MG_JOIN_NOW,
    MG_JOIN_ASK_PASSWORD,
};
MgJoinVerdict mgJoinCheck(const GameListing& listing);
// Whether the typed text, widened, equals the game's password.
bool mgGamePasswordMatches(const GameListing& listing, const char* typed);
// This machine's join request (colours, race, firewall byte, name).
void mgJoinRequestBuild(PlayerOptions* options);

// A refusal of creating a game: its two message texts (-1: none).
struct MgRefusal {
    int32_t first = -1;
    int32_t second = -1;
    bool refused() const { return first >= 0; }
};
// The name must have 2 characters, the player be in a chat room (when asked
// for), a protected game's password 2 characters.
MgRefusal mgCreateRefusal(bool needRoom);
// Row 0 becomes this machine, one player; the scenario names are copied.
void mgRowZeroFill(bool withFirewall);
// Starting: 0 when enough players are present, -1 without any row, else
// the least count to name in the refusal.
int32_t mgStartShortfall();
// The closed bit and the computer players' races (random stream 0).
void mgStartDescriptionClose();

// The internet lobby's games: the chat room's game objects (in the order
// they came) and the window of Available_Games while it exists.
extern LinkedList mgGameList;
extern UicListWindow* mgGameWindow;
// A game object added, removed or replaced (the record's type).
void mgGameListApply(uint16_t type, const GameListing& listing);
void mgGameListFree();
// The game list with its ping round, the game players lists and the game chat.
void mgGameListsFree();
// The queue's records of pings, player rows, game chat, game objects,
// dissolution and kicks: true when the record was one of them.
bool mgGamesEventApply(const uint8_t* record, uint32_t size);
// A ping reply: the games pinged at that address and the servers of that
// IPv4 address take its value.
void mgPingApply(const MgEventPing& ping);
void mgServerPingApply(uint32_t address, uint32_t ping);
// Joins a game (Connecting shows while the captain answers).
void mgJoinGame(const GameListing& listing);
// The game's name, narrowed into out.
void mgGameNameNarrow(char* out, size_t capacity);
// The current scenario's level pattern and display name into the description.
void mgScenarioNamesCopy();

// Starting: the start handshake through a factory server (its 6-byte
// address) or none, and the captain's start on the main thread, which
// mgStartGameNow asks for from the service thread; the task takes it.
void mgStartWith(const uint8_t* server);
void mgCaptainStart();
bool mgCaptainStartTake();

// The ping round of Available_Games (a new round drops the one running).
void mgPingRoundStart();
void mgPingRoundStop();

// The servers of ChooseServer, in step with the server array.
struct MgServerEntry {
    ListNode node;
    uint16_t name[NETGLUE_GAME_NAME_CHARS];
    uint16_t description[NETGLUE_GAME_NAME_CHARS];
    uint32_t load;
    uint32_t uptime; // seconds
    uint32_t ping;   // 0: not measured
    uint8_t address[6]; // the port big-endian, then the IPv4 bytes
    UicListItem* item;
};
extern LinkedList mgServerList;
extern UicListWindow* mgServerWindow;
NetAddress mgServerAddress(const uint8_t address[6]);
void mgServerListUpdate();
void mgServerListFree();
// A heading click: the same column again reverses the order.
void mgServerListSort(UicListWindow* list, int32_t column);

// Available_Games, creating a game, and ChooseServer.
void MG_ListOfGames(const char* name, FibAtom* atom);
void MG_PingAllGames(const char* name, FibAtom* atom);
void MG_SeeDetails(const char* name, FibAtom* atom);
void MG_JoinGame(const char* name, FibAtom* atom);
void MG_GamePasswordEntry(const char* name, FibAtom* atom);
void MG_GoPassword(const char* name, FibAtom* atom);
void MG_BackFromPassword(const char* name, FibAtom* atom);
void MG_ListOfGamesBack(const char* name, FibAtom* atom);
void MG_CreateGame(const char* name, FibAtom* atom);
void MG_CreateGameNow(const char* name, FibAtom* atom);
void MG_GameNameTextEntry(const char* name, FibAtom* atom);
void MG_ChooseScenario(const char* name, FibAtom* atom);
void MG_ListOfServers(const char* name, FibAtom* atom);
void MG_GoChooseServer(const char* name, FibAtom* atom);
void MG_CancelChooseServer(const char* name, FibAtom* atom);
