// Internet lobby: stand-in until the module is built.
#include "net/mg.h"

#include "core/calllog.h"
#include "core/task.h"

// Per program: the task, from start-up to shutdown.
static TaskHandle mgTask = -1;

void mgStartup()
{
    STANDIN();
    mgTask = taskLaunch(callLogIdleTask, 0.25f, 0);
    taskSuspend(mgTask);
}

void chatRoomClosed()
{
    STANDIN(CALL_LOG_QUIET); // on the service thread
}

void mgShutdown()
{
    STANDIN();
    if (mgTask >= 0 && taskRecordGet(mgTask) != nullptr) {
        taskRemove(mgTask);
    }
    mgTask = -1;
}

void mgEnterScreens(int32_t)
{
    STANDIN();
}

const char* mgMessageBoxText = nullptr;

void mgShowMessageBox(const char* text)
{
    STANDIN();
    mgMessageBoxText = text;
}

void mgEndOnlineSession()
{
    STANDIN();
}

void mgSetMessageTexts(const char*, const char*)
{
    STANDIN();
}

void mgShowScreen(int32_t)
{
    STANDIN();
}
