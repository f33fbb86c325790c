// Ship view: stand-in until the module is built; each call is only logged.
#pragma once
#include <cstdint>

void svInit();
void svExit();

// The panel shows the ship type (the construction manager's rows).
void svShipTypeSet(int32_t shipType);
// The type the panel shows; CM_SHIP_TYPES (59) for none.
extern int32_t svShipType;
// The panel shows no type again.
void svReset();
