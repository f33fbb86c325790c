// LAN lobby: stand-in until the module is built.
#include "net/lg.h"

#include "core/calllog.h"
#include "core/task.h"

// Per program: the task, from start-up to shutdown.
static TaskHandle lgTask = -1;

void lgStartup()
{
    STANDIN();
    lgTask = taskLaunch(callLogIdleTask, 0.25f, 0);
    taskSuspend(lgTask);
}

std::atomic<int32_t> lgAdvertisementsReceived{0};

void lgAdvertisementReceived(const uint8_t*, int32_t)
{
    STANDIN(CALL_LOG_QUIET); // on the service thread
    ++lgAdvertisementsReceived;
}

void lgShutdown()
{
    STANDIN();
    if (lgTask >= 0 && taskRecordGet(lgTask) != nullptr) {
        taskRemove(lgTask);
    }
    lgTask = -1;
}

void lgEnterScreens(int32_t)
{
    STANDIN();
}
