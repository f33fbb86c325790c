// Speech events: stand-in until the module is built; each request is logged
// and its ship and words are kept, so that tests can check what was asked.
#pragma once
#include <cstddef>
#include <cstdint>

struct Ship;

// Requests a speech event; the speech handle, or -1 when refused.
int32_t speechEventRequest(Ship* ship, uint32_t event, int32_t variation, int32_t actor, int32_t playerIndex,
                           int32_t priority, float delay, int32_t last);

// One request as the stand-in keeps it.
struct SpeechRequestRecord {
    Ship* ship;
    uint32_t event;
    int32_t variation;
    int32_t playerIndex;
};

// Requests made since the last speechRequestsClear (those not kept included).
size_t speechRequestCount();
// The request at index, in the order made, or null beyond the requests kept.
const SpeechRequestRecord* speechRequestGet(size_t index);
// Forgets the requests made so far.
void speechRequestsClear();

// The damage and status report of one of the local player's ships, spoken at
// most once per interval.
void speechShipStatusReport(Ship* ship);
