// Entering and leaving the internet lobby, the connection-method screen and
// the quit prompts.
#include "Win32/borea.h"
#include "core/debug.h"
#include "core/lang.h"
#include "core/mainoptions.h"
#include "net/chatroom.h"
#include "net/lg.h"
#include "ingame/mr.h"
#include "net/mg.h"
#include "net/mgchat.h"
#include "net/mglocal.h"
#include "net/net.h"
#include "ui/fe.h"

// Per session: the LAN protocol chosen (0 IPX, 1 TCP/IP) and the ones
// available (bit 1 IPX, bit 2 TCP/IP).
int32_t mgLanProtocol = 1;
int32_t mgLanProtocols;

void mgSanitisePlayerName(char* name)
{
    char* out = name;
    for (const char* in = name; *in != '\0'; ++in) {
        const auto c = static_cast<unsigned char>(*in);
        if (c >= 32 && c != '"' && c != '\'' && c != 127) {
            *out++ = char(c);
        }
    }
    *out = '\0';
}

// What entering and leaving the lobby clear: the captain and set-up flags
// and the chat limit.
static void mgGameSetupForget()
{
    netIsCaptainBeforeStart = 0;
    mgInGameSetup = 0;
    netglueChatLimit = 0;
}

// The lists of a lobby visit: the room's and the games'.
static void mgLobbyListsFree()
{
    mgRoomListFree();
    chatLinesFree(&mgRoomChat);
    mgRoomUsersFree();
    mgGameListsFree();
}

void mgEnterScreens(int32_t reconnect)
{
    if (!feStarted) {
        // A game played without the front end (tests, a headless node).
        debugWarningPrintf(__FILE__, __LINE__, "mgEnterScreens: no front end");
        return;
    }
    mgScreenFilesLoad();
    gameDescription.flag &= uint16_t(~GAME_CLOSED);
    mgSanitisePlayerName(PlayerName);
    mgGameSetupForget();
    mgLobbyListsFree();
    mgStatusLinesFree();
    netglueDescriptionClearName();
    if (reconnect) {
        netMultiplayerGame = 1;
        mgOnline = 1;
        mgShowScreen(MG_CONNECTING, MG_MODE_REPLACE);
        mgCancelScreen = MG_CHANNEL_CHAT;
        uint16_t name[NETGLUE_GAME_NAME_CHARS], description[NETGLUE_GAME_NAME_CHARS];
        chatRoomName(name);
        chatRoomDescription(description);
        chatRoomJoin(name, description);
    } else {
        mgOnline = 0;
        mgShowScreen(MG_CONNECTION_METHOD, MG_MODE_REPLACE);
    }
    mgTaskContinue();
}

void mgEndOnlineSession()
{
    mgTaskPause();
    mgGameSetupForget();
    mgLobbyListsFree();
    if (mgCurrentScreen != -1) {
        mgShowScreen(-1, MG_MODE_REPLACE); // the lobby's screens, when one is up
    }
}

// The call a control gets as its screen opens or closes.
static bool mgControlBuilt(const FibAtom* atom)
{
    return (atom->status & (FAS_CREATING | FAS_DELETING)) != 0;
}

void MG_ConnectionBack(const char*, FibAtom* atom)
{
    if (mgControlBuilt(atom)) {
        return;
    }
    mgEndOnlineSession();
    feScreenOpen(mrGameRegion, "Main_game_screen");
    mgCurrentScreen = -1;
}

void MG_Skirmish(const char*, FibAtom* atom)
{
    if (mgControlBuilt(atom)) {
        return;
    }
    gameDescription.numPlayers = 1;
    gameDescription.numComputers = 1;
    netUseTcpIp = 1;
    mgLanMode = 0;
    mgShowScreen(MG_SKIRMISH_BASIC, MG_MODE_REPLACE);
}

void MG_InternetQOR(const char*, FibAtom* atom)
{
    if (mgControlBuilt(atom)) {
        return;
    }
    gameDescription.numComputers = 0;
    mgLanMode = 0;
    netIsCaptainBeforeStart = 0;
    mgInGameSetup = 0;
    netUseTcpIp = 1;
    netglueValidVersionsClear(); // the directory of this session sends its own list
    if (boreaStartup(0, 1)) {
        mgShowScreen(MG_INTERNET_LOGIN, MG_MODE_REPLACE);
    } else {
        mgSetMessageTexts(langStrings[strNoInternetTCPIP], nullptr);
        mgShowScreen(MG_MESSAGE_BOX, MG_MODE_POPUP);
    }
}

void MG_LANIPX(const char*, FibAtom* atom)
{
    if (mgControlBuilt(atom)) {
        return;
    }
    mgLanMode = 1;
    mgLanProtocols = (boreaCheckProtocol(1, 0) ? 2 : 0) | (boreaCheckProtocol(1, 1) ? 4 : 0);
    const int32_t chosen = mgLanProtocol == 0 ? 2 : 4;
    if ((mgLanProtocols & chosen) == 0) {
        mgLanProtocol = mgLanProtocol == 0 ? 1 : 0;
    }
    netUseTcpIp = mgLanProtocol;
    mgEndOnlineSession();
    lgEnterScreens(0);
}

void MG_FirewallButton(const char* name, FibAtom* atom)
{
    if (atom->status & FAS_CREATING) {
        feRadioStateSet(name, FirewallDetect);
    } else if ((atom->status & FAS_DELETING) == 0) {
        FirewallDetect = atom->value;
    }
}

void MG_BackToLogin(const char*, FibAtom* atom)
{
    if (!mgControlBuilt(atom)) {
        mgShowScreen(MG_QUIT_QOR, MG_MODE_POPUP);
    }
}

// Leaves a game set-up (the captain dissolves it) and waits for the glue to
// finish, or else shuts the glue down.
static void mgLeaveService()
{
    if (mgInGameSetup) {
        if (netIsCaptainBeforeStart) {
            netglueCaptainLeave(1);
        } else {
            netglueLeaveGame(1);
        }
        boreaWaitShutdownReady();
    } else {
        boreaShutdown();
    }
}

void MG_YesQuitQOR(const char*, FibAtom* atom)
{
    if (mgControlBuilt(atom)) {
        return;
    }
    mgOnline = 0;
    mgLeaveService();
    mgShowScreen(MG_CONNECTION_METHOD, MG_MODE_REPLACE);
}

void LG_BackToLogin(const char*, FibAtom* atom)
{
    if (!mgControlBuilt(atom)) {
        mgShowScreen(MG_LQUIT_QOR, MG_MODE_POPUP);
    }
}

// From the LAN lobby back to the connection-method screen.
static void lgBackToInternetLobby()
{
    mgShowScreen(-1, MG_MODE_REPLACE);
    lgLeaveScreens();
    mgLanMode = 0;
    netUseTcpIp = 1;
    mgEnterScreens(0);
}

void LG_YesQuitQOR(const char*, FibAtom* atom)
{
    if (mgControlBuilt(atom)) {
        return;
    }
    mgLeaveService();
    lgBackToInternetLobby();
}

void LG_BackToConnection(const char*, FibAtom* atom)
{
    if (mgControlBuilt(atom)) {
        return;
    }
    boreaShutdown();
    lgBackToInternetLobby();
}
