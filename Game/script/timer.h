// Named count-down timers of the mission scripts.  They run on universe
// time, so they stop with the simulation and replay identically.  The table
// keeps creation order; removing a timer moves the later ones down.  Names
// are compared with case over the characters a timer keeps, so a name longer
// than that is found again by its full text.  Main thread only.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int32_t TIMER_NAME_BYTES = 48;
constexpr int32_t TIMER_NAME_KEPT = 46;
constexpr int32_t TIMER_GROWTH = 16;
// Bytes of one timer's saved record.
constexpr int32_t TIMER_RECORD_BYTES = 64;
// Seconds left of a paused timer.
constexpr int32_t TIMER_PAUSED_SECONDS = 2147483647;
// Most timers a saved game may hold.
constexpr int32_t TIMER_SAVED_MAX = 65536;

struct QivTimer {
    char name[TIMER_NAME_BYTES]; // NUL-terminated, at most TIMER_NAME_KEPT characters
    float startTime;             // universe seconds when started
    float duration;              // seconds
    float pauseTime;             // universe seconds when paused
    uint8_t running;
    uint8_t paused;
};

QivTimer* timerLookup(const char* name);
// Appends a stopped timer of 0 s unless one of that name exists.
void timerAdd(const char* name);
QivTimer* timerSetSeconds(const char* name, int32_t seconds);
// Starts the timer now when its duration is above 0, else stops it.
void timerRun(const char* name);
void timerAddAndRun(const char* name, int32_t seconds);
// Whole seconds left: 0 for a missing or stopped timer, TIMER_PAUSED_SECONDS
// while paused; a read at 0 or below stops the timer.
int32_t timerSecondsLeft(const char* name);
int32_t timerIsDone(const char* name);
int32_t timerIsDoneRemove(const char* name);
// Stops the timer, keeping the seconds left as its duration; 0 when missing.
int32_t timerHalt(const char* name);
void timerRemove(const char* name);
void timerRemoveAll();
QivTimer* timerPause(QivTimer* timer);
void timerResume(QivTimer* timer);
// Pauses every timer whose name does not begin with the prefix.
void timerPauseOthers(const char* prefix);
void timerResumeAll();

// The table as it stands (creation order).
int32_t timerCount();
int32_t timerCapacity();
const QivTimer* timerAt(int32_t index);

// Saved form: capacity, count, then (capacity above 0) one block of
// capacity records of TIMER_RECORD_BYTES, unused records zero.
void timerSaveAll();
// Reads the saved form into an empty table; false (refused, the table
// empty) for a capacity below 0 or above TIMER_SAVED_MAX, a count outside
// 0..capacity, a block of another size or a used record whose name has no
// terminator or whose flags are not 0 or 1.
bool timerLoadAll();
