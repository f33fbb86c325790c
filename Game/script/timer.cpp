// Named count-down timers of the mission scripts.
#include "script/timer.h"

#include <cmath>
#include <cstring>

#include "core/lebytes.h"
#include "core/mem.h"
#include "core/sgchunk.h"
#include "universe/univ.h"

namespace {

// Keeps the named timers in one growable array that is searched by name from the front. The
// script-facing calls look a timer up by name on each use, while pause, resume and lookup work
// with pointers straight into the array. A running timer stores no remaining time: it is worked
// out from universe.time, the start time and the duration when it is read, and that read is also
// what stops an expired timer. Adding can move the array and removing shifts its records, so a
// QivTimer pointer should not be held across either.
QivTimer* timers = nullptr;
int32_t timersCount = 0;
int32_t timersCapacity = 0;

bool timerNameMatches(const QivTimer& timer, const char* name)
{
    // Only the first 46 characters count, so two longer names that agree that far are the same
    // timer.
    return std::strncmp(timer.name, name, TIMER_NAME_KEPT) == 0;
}

int32_t timerIndexOf(const char* name)
{
    if (name == nullptr) {
        return -1;
    }
    for (int32_t i = 0; i < timersCount; ++i) {
        if (timerNameMatches(timers[i], name)) {
            return i;
        }
    }
    return -1;
}

void timerRecordEncode(const QivTimer& timer, uint8_t* at)
{
    std::memcpy(at, timer.name, TIMER_NAME_BYTES);
    sgPutF32(at + 48, timer.startTime);
    sgPutF32(at + 52, timer.duration);
    sgPutF32(at + 56, timer.pauseTime);
    at[60] = timer.running;
    at[61] = timer.paused;
}

bool timerRecordDecode(const uint8_t* at, QivTimer* timer)
{
    // Everything is checked before the first write, so a refused record leaves the timer
    // untouched. A terminator within the 48 bytes is what makes the name usable as a C string
    // later.
    if (std::memchr(at, '\0', TIMER_NAME_BYTES) == nullptr || at[60] > 1 || at[61] > 1) {
        return false;
    }
    std::memcpy(timer->name, at, TIMER_NAME_BYTES);
    timer->startTime = lebytesF32(at + 48);
    timer->duration = lebytesF32(at + 52);
    timer->pauseTime = lebytesF32(at + 56);
    timer->running = at[60];
    timer->paused = at[61];
    return true;
}

} // namespace

QivTimer* timerLookup(const char* name)
{
    const int32_t index = timerIndexOf(name);
    return index < 0 ? nullptr : &timers[index];
}

void timerAdd(const char* name)
{
    if (name == nullptr || timerIndexOf(name) >= 0) {
        return;
    }
    if (timersCount == timersCapacity) {
        const int32_t capacity = timersCapacity + TIMER_GROWTH;
        auto* grown = static_cast<QivTimer*>(memResize(timers, sizeof(QivTimer) * size_t(capacity), 0));
        // The new records are cleared because unused ones must stay zero; the old ones are kept by
        // the resize.
        std::memset(static_cast<void*>(grown + timersCapacity), 0, sizeof(QivTimer) * TIMER_GROWTH);
        timers = grown;
        timersCapacity = capacity;
    }
    QivTimer& timer = timers[timersCount++];
    timer = {};
    // The record was just zeroed and at most 46 of its 48 name bytes are filled, so the name is
    // always terminated.
    std::memcpy(timer.name, name, strnlen(name, TIMER_NAME_KEPT));
}

QivTimer* timerSetSeconds(const char* name, int32_t seconds)
{
    QivTimer* timer = timerLookup(name);
    if (timer != nullptr) {
        timer->duration = float(seconds);
    }
    return timer;
}

void timerRun(const char* name)
{
    QivTimer* timer = timerLookup(name);
    if (timer == nullptr) {
        return;
    }
    if (timer->duration > 0.0f) {
        timer->running = 1;
        timer->startTime = universe.time;
        timer->paused = 0;
    } else {
        timer->running = 0;
    }
}

void timerAddAndRun(const char* name, int32_t seconds)
{
    timerAdd(name);
    timerSetSeconds(name, seconds);
    timerRun(name);
}

int32_t timerSecondsLeft(const char* name)
{
    QivTimer* timer = timerLookup(name);
    if (timer == nullptr || timer->running == 0) {
        return 0;
    }
    if (timer->paused != 0) {
        return TIMER_PAUSED_SECONDS;
    }
    // With duration 10, started at 100 and read at 103.5, 6.5 is left and 6 is returned. At 109.2
    // the remaining 0.8 truncates to 0, which stops the timer.
    const float left = std::trunc(timer->duration - (universe.time - timer->startTime));
    if (left > 0.0f) {
        return int32_t(left);
    }
    timer->running = 0;
    return 0;
}

int32_t timerIsDone(const char* name)
{
    // A timer that was added but never run also counts as done; a missing one does not, nor does a
    // paused one, whose seconds left are never 0.
    return timerLookup(name) != nullptr && timerSecondsLeft(name) == 0 ? 1 : 0;
}

int32_t timerIsDoneRemove(const char* name)
{
    if (timerIsDone(name) == 0) {
        return 0;
    }
    timerRemove(name);
    return 1;
}

int32_t timerHalt(const char* name)
{
    QivTimer* timer = timerLookup(name);
    if (timer == nullptr) {
        return 0;
    }
    // The seconds must be read before running is cleared, since a stopped timer reads 0. Fractions
    // are dropped: 6.5 s left becomes a duration of 6, from which timerRun counts again.
    const int32_t left = timerSecondsLeft(name);
    timer->running = 0;
    timer->duration = float(left);
    return left;
}

void timerRemove(const char* name)
{
    const int32_t index = timerIndexOf(name);
    if (index < 0) {
        return;
    }
    // Removing index 1 of 5 moves three records down and clears the last slot, index 4.
    std::memmove(static_cast<void*>(timers + index), timers + index + 1,
                 sizeof(QivTimer) * size_t(timersCount - index - 1));
    --timersCount;
    // Unused records stay zero, as a saved game writes them.
    std::memset(static_cast<void*>(timers + timersCount), 0, sizeof(QivTimer));
}

void timerRemoveAll()
{
    memRelease(timers);
    timers = nullptr;
    timersCount = 0;
    timersCapacity = 0;
}

QivTimer* timerPause(QivTimer* timer)
{
    timer->pauseTime = universe.time;
    timer->paused = 1;
    return timer;
}

void timerResume(QivTimer* timer)
{
    timer->paused = 0;
    // The pause is added to the duration instead of moving the start. Started at 100 for 10 s,
    // paused at 104 and resumed at 110, the duration becomes 16 and 6 s are left, as at the pause.
    timer->duration += universe.time - timer->pauseTime;
}

void timerPauseOthers(const char* prefix)
{
    const size_t length = std::strlen(prefix);
    for (int32_t i = 0; i < timersCount; ++i) {
        // An empty prefix matches every name, so nothing is paused.
        if (std::strncmp(timers[i].name, prefix, length) != 0) {
            timerPause(&timers[i]);
        }
    }
}

void timerResumeAll()
{
    for (int32_t i = 0; i < timersCount; ++i) {
        if (timers[i].paused != 0) {
            timerResume(&timers[i]);
        }
    }
}

int32_t timerCount()
{
    return timersCount;
}

int32_t timerCapacity()
{
    return timersCapacity;
}

const QivTimer* timerAt(int32_t index)
{
    return index >= 0 && index < timersCount ? &timers[index] : nullptr;
}

void timerSaveAll()
{
    sgIntWrite(timersCapacity);
    sgIntWrite(timersCount);
    if (timersCapacity <= 0) {
        return;
    }
    const size_t bytes = size_t(timersCapacity) * TIMER_RECORD_BYTES;
    auto* block = static_cast<uint8_t*>(memAlloc(bytes, 0));
    std::memset(block, 0, bytes);
    for (int32_t i = 0; i < timersCount; ++i) {
        timerRecordEncode(timers[i], block + size_t(i) * TIMER_RECORD_BYTES);
    }
    sgBlockWrite(block, int32_t(bytes));
    memRelease(block);
}

bool timerLoadAll()
{
    timerRemoveAll();
    const int32_t capacity = sgIntRead();
    const int32_t count = sgIntRead();
    if (sgReadFailed() || capacity < 0 || capacity > TIMER_SAVED_MAX || count < 0 || count > capacity) {
        sgReadRefuse();
        return false;
    }
    if (capacity == 0) {
        return true;
    }
    // The capacity limit checked above keeps this product at 4194304 or less, well inside an
    // int32_t.
    const int32_t bytes = capacity * TIMER_RECORD_BYTES;
    int32_t size = 0;
    const uint8_t* block = sgChunkRead(SG_BLOCK, bytes, bytes, &size);
    if (block == nullptr) {
        return false;
    }
    timers = static_cast<QivTimer*>(memAlloc(sizeof(QivTimer) * size_t(capacity), 0));
    std::memset(static_cast<void*>(timers), 0, sizeof(QivTimer) * size_t(capacity));
    timersCapacity = capacity;
    for (int32_t i = 0; i < count; ++i) {
        if (!timerRecordDecode(block + size_t(i) * TIMER_RECORD_BYTES, &timers[i])) {
            timerRemoveAll();
            sgReadRefuse();
            return false;
        }
        // The count grows only after a record has decoded, so it never covers an unread one.
        timersCount = i + 1;
    }
    return true;
}
