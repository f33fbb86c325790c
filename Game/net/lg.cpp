// LAN lobby: start-up and shutdown and its task; entering the lobby stands
// in until the LAN screens are built.
#include "net/lg.h"

#include "core/calllog.h"
#include "core/task.h"
#include "net/netglue.h"

// Per program: the task, from start-up to shutdown.
static TaskHandle lgTask = -1;

static void lgTaskBody()
{
    for (;;) {
        taskYield();
    }
}

void lgStartup()
{
    CALL_TRACE();
    msgQueueCreate(&lgEventQueue, LG_EVENT_QUEUE_BYTES);
    lgTask = taskLaunch(lgTaskBody, 0.25f, 0);
    taskSuspend(lgTask);
    netglueInit();
}

void lgShutdown()
{
    CALL_TRACE();
    if (lgTask >= 0 && taskRecordGet(lgTask) != nullptr) {
        taskRemove(lgTask);
    }
    lgTask = -1;
    msgQueueDestroy(&lgEventQueue);
}

void lgEnterScreens(int32_t)
{
    STANDIN();
}
