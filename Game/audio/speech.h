// Speech events: stand-in until the module is built; each request is only logged.
#pragma once
#include <cstdint>

struct Ship;

// Requests a speech event; the speech handle, or -1 when refused.
int32_t speechEventRequest(Ship* ship, uint32_t event, int32_t variation, int32_t actor, int32_t playerIndex,
                           int32_t priority, float delay, int32_t last);
