// Bounties: stand-in until the module is built; each call is only logged.
#pragma once
#include <cstdint>

// Per-player fleet and bounty values.
void bountyFleetValues();

struct Ship;
// Pays the bounty of a ship killed by another player to the killer.
void bountyShipKilled(Ship* ship);

// The bounty size of the game.
void bountySetSize(int32_t size);

// A player's starting bounty level for the starting-fleet option.
uint8_t bountyStartLevel(int32_t option);
