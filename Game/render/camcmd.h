// Camera commands: stand-in until the module is built; each call is only logged.
#pragma once

struct UnivObject;

// Removes a departing object from every focus entry of the universe's camera commands.
void camCmdShipRemove(UnivObject* object);
