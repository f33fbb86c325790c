// Camera commands: stand-in until the module is built; each call is only logged.
#pragma once
#include <cstdint>

struct UnivObject;

// Removes a departing object from every focus entry of the universe's camera commands.
void camCmdShipRemove(UnivObject* object);

// Points the universe's camera at the player's mothership, or at its fleet.
void camCmdFocusPlayer(int32_t player);
void camCmdFocusFleet();
