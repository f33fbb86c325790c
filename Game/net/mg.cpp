// Internet lobby: start-up and shutdown, its fonts, callback tables and
// screen files, and its task.
#include "net/mg.h"

#include "core/calllog.h"
#include "core/lang.h"
#include "core/mem.h"
#include "core/task.h"
#include "core/tweakfiles.h"
#include "ingame/mr.h"
#include "render/fontreg.h"
#include "render/glfont.h"
#include "ui/fe.h"
#include "ui/fefib.h"
#include "net/lglocal.h"
#include "net/mgchat.h"
#include "net/mglocal.h"
#include "net/net.h"

#include <cstdio>

// Runs the internet lobby from start-up to shutdown. mgStartup builds the queue and a suspended
// task, which mgTaskContinue and mgTaskPause then start and stop. Each run of the task applies
// pending requests first and then drains the queue into mgEventDispatch. mgLanMode is another name
// for netLanGame, and while it is set the font lookups go to the LAN lobby's fonts.
int32_t& mgLanMode = netLanGame;
std::atomic<int32_t> mgOnline{0};
int32_t mgInGameSetup;
std::atomic<int32_t> mgCancelScreen{-1};

// Per program: the task, from start-up to shutdown, and the handler of drained records.
static TaskHandle mgTask = -1;
static FontHandle mgFonts[MG_FONTS];
// Per program: the screen files, loaded when the lobby is first entered and
// kept until shutdown.
static const char MG_SCREEN_FILE[] = "FEMan\\Multiplayer_Game.fib";
static const char MG_SERVER_PICKER_FILE[] = "FEMan\\Choose_Server.fib";
static FibFile* mgScreenFile;
static FibFile* mgServerPickerFile;

// While the LAN lobby is on, its screens draw in the fonts it acquired itself.
static FontHandle mgFontHandle(MgFont font)
{
    // The protocol label belongs to the login screen, which is up before a launch sets LAN mode,
    // so its font comes from lgFont in both modes.
    return mgLanMode || font == MG_FONT_LAN_PROTOCOL ? lgFont(font) : mgFonts[font];
}

// The selection lasts as long as the object; the destructor puts the previous font back, so nested
// selections unwind in order.
MgFontSelection::MgFontSelection(MgFont font) : previous(glfontSelect(mgFontHandle(font))) {}

MgFontSelection::~MgFontSelection()
{
    glfontSelect(previous);
}

int32_t mgFontHeight(MgFont font)
{
    const MgFontSelection selection(font);
    return glfontHeight();
}

void mgFontsAcquire()
{
    // The order must follow MgFont, whose values index mgFonts.
    const char* const fontNames[MG_FONTS] = {
        mgListOfGamesFontName,   mgChatWindowFontName, mgUserNameFontName,      mgCurrentChannelFontName,
        mgChannelListTitleFontName, mgChannelListFontName, mgGameListTitleFontName, mgGameChatFontName,
        mgGameUserNameFontName,  mgCurrentGameFontName, mgOptionsFontName,      mgConnectingFontName,
        mgMessageBoxFontName,
    };
    for (int32_t font = 0; font < MG_FONTS; ++font) {
        mgFonts[font] = fontRegAcquire(fontNames[font]);
    }
}

void mgScreenFilesLoad()
{
    // If the front end already knows the first screen, nothing is loaded and the handles stay
    // null, so mgShutdown has nothing to unload.
    if (mgScreenFile == nullptr && feScreenLookup(mgScreenName(MG_CONNECTION_METHOD)) == nullptr) {
        mgScreenFile = feFibLoad(MG_SCREEN_FILE);
        mgServerPickerFile = feFibLoad(MG_SERVER_PICKER_FILE);
    }
}

void mgTaskContinue()
{
    if (mgTask >= 0) {
        taskContinue(mgTask);
    }
}

void mgTaskPause()
{
    if (mgTask >= 0) {
        taskSuspend(mgTask);
    }
}

void mgEventDispatch(const uint8_t* record, uint32_t size)
{
    uint16_t type;
    // Copied out because a record need not be aligned. It must hold at least two bytes, which
    // mgQueueDrain checks.
    std::memcpy(&type, record, sizeof type);
    if (mgChatEventApply(record, size) || mgGamesEventApply(record, size)) {
        return;
    }
    if (type == MG_EVENT_STATUS && size == sizeof(MgEventStatus)) {
        MgEventStatus status;
        std::memcpy(&status, record, sizeof status);
        status.text[sizeof status.text - 1] = '\0';
        mgStatusLineAdd(status.text);
    }
}

void mgQueueDrain(MsgQueue* queue, void (*handler)(const uint8_t* record, uint32_t size))
{
    while (queue->recordCount != 0) {
        msgQueueLock(queue);
        const uint8_t* bytes = nullptr;
        const uint32_t size = msgQueueGet(queue, &bytes);
        // The record is copied under the lock so that the handler can run without it, free to use
        // the queue itself. An empty record still allocates one byte.
        auto* copy = static_cast<uint8_t*>(memAlloc(size == 0 ? 1 : size, 0));
        if (size != 0) {
            std::memcpy(copy, bytes, size);
        }
        msgQueueUnlock(queue);
        if (handler != nullptr && size >= 2) {
            handler(copy, size);
        }
        memRelease(copy);
    }
}

void mgTaskStep()
{
    // Requests come before the queue: a start ends the online session first, and records still
    // waiting are applied after that.
    mgScreenRequestApply(&mgScreenChange);
    mgCaptainStartTake();
    if (mgStartRequestTake()) {
        mgEndOnlineSession();
    }
    mgQueueDrain(&mgEventQueue, mgEventDispatch);
    mgRoomListUpdate();
}

static void mgTaskBody()
{
    for (;;) {
        mgTaskStep();
        taskYield();
    }
}

void mgStartup()
{
    CALL_TRACE();
    mgFontsAcquire();
    mgCallbacksRegister();
    mgScreenFile = nullptr; // loaded when the lobby is first entered
    mgServerPickerFile = nullptr;
    msgQueueCreate(&mgEventQueue, MG_EVENT_QUEUE_BYTES);
    netglueCurrentGameClear();
    // The queue must exist by now, as the task drains it.
    mgTask = taskLaunch(mgTaskBody, 0.25f, 0);
    taskSuspend(mgTask);
    netglueInit();
    chatCommandsSelect(langLanguage);
    mgIgnoreBanListsFree();
}

void mgShutdown()
{
    CALL_TRACE();
    // A task that is already gone is not removed again. Removal comes before the queue it reads is
    // destroyed.
    if (mgTask >= 0 && taskRecordGet(mgTask) != nullptr) {
        taskRemove(mgTask);
    }
    mgTask = -1;
    msgQueueDestroy(&mgEventQueue);
    netglueClose();
    mgChatListsFree();
    mgGameListsFree();
    mgServerListFree();
    for (FibFile** file : {&mgScreenFile, &mgServerPickerFile}) {
        // Only files that were loaded are unloaded, and clearing the pointer keeps a second
        // shutdown from unloading them twice.
        if (*file != nullptr) {
            feFibUnload(*file);
            *file = nullptr;
        }
    }
}
