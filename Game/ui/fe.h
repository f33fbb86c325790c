// Front end: stand-in until the module is built; each call is only logged.
#pragma once
#include <cstdint>

// Nonzero makes feInit fail (start-up failure tests).
extern int32_t feStartFails;
// 0 on success.
int feInit();
void feExit();
// Opens a screen under a parent region; its base region.
void* feScreenOpen(void* parent, const char* screenName);
