// Region processor: stand-in until the module is built; each call is only logged.
#pragma once
#include <cstdint>

// Starts the region processor and its task (every scheduler call); 0 on success.
int regionInit();
// Stops the region processor's task.
void regionExit();
