// Game statistics: stand-in until they are built; each call is only logged.
#pragma once

// Sets every player's starting fleet value (frame 1).
void univStatsStartFleetValue();
