// Internet lobby: stand-in that logs its calls.
#include "net/mg.h"

#include "core/calllog.h"
#include "core/task.h"

// Per program: the task, from start-up to shutdown.
static TaskHandle mgTask = -1;

void mgStartup()
{
    callLogAdd("mgStartup");
    mgTask = taskLaunch(callLogIdleTask, 0.25f, 0);
    taskSuspend(mgTask);
}

void mgShutdown()
{
    callLogAdd("mgShutdown");
    if (mgTask >= 0 && taskRecordGet(mgTask) != nullptr) {
        taskRemove(mgTask);
    }
    mgTask = -1;
}
