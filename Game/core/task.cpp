// Cooperative task scheduler and timed callbacks.
#include "core/task.h"

#include "core/debug.h"
#include "core/mem.h"
#include "platform/fiber.h"

float taskTicksPerSecond = 240.0f;
float taskGameTime = 0.0f;
float taskTimeStep = 0.0f;
uint64_t taskGameTicks = 0;
int32_t taskRunsLeft = 0;

// Scheduler state: cleared by taskSystemOpen, freed by taskSystemClose.
static struct {
    bool open = false;
    TaskRecord* slots[TASK_SLOTS] = {};
    int32_t highWater = 0;
    TaskRecord* running = nullptr;      // the task whose body runs now
    PlatFiber* deadFiber = nullptr;     // stack of a task that ended, freed by whoever it switched to
    void (*escape)(int) = nullptr;      // taskLeaveToMain's request, run on the main stack
    int escapeValue = 0;
} sched;

// Hooks of the modules above, kept across openings of the scheduler.
static struct {
    TaskTicksHook ticks = nullptr;
    TaskPumpHook pump = nullptr;
} hooks;

// Timed callbacks: the list and its task; cleared by taskTimedCallsStart.
static struct {
    LinkedList list = {};
    TaskHandle task = -1;
    bool walking = false;   // removals during a walk only mark the record
} timed;

// The fiber starts here with its record as argument; a body that simply returns falls into
// taskExit, so control never runs off the end of the fiber.
static void taskFiberEntry(void* argument)
{
    static_cast<TaskRecord*>(argument)->function();
    taskExit();
}

// Lowers the mark by one at most, and only for the top slot. With slots 0 to 2 taken the mark is
// 3; freeing 1 leaves it at 3, then freeing 2 makes it 2 although slot 1 is empty. Loops up to the
// mark must therefore test for null.
static void taskSlotFree(TaskHandle handle)
{
    sched.slots[handle] = nullptr;
    if (handle == sched.highWater - 1) {
        --sched.highWater;
    }
}

// Runs the task up to its next yield (or its end); returns on the caller's stack.
static void taskResume(TaskRecord* record)
{
    // Not null when a task launches another: the launcher becomes the running task again after the
    // switch returns.
    TaskRecord* outer = sched.running;
    record->resumer = platFiberCurrent();
    record->resumerTask = outer;
    sched.running = record;
    platFiberSwitch(record->fiber);
    sched.running = outer;
    // The task may have ended during the switch and released its record, so record must not be
    // touched from here on.
    if (sched.deadFiber) {
        platFiberDestroy(sched.deadFiber);
        sched.deadFiber = nullptr;
    }
    // Only the outermost call, on the main stack, may honour the request. It is cleared first so
    // that a resume made by the called function does not run it again.
    if (sched.escape && !outer) {
        void (*then)(int) = sched.escape;
        sched.escape = nullptr;
        then(sched.escapeValue);
    }
}

// Drops the slots without freeing what they hold, so an open scheduler has to be closed first.
// Hooks and timed callbacks are left alone.
int taskSystemOpen(float ticksPerSecond)
{
    for (auto& slot : sched.slots) {
        slot = nullptr;
    }
    sched.highWater = 0;
    sched.running = nullptr;
    taskTicksPerSecond = ticksPerSecond;
    taskGameTime = 0.0f;
    taskTimeStep = 0.0f;
    taskGameTicks = 0;
    taskRunsLeft = 0;
    sched.open = true;
    return 0;
}

// True when the record is the running task or one that resumed it.
static bool taskOnRunningChain(const TaskRecord* record)
{
    for (const TaskRecord* r = sched.running; r; r = r->resumerTask) {
        if (r == record) {
            return true;
        }
    }
    return false;
}

void taskSystemClose()
{
    if (!sched.open) {
        return;
    }
    for (int32_t i = 0; i < sched.highWater; ++i) {
        TaskRecord* record = sched.slots[i];
        if (!record) {
            continue;
        }
        sched.slots[i] = nullptr;
        // A stack in use (shutdown reached from inside a task) is left alone.
        if (!taskOnRunningChain(record)) {
            platFiberDestroy(record->fiber);
            memRelease(record);
        }
    }
    sched.highWater = 0;
    sched.open = false;
}

TaskHandle taskLaunch(TaskFunction function, float periodSeconds, uint32_t flags)
{
    TaskHandle handle = 0;
    while (handle < TASK_SLOTS && sched.slots[handle]) {
        ++handle;
    }
    if (handle == TASK_SLOTS) {
        return -1;
    }
    // At 240 ticks per second, 1/16 s gives 15 ticks, while 0.004 s gives 0.96 and is refused. The
    // negated comparison also refuses a NaN.
    const float periodTicks = periodSeconds * taskTicksPerSecond;
    if (!(flags & TASK_EVERY_CALL) && !(periodTicks >= 1.0f)) {
        debugWarningPrintf(__FILE__, __LINE__, "taskLaunch: a period of %f s is shorter than one tick.",
                           double(periodSeconds));
        return -1;
    }
    auto* record = static_cast<TaskRecord*>(memAlloc(sizeof(TaskRecord), MEM_FROM_TOP));
    *record = TaskRecord{};
    // taskFiberEntry reads the function from the record, so that field must be filled in before
    // the first taskResume.
    record->fiber = platFiberCreate(taskFiberEntry, record, TASK_STACK_BYTES);
    if (!record->fiber) {
        memRelease(record);
        return -1;
    }
    record->flags = flags | TASK_IN_USE;
    record->function = function;
    // The bound is the largest float below 2^32; clamping there keeps the conversion in range. A
    // TASK_EVERY_CALL task may store 0 here, since taskRunPending divides by the period only for
    // the others.
    record->periodTicks = periodTicks < 4294967040.0f ? uint32_t(periodTicks) : 0xFFFFFF00u;
    record->handle = handle;
    sched.slots[handle] = record;
    if (handle >= sched.highWater) {
        sched.highWater = handle + 1;
    }
    // The body may already have ended when this returns, which is why the handle comes from the
    // local and not from the record.
    taskResume(record);
    return handle;
}

void taskRemove(TaskHandle handle)
{
    if (handle < 0 || handle >= TASK_SLOTS || !sched.slots[handle]) {
        return;
    }
    TaskRecord* record = sched.slots[handle];
    if (record == sched.running) {
        taskExit();
    }
    // A task further up the chain is waiting for the running one to switch back to its stack;
    // freeing that stack would leave the resumer pointer dangling.
    if (taskOnRunningChain(record)) {
        debugFatalExitf(__FILE__, __LINE__, "taskRemove: task %d is suspended inside a task it launched.", handle);
    }
    taskSlotFree(handle);
    platFiberDestroy(record->fiber);
    memRelease(record);
}

int taskRunPending(int32_t ticks)
{
    if (!sched.open || sched.running) {
        return 0;
    }
    if (ticks < 0) {
        ticks = 0;
    }
    if (hooks.ticks) {
        ticks = hooks.ticks(ticks);
    }
    // Time advances before any task runs.  The float is derived from the
    // whole-tick count, so it neither drifts nor stalls on long runs.
    taskTimeStep = float(ticks) / taskTicksPerSecond;
    taskGameTicks += uint64_t(ticks);
    taskGameTime = float(double(taskGameTicks) / double(taskTicksPerSecond));

    // The mark is read again after every slot: tasks launched during the
    // call into higher slots run in the same call.
    for (int32_t slot = 0; slot < sched.highWater; ++slot) {
        TaskRecord* record = sched.slots[slot];
        if (!record || (record->flags & TASK_PAUSED)) {
            continue;
        }
        if (hooks.pump) {
            hooks.pump();
        }
        uint32_t runs = 1;
        if (!(record->flags & TASK_EVERY_CALL)) {
            // With period 15, 10 ticks carried and 40 new ones, total is 50: 3 runs, 5 carried.
            // With 150 new ones, total is 160: 10 due, 8 run, 10 carried, and the other two
            // periods are lost. The 64-bit sum cannot overflow.
            const uint64_t total = uint64_t(uint32_t(ticks)) + record->carriedTicks;
            record->carriedTicks = uint32_t(total % record->periodTicks);
            const uint64_t due = total / record->periodTicks;
            runs = due >= TASK_RUNS_MAX ? TASK_RUNS_MAX : uint32_t(due);
        }
        taskRunsLeft = int32_t(runs);
        for (uint32_t run = 0; run < runs; ++run) {
            taskResume(record);
            // The task may have ended or been removed during its run, so the slot is compared
            // before the record is used again.
            if (sched.slots[slot] != record) {
                break;
            }
            --taskRunsLeft;
        }
    }
    return 0;
}

void taskTicksHookSet(TaskTicksHook hook)
{
    hooks.ticks = hook;
}

void taskPumpHookSet(TaskPumpHook hook)
{
    hooks.pump = hook;
}

// Only sets a flag: a task that suspends itself runs on to its next yield and still gets the runs
// left in this call. Its carried ticks are kept for when it continues.
void taskSuspend(TaskHandle handle)
{
    if (handle >= 0 && handle < TASK_SLOTS && sched.slots[handle]) {
        sched.slots[handle]->flags |= TASK_PAUSED;
    }
}

void taskContinue(TaskHandle handle)
{
    if (handle >= 0 && handle < TASK_SLOTS && sched.slots[handle]) {
        sched.slots[handle]->flags &= ~TASK_PAUSED;
    }
}

// There is one saved bit per task, so saves do not nest: a second taskAllSuspend records every
// task as paused, and the restore then leaves them all paused.
void taskPauseStateSave()
{
    for (int32_t i = 0; i < sched.highWater; ++i) {
        if (TaskRecord* record = sched.slots[i]) {
            record->flags = (record->flags & ~TASK_SAVED_PAUSE) | ((record->flags & TASK_PAUSED) ? TASK_SAVED_PAUSE : 0);
        }
    }
}

void taskAllSuspend()
{
    taskPauseStateSave();
    for (int32_t i = 0; i < sched.highWater; ++i) {
        if (TaskRecord* record = sched.slots[i]) {
            record->flags |= TASK_PAUSED;
        }
    }
}

// A task launched after the save has no saved bit and comes out unpaused.
void taskPauseStateRestore()
{
    for (int32_t i = 0; i < sched.highWater; ++i) {
        if (TaskRecord* record = sched.slots[i]) {
            record->flags = (record->flags & ~TASK_PAUSED) | ((record->flags & TASK_SAVED_PAUSE) ? TASK_PAUSED : 0);
        }
    }
}

void taskYield()
{
    TaskRecord* record = sched.running;
    if (!record) {
        debugFatalExit(__FILE__, __LINE__, "taskYield: called outside a task.");
    }
    // The resumer is set anew by each taskResume; the next one makes this switch return, and the
    // task goes on from here.
    platFiberSwitch(record->resumer);
}

void taskExit()
{
    TaskRecord* record = sched.running;
    if (!record) {
        debugFatalExit(__FILE__, __LINE__, "taskExit: called outside a task.");
    }
    // Resumer and fiber are copied out before the record is released. The stack is only handed
    // over through deadFiber, because this code still stands on it.
    PlatFiber* resumer = record->resumer;
    sched.deadFiber = record->fiber;
    // The slot is already empty if taskSystemClose ran inside this task.
    if (sched.slots[record->handle] == record) {
        taskSlotFree(record->handle);
    }
    memRelease(record);
    platFiberSwitchFinal(resumer);
}

bool taskInside()
{
    return sched.running != nullptr;
}

void taskLeaveToMain(void (*then)(int), int value)
{
    if (!sched.running) {
        then(value);
        debugFatalExit(__FILE__, __LINE__, "taskLeaveToMain: the function returned.");
    }
    sched.escape = then;
    sched.escapeValue = value;
    // Lands in the outermost taskResume, just after its switch, which finds the request and runs
    // it. Any tasks in between are skipped.
    platFiberSwitch(platFiberThread());
    debugFatalExit(__FILE__, __LINE__, "taskLeaveToMain: a task that left was resumed.");
}

const TaskRecord* taskRecordGet(TaskHandle handle)
{
    return (handle >= 0 && handle < TASK_SLOTS) ? sched.slots[handle] : nullptr;
}

int32_t taskHighWaterMark()
{
    return sched.highWater;
}

void taskTimedCallsStart()
{
    listFreeAllObjects(&timed.list);
    timed.task = taskLaunch(taskTimedCallsRun, 1.0f / 16.0f, 0);
}

void taskTimedCallsStop()
{
    if (timed.task != -1) {
        taskRemove(timed.task);
        timed.task = -1;
    }
    listFreeAllObjects(&timed.list);
}

// The list owns the record through its embedded node. One added by a callback is appended behind
// the walk and reached by it, but with a positive interval it is not yet due.
TimedCallback* taskTimedCallAdd(TimedCallbackFunction callback, int32_t first, int32_t second, float interval)
{
    auto* record = static_cast<TimedCallback*>(memAlloc(sizeof(TimedCallback), 0));
    *record = TimedCallback{};
    record->lastCall = taskGameTime;
    record->interval = interval;
    record->first = first;
    record->second = second;
    record->callback = callback;
    listAppend(&timed.list, &record->node, record);
    return record;
}

// The record is dereferenced only after it is found in the list, so null is harmless. During a
// walk the node stays linked, because timedWalk still needs its next pointer.
void taskTimedCallRemove(TimedCallback* record)
{
    for (ListNode* node = timed.list.head; node; node = node->next) {
        if (node->object != record) {
            continue;
        }
        if (timed.walking) {
            record->callback = nullptr; // freed when the walk ends
        } else {
            listNodeFree(node);
        }
        return;
    }
}

// Calls every callback whose interval has elapsed; records removed meanwhile
// (by their own result or by a callback) are freed at the end.
static void timedWalk()
{
    timed.walking = true;
    for (ListNode* node = timed.list.head; node; node = node->next) {
        auto* r = static_cast<TimedCallback*>(node->object);
        if (!r->callback || taskGameTime - r->lastCall < r->interval) {
            continue;
        }
        // A callback may remove its own record and return 0; the null mark then survives and the
        // sweep below frees it.
        if (r->callback(r->first, r->second, r)) {
            r->callback = nullptr;
        } else {
            // Counts from the actual call, so lateness is not made up. With a 0.1 s interval and
            // runs every 0.0625 s, calls come 0.125 s apart.
            r->lastCall = taskGameTime;
        }
    }
    timed.walking = false;
    for (ListNode* node = timed.list.head; node;) {
        // Read before the node is freed.
        ListNode* next = node->next;
        if (!static_cast<TimedCallback*>(node->object)->callback) {
            listNodeFree(node);
        }
        node = next;
    }
}

void taskTimedCallsRun()
{
    for (;;) {
        // Yielding first lets taskLaunch return before any callback runs.
        taskYield();
        timedWalk();
    }
}
