// Lag indicators: stand-in until the module is built; each call is only logged.
#pragma once
#include <cstdint>

// Sends a lag probe to the captain.
void lagProbeSend();
// A lag probe from another machine (the glue's thread).
void lagProbeReceived(const uint8_t* packet, uint32_t size);
// More sync packets waiting than this show the slow-computer icon, which
// then stays at least PRINTLAG_MINFRAMES frames.
extern int32_t PRINTLAG_IFGREATERTHAN;
extern int32_t PRINTLAG_MINFRAMES;
void lagDrawSlowComputerIcon();
void lagDrawSlowInternetIcon();
