// Leaving the credits that a test showed, their task included.
#include "credits_leave.h"

#include "core/task.h"
#include "ui/cred.h"

int creditsLeave()
{
    if (credRunning) {
        credEnd();
    }
    int removed = 0;
    for (TaskHandle slot = 0; slot < TASK_SLOTS; ++slot) {
        const TaskRecord* record = taskRecordGet(slot);
        if (record != nullptr && record->function == credTask) {
            taskRemove(slot);
            ++removed;
        }
    }
    return removed;
}
