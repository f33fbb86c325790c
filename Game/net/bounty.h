// Bounties: stand-in until the module is built; each call is only logged.
#pragma once

// Per-player fleet and bounty values.
void bountyFleetValues();

struct Ship;
// Pays the bounty of a ship killed by another player to the killer.
void bountyShipKilled(Ship* ship);
