// Call log: a fixed array of name pointers, no allocation.
#include "core/calllog.h"

#include <cstring>

#include "core/task.h"

static constexpr size_t CALL_LOG_CAPACITY = 4096;

// Per program: cleared by callLogClear.
static const char* callLogNames[CALL_LOG_CAPACITY];
// Goes on counting past CALL_LOG_CAPACITY, so it can exceed the number of names held; code that
// reads the array checks both limits.
static size_t callLogTotal = 0;

void callLogAdd(const char* name)
{
    if (callLogTotal < CALL_LOG_CAPACITY) {
        callLogNames[callLogTotal] = name;
    }
    ++callLogTotal;
}

size_t callLogCount()
{
    return callLogTotal;
}

const char* callLogEntry(size_t index)
{
    return (index < callLogTotal && index < CALL_LOG_CAPACITY) ? callLogNames[index] : nullptr;
}

size_t callLogFind(const char* name, size_t from)
{
    for (size_t index = from; index < callLogTotal && index < CALL_LOG_CAPACITY; ++index) {
        if (std::strcmp(callLogNames[index], name) == 0) {
            return index;
        }
    }
    // The total, not the place where the loop ended, marks a miss, so callLogCountOf stops on it
    // even after the log has overflowed.
    return callLogTotal;
}

size_t callLogCountOf(const char* name)
{
    size_t count = 0;
    for (size_t index = callLogFind(name); index < callLogTotal; index = callLogFind(name, index + 1)) {
        ++count;
    }
    return count;
}

void callLogClear()
{
    // Old pointers stay in the array but cannot be reached, since the readers stop at the total.
    callLogTotal = 0;
}

void callLogIdleTask()
{
    for (;;) {
        taskYield();
    }
}
