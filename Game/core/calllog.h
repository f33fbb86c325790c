// Call log: modules that are not built yet log each call made into them, in
// order, so that tests can check the order in which start-up, shutdown and
// the main loop reach them. Main thread only.
#pragma once
#include <cstddef>

// Appends a name (a text that lives as long as the program); names beyond
// the log's capacity are counted but not kept.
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

// A task body for modules that are not built yet: it only yields, forever.
void callLogIdleTask();
