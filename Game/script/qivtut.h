// The mission library's tutorial commands: stand in until the module is
// built; each call is only logged (the pointers' removal is the tutorial's).
#pragma once
#include <cstdint>

struct SelectionBuffer;

// Removes every tutorial pointer.
void qivTutRemoveAllPointers();
// A named pointer framing the front-end region of that atom name.
void qivTutPointRegion(const char* pointerName, const char* regionName);
// A named pointer around the selection's ships (nothing for none).
void qivTutPointShips(const char* pointerName, const SelectionBuffer* selection);
// The tutorial's text box takes the subtitle region's rectangle.
void qivTutTextBoxAtSubtitles();
// 1 when any of the comma-separated game event names was posted since the
// last call; every call empties the queue.
int32_t qivTutGameMessageSeen(const char* names);
