// Sensor pings: stand-in until the module is built; each call is only logged.
#pragma once
#include <cstdint>

// Starts the ping task (every 0.5 s).
void pingInit();
void pingExit();
// Adds battle pings for ships under attack, over the collision blobs.
void pingBattleScan();
// Removes all pings.
void pingAllRemove();
