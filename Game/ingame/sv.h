// Ship view: stand-in until the module is built; each call is only logged.
#pragma once
#include <cstdint>

void svInit();
void svExit();

// The panel shows the ship type (the construction manager's rows).
void svShipTypeSet(int32_t shipType);
