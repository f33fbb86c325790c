// Sensor pings: stand-in until the module is built; each call is only logged.
#pragma once
#include <cstdint>

// Starts the ping task (every 0.5 s).
void pingInit();
void pingExit();
