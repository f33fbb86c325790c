// Front end: stand-in until the module is built; each call is only logged.
#pragma once
#include <cstdint>

// Nonzero makes feInit fail (start-up failure tests).
extern int32_t feStartFails;
// 0 on success.
int feInit();
void feExit();
// Opens a screen under a parent region; its base region.
struct Region;
Region* feScreenOpen(Region* parent, const char* screenName);
// True when the front end redraws only dirty regions this frame.
int32_t feRedrawDirtyOnly();
