// Cooperative task scheduler and timed callbacks.
//
// All game work runs on the main thread as tasks: functions that run until
// they yield and are resumed by the scheduler when they are due.  The main
// loop hands the scheduler the whole 1/240 s ticks that elapsed; each call
// advances game time, then visits the 32 slots in order.  A task launched
// with TASK_EVERY_CALL runs once per call; any other task runs once per
// elapsed period, at most 8 times per call (periods beyond 8 are dropped, so
// the game slows down rather than catching up).  A paused task neither runs
// nor gathers ticks.
//
// How a task keeps its state across a yield: every task runs on a stack of
// its own (a fiber, platform/fiber.h: TASK_STACK_BYTES of memory from the
// operating system with a guard page below; only the pages a task touches
// take memory, and the size leaves room for deep library calls, such as a
// graphics driver compiling shaders on the render task's stack).  taskYield
// switches back to the code that resumed the task and may be called anywhere
// in the task's call tree, not only in the task function itself; locals
// survive it.  A task
// ends only through taskExit (returning from the task function ends it the
// same way), which frees its slot at once; its stack is freed by the code it
// switches back to, never while it runs on it.  A fatal error raised inside
// a task first leaves the task for the main thread's own stack
// (taskLeaveToMain), so that the shutdown that follows never frees the stack
// it runs on.  Tasks of the same scheduler never run in parallel, so they
// need no locks against each other.
//
// Main thread only.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/list.h"

struct PlatFiber;

// The slot of a task, 0..31; -1 means none.
using TaskHandle = int32_t;
// A task body: no arguments, no result; it yields as its very first action.
using TaskFunction = void (*)();

constexpr int TASK_SLOTS = 32;
constexpr size_t TASK_STACK_BYTES = size_t(4) << 20;
// Most resumptions of one task in one scheduler call.
constexpr uint32_t TASK_RUNS_MAX = 8;

// Task record flags.
constexpr uint32_t TASK_IN_USE = 0x01;
constexpr uint32_t TASK_PAUSED = 0x02;
constexpr uint32_t TASK_EVERY_CALL = 0x04;
constexpr uint32_t TASK_SAVED_PAUSE = 0x10;

struct TaskRecord {
    uint32_t flags = 0;
    TaskFunction function = nullptr;
    uint32_t carriedTicks = 0;   // ticks gathered towards the next period
    uint32_t periodTicks = 0;    // period in seconds times ticks per second, truncated
    PlatFiber* fiber = nullptr;  // the task's own stack and suspended state
    PlatFiber* resumer = nullptr; // where taskYield goes: the code that resumed the task
    TaskRecord* resumerTask = nullptr; // the task that resumed it, null for the main stack
    TaskHandle handle = -1;
};

// Scheduler state, kept from taskSystemOpen to taskSystemClose.
extern float taskTicksPerSecond;
// Game time in seconds: real time in scheduler ticks, derived from taskGameTicks.
extern float taskGameTime;
// Seconds that the current scheduler call added to the game time.
extern float taskTimeStep;
// Whole ticks handed to the scheduler since it was opened.
extern uint64_t taskGameTicks;
// Resumptions still due for the task being run in this call, the current one included.
extern int32_t taskRunsLeft;

// Empties all slots and starts the scheduler at the given rate; returns 0.
int taskSystemOpen(float ticksPerSecond);
// Frees every task and stops the scheduler.
void taskSystemClose();

// Starts a task in the lowest empty slot and runs it at once up to its first
// yield.  A periodic task needs a period of at least one tick.  -1 when no
// slot is free, the period is below one tick, or no stack can be had.
TaskHandle taskLaunch(TaskFunction function, float periodSeconds, uint32_t flags);
// Frees the task and empties its slot; the high-water mark drops by one when
// it was the top slot.  A task removing itself ends as by taskExit.
void taskRemove(TaskHandle handle);
// One scheduler call with the ticks elapsed since the previous one; returns 0.
// Does nothing outside an open scheduler or when called from inside a task.
int taskRunPending(int32_t ticks);

// Hooks of the modules above the scheduler, registered by them at start-up
// and kept until they set them again (null: none).
// The input demo sees the ticks of every scheduler call before time advances
// and answers the ticks to run: it records them, or in playback gives back
// the recorded ones.
using TaskTicksHook = int32_t (*)(int32_t ticks);
void taskTicksHookSet(TaskTicksHook hook);
// The online-service glue, while it is started, services its connections
// once before every unpaused task of every call, due or not.
using TaskPumpHook = int32_t (*)();
void taskPumpHookSet(TaskPumpHook hook);

void taskSuspend(TaskHandle handle);
void taskContinue(TaskHandle handle);
// Copies each task's paused bit into its saved pause bit.
void taskPauseStateSave();
// taskPauseStateSave, then pauses every task.
void taskAllSuspend();
// Sets each task's paused bit from its saved pause bit.
void taskPauseStateRestore();

// Inside a task: gives control back until the task is resumed.
void taskYield();
// Inside a task: ends it; its slot is free at once.
[[noreturn]] void taskExit();
// True while a task (not the main stack) is running.
bool taskInside();
// Leaves the running task for the main thread's own stack and calls
// then(value) there; the task is never resumed.  Outside a task it calls
// then(value) at once.  Used by the fatal exit.
[[noreturn]] void taskLeaveToMain(void (*then)(int), int value);

// The record in a slot (null when empty) and the high-water mark: one more
// than the highest slot taken and not given back from the top.
const TaskRecord* taskRecordGet(TaskHandle handle);
int32_t taskHighWaterMark();

// Timed callbacks: a function called again and again at a fixed interval of
// game time by the timed-callback task (period 1/16 s), at most once per run
// of that task, until it returns nonzero.
struct TimedCallback;
using TimedCallbackFunction = int32_t (*)(int32_t first, int32_t second, TimedCallback* record);
struct TimedCallback {
    ListNode node;          // in the timed-callback list; its object is the record
    float lastCall = 0.0f;  // game time of the last call (or of the adding)
    float interval = 0.0f;
    int32_t first = 0;
    int32_t second = 0;
    TimedCallbackFunction callback = nullptr;
};

// Empties the list and launches the timed-callback task.
void taskTimedCallsStart();
// Removes the timed-callback task and frees every record.
void taskTimedCallsStop();
// Adds a callback at the end of the list; its interval counts from now.
TimedCallback* taskTimedCallAdd(TimedCallbackFunction callback, int32_t first, int32_t second, float interval);
// Unlinks and frees the record; nothing when it is not in the list.
void taskTimedCallRemove(TimedCallback* record);
// The timed-callback task's body.
void taskTimedCallsRun();
