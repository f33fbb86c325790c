// Player elimination and game end: stand-in until the module is built; each call is only logged.
#pragma once

// Composes and shows the winner banner.
void univGameOverBanner();

struct Ship;
// Called for every ship that dies: decides whether its owner is out.  The
// stand-in only clears the owner's mothership when the ship is it.
void univMothershipLost(Ship* ship);
