// Sensor pings: stand-in that logs its calls.
#include "ingame/ping.h"

#include "core/calllog.h"
#include "core/task.h"

// Per program: the task, from start-up to shutdown.
static TaskHandle pingTask = -1;

void pingInit()
{
    callLogAdd("pingInit");
    pingTask = taskLaunch(callLogIdleTask, 0.5f, 0);
}

void pingExit()
{
    callLogAdd("pingExit");
    if (pingTask >= 0 && taskRecordGet(pingTask) != nullptr) {
        taskRemove(pingTask);
    }
    pingTask = -1;
}

void pingBattleScan()
{
    callLogAdd("pingBattleScan");
}

void pingAllRemove()
{
    callLogAdd("pingAllRemove");
}
