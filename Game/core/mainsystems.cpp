// System start-up and shutdown: the keyboard, the game heap, the timer, the
// scheduler and the timed callbacks so far.
#include "core/mainsystems.h"

#include <cstdio>

#include "core/kbd.h"
#include "core/main.h"
#include "core/mem.h"
#include "core/task.h"
#include "platform/time.h"
#include "platform/vmem.h"

uint8_t mainStartedFlags[MAIN_START_FLAGS];
int32_t mainSystemsReady = 0;
size_t mainHeapSize = 18874368;

// Start-up state, per program run.
static struct {
    void* heapBlock = nullptr;
    size_t heapBlockBytes = 0;
    char error[256] = {};
} startup;

// Growth heaps come straight from the system; each keeps its mapping size
// in front of the block it hands out.
static constexpr size_t GROWTH_PREFIX = 64;

static void* mainGrowthBlock(size_t bytes)
{
    auto* raw = static_cast<char*>(platMemoryReserve(bytes + GROWTH_PREFIX));
    if (!raw) {
        return nullptr;
    }
    *reinterpret_cast<size_t*>(raw) = bytes + GROWTH_PREFIX;
    return raw + GROWTH_PREFIX;
}

static void mainGrowthRelease(void* block)
{
    char* raw = static_cast<char*>(block) - GROWTH_PREFIX;
    platMemoryRelease(raw, *reinterpret_cast<size_t*>(raw));
}

const char* mainSystemsPrepare()
{
    kbdInit();
    startup.heapBlockBytes = mainHeapSize + 128;
    startup.heapBlock = platMemoryReserve(startup.heapBlockBytes);
    if (!startup.heapBlock) {
        std::snprintf(startup.error, sizeof startup.error, "Unable to allocate %zu bytes for the heap.", mainHeapSize);
        return startup.error;
    }
    mainStartedFlags[MAIN_FLAG_HEAP_BLOCK] = 1;
    memHeapInit(startup.heapBlock, mainHeapSize, mainGrowthBlock);
    mainStartedFlags[MAIN_FLAG_MEMORY] = 1;
    return nullptr;
}

const char* mainSystemsStart()
{
    const int64_t frequency = platCounterFrequency();
    if (frequency < MAIN_TICKS_PER_SECOND) {
        std::snprintf(startup.error, sizeof startup.error,
                      "System performance timer runs at %d Hz.  We need at least %d Hz.", int(frequency),
                      MAIN_TICKS_PER_SECOND);
        return startup.error;
    }
    mainCountsPerTick = frequency / MAIN_TICKS_PER_SECOND;
    mainStartedFlags[MAIN_FLAG_TIMER] = 1;
    taskSystemOpen(float(frequency / mainCountsPerTick));
    mainStartedFlags[MAIN_FLAG_TASKS] = 1;
    taskTimedCallsStart();
    mainStartedFlags[MAIN_FLAG_TIMED_CALLS] = 1;
    mainTickBaseReset();
    mainSystemsReady = 1;
    mainStartedFlags[MAIN_FLAG_STARTED] = 1;
    return nullptr;
}

static bool mainFlagTake(int flag)
{
    const bool up = mainStartedFlags[flag] != 0;
    mainStartedFlags[flag] = 0;
    return up;
}

void mainSystemsStop()
{
    mainFlagTake(MAIN_FLAG_STARTED);
    if (mainFlagTake(MAIN_FLAG_TIMED_CALLS)) {
        taskTimedCallsStop();
    }
    if (mainFlagTake(MAIN_FLAG_TASKS)) {
        taskSystemClose();
    }
    mainFlagTake(MAIN_FLAG_TIMER);
    mainSystemsAbort();
    mainSystemsReady = 0;
}

void mainSystemsAbort()
{
    kbdClose();
    if (mainFlagTake(MAIN_FLAG_MEMORY)) {
        memHeapClose(mainGrowthRelease);
    }
    if (mainFlagTake(MAIN_FLAG_HEAP_BLOCK)) {
        platMemoryRelease(startup.heapBlock, startup.heapBlockBytes);
        startup.heapBlock = nullptr;
    }
}
