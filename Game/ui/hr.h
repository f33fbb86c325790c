// Loading screen: stand-in until the module is built; each call is only logged.
#pragma once
#include <cstdint>

// Nonzero while the loading screen is open.  Until it is built it never opens.
extern int32_t hrLoadingScreenActive;

// Opens and closes the loading screen.
void hrBegin();
void hrEnd();
// Set while the player has aborted the load (the stand-in never sets it).
extern int32_t hrLoadAborted;
// Starts the next loading phase.
void hrPhaseBegin();
// Reports the local loading progress (a fraction, which may pass 1 near the
// end); 1 once every player has finished.
int32_t hrProgressReport(float fraction);
// A loading-progress packet of another player.
void hrProgressReceive(const uint8_t* packet, uint32_t size);
// A chat packet for this machine: chat text goes to the open chat; an
// alliance message (kind 2) to the alliances (the stand-in hands only those on).
void hrChatReceive(const uint8_t* packet, uint32_t size);
// Sends an alliance message of the kind from sender to the recipients of the mask.
void hrAllianceSend(uint16_t recipients, int32_t sender, uint16_t kind);
