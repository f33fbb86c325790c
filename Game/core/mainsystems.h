// System start-up and shutdown, in two stages around the creation of the main
// window, and the table of start flags that tells shutdown what is up.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int MAIN_START_FLAGS = 56;
// Start flags used so far.
constexpr int MAIN_FLAG_HEAP_BLOCK = 2;
constexpr int MAIN_FLAG_MEMORY = 3;
constexpr int MAIN_FLAG_TIMER = 4;
constexpr int MAIN_FLAG_TASKS = 5;
constexpr int MAIN_FLAG_TIMED_CALLS = 44;
constexpr int MAIN_FLAG_STARTED = 55;

// One byte per module or resource, 1 while it is up.
extern uint8_t mainStartedFlags[MAIN_START_FLAGS];
// Set once every module is up; activation restores the cursor confinement and
// the tasks' pause states only while it is set.
extern int32_t mainSystemsReady;
// Size of the game heap in bytes.
extern size_t mainHeapSize;

// Before the window: keyboard, heap.  Null on success, else the error text.
const char* mainSystemsPrepare();
// After the window: timing, tasks.  Null on success, else the error text.
const char* mainSystemsStart();
// Closes exactly what is flagged, in reverse order.
void mainSystemsStop();
// After a failed start-up: closes what the first stage opened.
void mainSystemsAbort();
