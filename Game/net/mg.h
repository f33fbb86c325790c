// Internet lobby: stand-in until the module is built; each call is only logged.
#pragma once
#include <cstdint>

// Launches the internet lobby task (every 0.25 s), paused.
void mgStartup();
void mgShutdown();
