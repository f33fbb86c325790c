// Region processor: stand-in that logs its calls.
#include "ui/region.h"

#include "core/calllog.h"
#include "core/task.h"

// Per program: the task, from start-up to shutdown.
static TaskHandle regionTask = -1;

int regionInit()
{
    callLogAdd("regionInit");
    regionTask = taskLaunch(callLogIdleTask, 1.0f, TASK_EVERY_CALL);
    return regionTask < 0 ? 1 : 0;
}

void regionExit()
{
    callLogAdd("regionExit");
    if (regionTask >= 0 && taskRecordGet(regionTask) != nullptr) {
        taskRemove(regionTask);
    }
    regionTask = -1;
}
