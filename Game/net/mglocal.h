// What the lobbies' files share among themselves.
#pragma once
#include <cstddef>
#include <cstdint>
#include <mutex>

#include "core/msgqueue.h"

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

// The internet lobby's fonts, by use (the LAN lobby has one more, its
// protocol label).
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
};
int32_t mgFont(MgFont font);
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
