// LAN lobby: start-up and shutdown, entering and leaving, and its task: the
// user and game advertisements, the screen-change and start requests and
// the queue.
#include "net/lg.h"
#include "net/lglocal.h"

#include "Win32/borea.h"
#include "core/calllog.h"
#include "core/mainoptions.h"
#include "core/mem.h"
#include "core/perftimer.h"
#include "core/task.h"
#include "core/tweakfiles.h"
#include "net/mg.h"
#include "net/mglocal.h"
#include "net/net.h"
#include "render/fontreg.h"
#include "ui/fe.h"
#include "ui/fefib.h"

#include <cstdio>

// Runs the LAN lobby from program start to shutdown. Startup makes the event queue and launches a
// task that stays suspended until lgSessionBegin resumes it. While it runs, each step sends due
// advertisements, expires the lists, applies screen and start requests, then drains the queue into
// lgEventDispatch. Entering the lobby first clears what an earlier session left behind; leaving it
// suspends the task again and frees the lists. lgStartup has to come before both, since they use
// the queue, the timers and the task handle.
int32_t lgSessionActive;

// Per program: the task, the fonts and the screen file; per session the
// advertisement timers.
static TaskHandle lgTask = -1;
// lgFontsAcquire fills this by position and lgFont reads it unchecked, so an index must lie
// between 0 and MG_FONTS inclusive.
static FontHandle lgFonts[MG_FONTS + 1];
static const char LG_SCREEN_FILE[] = "FEMan\\Multiplayer_LAN_Game.fib";
static FibFile* lgScreenFile;
static PerfTimer lgUserAdTimer;
static PerfTimer lgGameAdTimer;

static void LG_GameChatTextEntry(const char*, FibAtom* atom)
{
    mgGameChatEntryProcess(atom, false); // no chat commands on a LAN
}

// Ties the callback names to their handlers; the null row ends the table. Rows with an MG_ handler
// reuse the code shared with the other lobby, and one handler may serve several names, as
// MG_MessageOk does. lgProtocolButtonsSet searches for "LG_LanProtocalButton" by the same
// spelling, so the two must change together.
static const FeCallbackRow lgCallbacks[] = {
    {MG_NameEntry, "LG_NameEntry"},
    {LG_LanProtocalButton, "LG_LanProtocalButton"},
    {LG_LaunchLAN, "LG_LaunchLAN"},
    {LG_BackToConnection, "LG_BackToConnection"},
    {LG_BackToLogin, "LG_BackToLogin"},
    {LG_YesQuitQOR, "LG_YesQuitQOR"},
    {MG_MessageOk, "LG_DontQuitQOR"},
    {MG_MessageOk, "LG_MessageOk"},
    {LG_ChatHistoryWindow, "LG_ChatHistoryWindow"},
    {LG_UserNameWindow, "LG_UserNameWindow"},
    {LG_ChatTextEntry, "LG_ChatTextEntry"},
    {LG_ListOfGames, "LG_ListOfGames"},
    {LG_JoinGame, "LG_JoinGame"},
    {LG_GamePasswordEntry, "LG_GamePasswordEntry"},
    {LG_GoPassword, "LG_GoPassword"},
    {LG_BackFromPassword, "LG_BackFromPassword"},
    {LG_SeeDetails, "LG_SeeDetails"},
    {MG_CreateGame, "LG_CreateGame"},
    {MG_ChangeColors, "LG_ChangeColors"},
    {MG_SetColorsNow, "LG_SetColorsNow"},
    {MG_BackFromPlayerOptions, "LG_BackFromPlayerOptions"},
    {LG_CreateGameNow, "LG_CreateGameNow"},
    {MG_GameNameTextEntry, "LG_GameNameTextEntry"},
    {MG_ChooseScenario, "LG_ChooseScenario"},
    {MG_StartingFleet, "LG_StartingFleet"},
    {MG_BasicOptions, "LG_BasicOptions"},
    {MG_AdvancedOptions, "LG_Advanced"},
    {MG_ResourceOptions, "LG_Resource"},
    {MG_BackFromOptions, "LG_BackFromOptions"},
    {MG_SetupGame, "LG_SetupGame"},
    {MG_ViewDetails, "LG_ViewDetails"},
    {MG_GameChatWindow, "LG_GameChatWindow"},
    {MG_GameUserName, "LG_GameUserName"},
    {LG_GameChatTextEntry, "LG_GameChatTextEntry"},
    {LG_LeaveGame, "LG_LeaveGame"},
    {LG_StartGame, "LG_StartGame"},
    {nullptr, nullptr},
};

static const FeDrawCallbackRow lgDrawCallbacks[] = {
    {LG_Protocal, "LG_Protocal"},
    {MG_CurrentGame, "LG_CurrentGame"},
    {MG_DrawMessageBox, "LG_DrawMessageBox"},
    {nullptr, nullptr},
};

int32_t lgFont(int32_t font)
{
    return lgFonts[font];
}

// This user's advertisement (kind 0): this machine's address and the name.
static void lgUserAdvertise()
{
    // The zero fill also sets the kind: byte 12 stays 0, which marks a user advertisement, while
    // lgGameAdvertise writes its own kind there.
    uint8_t datagram[LAN_AD_USER_BYTES] = {};
    std::memcpy(datagram, netglueMyAddress.bytes, sizeof netglueMyAddress.bytes);
    // The limit of 20 includes the terminator, so a name longer than 19 characters is cut.
    std::snprintf(reinterpret_cast<char*>(datagram + LAN_AD_HEAD_BYTES), 20, "%s", PlayerName);
    boreaSendLanBroadcast(datagram, sizeof datagram);
}

// The captain's game advertisement (kind 1): the listing and the description.
static void lgGameAdvertise()
{
    uint8_t datagram[LAN_AD_GAME_BYTES] = {};
    std::memcpy(datagram, netglueMyAddress.bytes, sizeof netglueMyAddress.bytes);
    datagram[12] = uint8_t(LAN_AD_GAME);
    netglueListingEncode(lanGameListing, datagram + LAN_AD_HEAD_BYTES);
    // Held while the description is encoded, so a thread that changes it under the same mutex
    // cannot leave half old and half new options in the datagram.
    std::lock_guard<std::recursive_mutex> lock(netglueDescriptionMutex);
    netglueDescriptionEncode(gameDescription, datagram + LAN_AD_HEAD_BYTES + NETGLUE_LISTING_BYTES);
    boreaSendLanBroadcast(datagram, sizeof datagram);
}

// The order matters at the end: the queue is drained after a start request has been handled, and
// the dissolved name is cleared after the drain.
void lgTaskStep()
{
    if (perfTimerCheckExpired(&lgUserAdTimer)) {
        perfTimerRestart(&lgUserAdTimer);
        lgUserAdvertise();
    }
    if (netIsCaptainBeforeStart && mgInGameSetup) {
        // The timer is started here on the first step that finds this machine captain of a game in
        // set-up, so creating a game needs no timer call of its own.
        if (!lgGameAdTimer.enabled) {
            perfTimerStart(&lgGameAdTimer, LAN_ADVERTISE_GAME_TIME);
        }
        if (perfTimerCheckExpired(&lgGameAdTimer)) {
            perfTimerRestart(&lgGameAdTimer);
            lgGameAdvertise();
        }
    }
    lgListsExpire();
    mgScreenRequestApply(&lgScreenChange);
    if (mgStartRequestTake()) {
        // This suspends the task from within its own step; the lines below still belong to the
        // current step.
        lgLeaveScreens();
    }
    mgQueueDrain(&lgEventQueue, lgEventDispatch);
    // gameDissolved sets this name during the drain so that advertisements of the dead game queued
    // behind it are ignored. Cleared here, it cannot hide a new game of the same name in later
    // steps.
    lgDissolvedName[0] = 0;
}

static void lgTaskBody()
{
    for (;;) {
        lgTaskStep();
        taskYield();
    }
}

void lgFontsAcquire()
{
    // The positions here are the font numbers passed to lgFont; reordering the names would give
    // the windows each other's fonts.
    const char* const fontNames[MG_FONTS + 1] = {
        mgListOfGamesFontName,      mgChatWindowFontName,  mgUserNameFontName,      mgCurrentChannelFontName,
        mgChannelListTitleFontName, mgChannelListFontName, mgGameListTitleFontName, mgGameChatFontName,
        mgGameUserNameFontName,     mgCurrentGameFontName, mgOptionsFontName,       mgConnectingFontName,
        mgMessageBoxFontName,       lgProtocalFontName,
    };
    for (int32_t font = 0; font <= MG_FONTS; ++font) {
        lgFonts[font] = fontRegAcquire(fontNames[font]);
    }
}

void lgStartup()
{
    CALL_TRACE();
    lgFontsAcquire();
    msgQueueCreate(&lgEventQueue, LG_EVENT_QUEUE_BYTES);
    lgScreenFile = nullptr; // loaded when the lobby is first entered
    perfTimerInit(&lgUserAdTimer);
    perfTimerInit(&lgGameAdTimer);
    lgTask = taskLaunch(lgTaskBody, 0.25f, 0);
    // Without this the user would be advertised and the queue handled before any lobby session
    // exists.
    taskSuspend(lgTask);
    netglueInit();
}

void lgShutdown()
{
    CALL_TRACE();
    // The handle may be -1 when startup did not run, or may name a task whose record is already
    // gone; neither is removed.
    if (lgTask >= 0 && taskRecordGet(lgTask) != nullptr) {
        taskRemove(lgTask);
    }
    lgTask = -1;
    msgQueueDestroy(&lgEventQueue);
    if (lgScreenFile != nullptr) {
        feFibUnload(lgScreenFile);
        lgScreenFile = nullptr;
    }
}

// Both protocol buttons of the login screen start disabled unless both
// protocols are available.
static void lgProtocolButtonsSet()
{
    FibScreen* screen = feScreenLookup(mgScreenName(MG_LLAN_LOGIN));
    if (screen == nullptr) {
        return;
    }
    // Both bits of the mask 6 (2 and 4) must be set: a value of 7 gives 7 & 6 = 6 and enables the
    // buttons, a value of 2 gives 2 and disables them.
    const bool both = (mgLanProtocols & 6) == 6;
    for (FibAtom* atom = feAtomFind(screen, "LG_LanProtocalButton"); atom != nullptr;
         atom = feAtomFindNext(screen, atom, "LG_LanProtocalButton")) {
        atom->flags = both ? atom->flags & ~uint32_t(FAF_DISABLED) : atom->flags | FAF_DISABLED;
    }
}

void lgEnterScreens(int32_t returning)
{
    mgScreenFilesLoad(); // the shared set-up pages and player options
    // Tables and file are set up on the first entry and kept for later ones; lgShutdown sets the
    // pointer back to null, so an entry after a new startup loads them again.
    if (lgScreenFile == nullptr) {
        feCallbackTableRegister(lgCallbacks);
        feDrawCallbackTableRegister(lgDrawCallbacks);
        lgScreenFile = feFibLoad(LG_SCREEN_FILE);
    }
    netIsCaptainBeforeStart = 0;
    mgInGameSetup = 0;
    gameDescription.flag &= uint16_t(~GAME_CLOSED);
    // The service thread posts into this queue, so it is emptied under its lock. Records left from
    // an earlier session would otherwise be applied to the new one.
    msgQueueLock(&lgEventQueue);
    msgQueueReset(&lgEventQueue);
    msgQueueUnlock(&lgEventQueue);
    lgListsFree();
    lgViewedGameForget();
    netMultiplayerGame = 1;
    netglueDescriptionClearName();
    // Returning players skip the login and their session starts at once. Otherwise the task stays
    // suspended on the login screen until lgSessionBegin is called.
    if (returning) {
        lgSessionBegin(MG_LCHANNEL_CHAT);
    } else {
        lgProtocolButtonsSet();
        mgShowScreen(MG_LLAN_LOGIN, MG_MODE_REPLACE);
    }
}

void lgSessionBegin(int32_t screen)
{
    lgSessionActive = 1;
    perfTimerStart(&lgUserAdTimer, LAN_ADVERTISE_USER_TIME);
    mgShowScreen(screen, MG_MODE_REPLACE);
    if (lgTask >= 0) {
        taskContinue(lgTask);
    }
}

// Also called by the task itself when a game starts, so it must work from inside lgTaskStep as
// well as from outside.
void lgLeaveScreens()
{
    if (lgTask >= 0) {
        taskSuspend(lgTask);
    }
    lgListsFree();
    lgViewedGameForget();
    mgGameUsersFree();
    chatLinesFree(&mgGameChat);
    // Initialising the timers again stops them. lgSessionBegin restarts the user timer, and
    // lgTaskStep the game timer once it finds it not enabled.
    perfTimerInit(&lgUserAdTimer);
    perfTimerInit(&lgGameAdTimer);
    netIsCaptainBeforeStart = 0;
    mgInGameSetup = 0;
    lgSessionActive = 0;
    mgShowScreen(-1, MG_MODE_REPLACE);
}
