// Internet lobby: start-up and shutdown, its task, and the screen switcher,
// entering and leaving and the message box, which stand in until the
// lobby's screens are built.
#include "net/mg.h"

#include "core/calllog.h"
#include "core/mem.h"
#include "core/task.h"
#include "net/mglocal.h"
#include "net/net.h"

#include <cstdio>

int32_t mgLanMode;
int32_t mgOnline;
int32_t mgInGameSetup;
int32_t mgCancelScreen = -1;
int32_t mgCurrentScreen = -1;
int32_t mgPreviousScreen = -1;
char mgMessageText1[MG_MESSAGE_BYTES];
char mgMessageText2[MG_MESSAGE_BYTES];

// Per program: the task, from start-up to shutdown, and the handler of drained records.
static TaskHandle mgTask = -1;
static MgEventHandler mgEventHandler = nullptr;

void mgEventHandlerSet(MgEventHandler handler)
{
    mgEventHandler = handler;
}

bool mgBanned(const char*)
{
    STANDIN(CALL_LOG_QUIET); // waits for the chat commands' ban list; on the service thread
    return false;
}

// Hands every waiting record to the handler, one copy at a time.
static void mgQueueDrain()
{
    while (mgEventQueue.recordCount != 0) {
        msgQueueLock(&mgEventQueue);
        const uint8_t* bytes = nullptr;
        const uint32_t size = msgQueueGet(&mgEventQueue, &bytes);
        auto* copy = static_cast<uint8_t*>(memAlloc(size == 0 ? 1 : size, 0));
        if (size != 0) {
            std::memcpy(copy, bytes, size);
        }
        msgQueueUnlock(&mgEventQueue);
        if (mgEventHandler != nullptr && size >= 2) {
            mgEventHandler(copy, size);
        }
        memRelease(copy);
    }
}

void mgTaskStep()
{
    int32_t screen, mode;
    if (mgScreenRequestTake(&screen, &mode)) {
        mgShowScreen(screen, mode);
    }
    bool start = false;
    {
        std::lock_guard<std::mutex> lock(mgStartMutex);
        start = mgStartRequested != 0;
        mgStartRequested = 0;
    }
    if (start) {
        std::lock_guard<std::recursive_mutex> lock(netglueDescriptionMutex);
        netPlayerCount = gameDescription.numPlayers;
        netGameLaunched = 1;
        mgEndOnlineSession();
    }
    mgQueueDrain();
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
    msgQueueCreate(&mgEventQueue, MG_EVENT_QUEUE_BYTES);
    netglueCurrentGameClear();
    mgTask = taskLaunch(mgTaskBody, 0.25f, 0);
    taskSuspend(mgTask);
    netglueInit();
}

void chatRoomClosed()
{
    STANDIN(CALL_LOG_QUIET); // on the service thread
}

void mgShutdown()
{
    CALL_TRACE();
    if (mgTask >= 0 && taskRecordGet(mgTask) != nullptr) {
        taskRemove(mgTask);
    }
    mgTask = -1;
    msgQueueDestroy(&mgEventQueue);
    netglueClose();
}

void mgEnterScreens(int32_t)
{
    STANDIN();
}

void mgShowMessageBox(const char* first, const char* second)
{
    STANDIN();
    mgSetMessageTexts(first, second);
}

void mgEndOnlineSession()
{
    STANDIN();
}

void mgSetMessageTexts(const char* first, const char* second)
{
    mgTextCopy(mgMessageText1, sizeof mgMessageText1, first);
    mgTextCopy(mgMessageText2, sizeof mgMessageText2, second);
}

void mgShowScreen(int32_t, int32_t)
{
    STANDIN();
}
