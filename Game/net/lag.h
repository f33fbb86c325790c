// Lag indicators of a network game: the slow-computer icon shows while this
// machine cannot execute sync packets as fast as they arrive, the
// slow-internet icon while the last round trip to the captain took more than
// 5 s.  The round trip is measured with a probe that each non-captain sends
// to the captain every 32 universe-task frames and the captain echoes.
//
// LagProbePacket (28 bytes, little-endian): the 24-byte game packet header
// (type 0x1A5C, sender, the rest zero), then f32 the sender's game time when
// it was sent (seconds of the scheduler's game time).
#pragma once
#include <cstdint>


// Sends a probe stamped with the game time to the captain (not on the captain).
void lagProbeSend();
// A probe from the receive dispatcher (the glue's thread) on the connection
// of a player (-1 unknown): the captain sends it back unchanged to its
// sender; any other machine keeps the round trip of its own probe coming
// back from the captain.
void lagProbeReceived(const uint8_t* packet, uint32_t size, int32_t connectionPlayer);
// The last round trip in seconds (0 before the first answer, and always on
// the captain).
float lagRoundTrip();
// The last round trip exceeds LAG_SLOW_INTERNET_SECONDS.
bool lagSlowInternet();
// Per game: the round trip back to 0.
void lagReset();

// Settings of the network tweak script: more sync packets waiting than
// PRINTLAG_IFGREATERTHAN (10) means the computer is slow; the icon then
// stays PRINTLAG_MINFRAMES (20) frames after the last such moment.
extern int32_t PRINTLAG_IFGREATERTHAN;
extern int32_t PRINTLAG_MINFRAMES;
// The round trip above which the slow-internet icon shows.
constexpr float LAG_SLOW_INTERNET_SECONDS = 5.0f;

// The frame overlay's draws: the slow-computer icon at (10, 10) (the overlay
// decides when), the slow-internet icon at (10, 43) when the round trip is
// over the threshold.
void lagDrawSlowComputerIcon();
void lagDrawSlowInternetIcon();
