// What the network glue's files share among themselves.
#pragma once
#include <cstdint>

// Hands a transport message to the installed link's transport member: true
// when a link took it (tests, the headless node).
bool netglueTransportLink(int32_t player, uint8_t kind, const uint8_t* bytes, uint32_t size);
