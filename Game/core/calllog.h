// Call log: the calls that tests follow, in order. Stand-ins of modules that
// are not built yet log every call made into them, and real code logs the
// steps whose order tests check (start-up, shutdown, the tick's passes).
// Main thread only.
//
// A stand-in's files open with a line saying that they stand in until their
// module is built, and each stand-in function begins with STANDIN(), so that
// a search for STANDIN lists every function still to build (Game/MODULES.md
// maps the modules). Real code never uses STANDIN; it marks a step that tests
// follow with CALL_TRACE().
#pragma once
#include <cstddef>

// In a function that stands in for one not built yet: STANDIN() logs the
// function's name; STANDIN(name) logs name instead (a text that lives as long
// as the program) where tests must tell two kinds of call apart;
// STANDIN(CALL_LOG_QUIET) logs nothing, for queries, task bodies and steps
// made for every object on every tick, whose calls no test follows and which
// would crowd the others out of the log.
#define STANDIN(...) callLogStandIn(__func__ __VA_OPT__(, ) __VA_ARGS__)
// In real code: logs the function's name as a step that tests follow.
#define CALL_TRACE() callLogAdd(__func__)

enum CallLogQuiet { CALL_LOG_QUIET };

// Appends a name (a text that lives as long as the program); names beyond
// the log's capacity are counted but not kept. Modules call it through
// STANDIN and CALL_TRACE.
void callLogAdd(const char* name);
// Number of names logged since the last clear (those not kept included).
size_t callLogCount();
// The name at index, or null beyond the names kept.
const char* callLogEntry(size_t index);
// Index of the first entry equal to name at or after from; callLogCount()
// when there is none.
size_t callLogFind(const char* name, size_t from = 0);
// Number of kept entries equal to name.
size_t callLogCountOf(const char* name);
// Empties the log.
void callLogClear();

// The forms of STANDIN.
inline void callLogStandIn(const char* function)
{
    callLogAdd(function);
}
inline void callLogStandIn(const char*, const char* name)
{
    callLogAdd(name);
}
inline void callLogStandIn(const char*, CallLogQuiet) {}

// A task body for modules that are not built yet: it only yields, forever.
void callLogIdleTask();
